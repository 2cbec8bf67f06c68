/*
 * Installs one application-wide event filter that, on the Show event of each top-level, non-modal
 * plain window or dialog other than the main window, adds window-scoped actions carrying the main
 * undo and redo shortcuts and forwarding to them. A property marks a window once served, so later
 * shows add nothing. A command is left out for a window where any action already uses one of its
 * key sequences.
 */
#include "app/WindowUndoKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace patchora {

namespace {

const char* const kServedProperty = "patchoraUndoKeysServed";

// Looks at the window's child actions and its own actions together.
bool HasCommandOn(QWidget& window, const QList<QKeySequence>& keys) {
  QList<QAction*> actions = window.findChildren<QAction*>();
  actions += window.actions();
  for (const QAction* action : actions)
    for (const QKeySequence& key : action->shortcuts())
      if (keys.contains(key)) return true;
  return false;
}

class UndoKeys : public QObject {
 public:
  UndoKeys(QWidget& main, QAction& undo, QAction& redo) : QObject(&main), m_main(&main), m_undo(&undo), m_redo(&redo) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter never consumes an event: every path returns false, so each Show goes on as usual.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || window == m_main || (type != Qt::Window && type != Qt::Dialog) ||
        window->windowModality() != Qt::NonModal || window->property(kServedProperty).toBool())
      return false;
    window->setProperty(kServedProperty, true);
    // QPointer::data() gives null once the main window's action is destroyed, and that command is
    // then skipped.
    for (QAction* command : {m_undo.data(), m_redo.data()}) {
      if (command == nullptr || HasCommandOn(*window, command->shortcuts())) continue;
      auto* key = new QAction(command->text(), window);
      key->setShortcuts(command->shortcuts());
      // WindowShortcut makes the copy react only while its own window is active.
      key->setShortcutContext(Qt::WindowShortcut);
      QObject::connect(key, &QAction::triggered, command, [command] { command->trigger(); });
      window->addAction(key);
    }
    return false;
  }

 private:
  QPointer<QWidget> m_main;
  QPointer<QAction> m_undo;
  QPointer<QAction> m_redo;
};

}  // namespace

void ServeUndoKeysEverywhere(QWidget& main, QAction& undo, QAction& redo) {
  QCoreApplication::instance()->installEventFilter(new UndoKeys(main, undo, redo));
}

}  // namespace patchora
