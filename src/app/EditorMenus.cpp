#include "app/EditorMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/EditorRegistry.h"
#include "app/MainWindow.h"

namespace patchora {

namespace {
void Wire(QAction* entry, QWidget* window, std::function<void()> action) {
  if (!action) {
    entry->setEnabled(false);
    entry->setToolTip(kNotAvailableYet);
    return;
  }
  QObject::connect(entry, &QAction::triggered, window, [action = std::move(action)] { action(); });
}
}  // namespace

QAction* AddEntry(QMenu* menu, QWidget* window, const QString& text, const QKeySequence& key,
                  std::function<void()> action, bool sharedShortcut) {
  QAction* entry = menu->addAction(text);
  menu->setToolTipsVisible(true);
  if (!key.isEmpty()) {
    entry->setShortcut(key);
    if (sharedShortcut || !action) {
      entry->setShortcutContext(Qt::WidgetShortcut);
    } else {
      entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      window->addAction(entry);
    }
  }
  Wire(entry, window, std::move(action));
  return entry;
}

QAction* AddBarEntry(QMenuBar* bar, QWidget* window, const QString& text, std::function<void()> action) {
  QAction* entry = bar->addAction(text);
  Wire(entry, window, std::move(action));
  return entry;
}

std::function<void()> ModeStarter(MainWindow& main, int mode) {
  const EditorEntry* e = main.editorRegistry().ForMode(mode);
  if (e == nullptr || !e->available()) return {};
  return [&main, mode] { main.SwitchMode(mode); };
}

}  // namespace patchora
