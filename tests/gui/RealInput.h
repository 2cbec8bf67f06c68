#pragma once
// A person's input for the offscreen window tests: mouse presses, drags, wheel turns and keys
// sent to a control's place in its shown window, and menu entries chosen by clicking the menu
// bar title and then the entry, so every gesture travels the window's own event routing
// (event filters, parents that see the event pass by, menus that enable entries when shown).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QList>
#include <QWindow>
#include <functional>
#include <memory>

namespace patchora::test::input {

// Lets shown windows and opened pop-ups settle before the next gesture.
inline void Turn(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

// Makes the window holding `w` shown and active, so that its events route as on a desktop.
inline void Show(QWidget* w) {
  QWidget* top = w->window();
  if (!top->isVisible()) top->show();
  if (!w->isVisible()) w->show();
  top->raise();
  top->activateWindow();
  Turn();
}

inline QPoint Centre(const QWidget* w) { return w->rect().center(); }

inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {},
                  Qt::KeyboardModifiers mods = {}) {
  Show(w);
  QTest::mouseClick(w, button, mods, at.isNull() ? Centre(w) : at);
  Turn();
}

inline void DoubleClick(QWidget* w, QPoint at = {}) {
  Show(w);
  const QPoint p = at.isNull() ? Centre(w) : at;
  QTest::mouseClick(w, Qt::LeftButton, {}, p);
  QTest::mouseDClick(w, Qt::LeftButton, {}, p);
  Turn();
}

// Press at `from`, move through `steps` points to `to`, release there.
inline void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = {}, int steps = 4) {
  Show(w);
  QTest::mousePress(w, button, mods, from);
  for (int i = 1; i <= steps; ++i) {
    const QPoint p = from + (to - from) * i / steps;
    // QTest::mouseMove carries no buttons; a drag needs them held in the event.
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, button, mods);
    QApplication::sendEvent(w, &move);
  }
  QTest::mouseRelease(w, button, mods, to);
  Turn();
}

// One wheel notch is 120; negative turns towards the user.
inline void Wheel(QWidget* w, int delta, QPoint at = {}, Qt::KeyboardModifiers mods = {}) {
  Show(w);
  const QPoint p = at.isNull() ? Centre(w) : at;
  QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
  Turn();
}

inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  Show(w);
  QTest::keyClick(w, key, mods);
  Turn();
}

inline void Type(QWidget* w, const QString& text) {
  Show(w);
  QTest::keyClicks(w, text);
  Turn();
}

// The entry of `menu` whose text, without '&' and shortcut, is `text`.
inline QAction* Entry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (QString(a->text()).remove('&').split('\t').first().trimmed() == QString(text).remove('&').trimmed())
      return a;
  }
  return nullptr;
}

// Clicks `entry` in the open pop-up `menu`; false when it is missing or disabled.
inline bool ClickEntry(QMenu* menu, const QString& entry) {
  QAction* a = Entry(menu, entry);
  if (!a || !a->isEnabled() || !a->isVisible()) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
  Turn();
  return true;
}

// The pop-up menu open now (a context menu, a menu bar's menu), if any.
inline QMenu* OpenPopup() {
  Turn();
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Opens `path[0]` on the menu bar of `window` by a click on its title, then clicks down the
// path's entries (submenus included). False when an entry is missing or disabled; then every
// pop-up is closed again.
inline bool ChooseMenu(QWidget* window, const QStringList& path) {
  Show(window);
  auto* bar = window->findChild<QMenuBar*>();
  if (auto* mw = qobject_cast<QMainWindow*>(window)) bar = mw->menuBar();
  if (!bar || path.isEmpty()) return false;
  QAction* title = nullptr;
  for (QAction* a : bar->actions())
    if (QString(a->text()).remove('&') == QString(path[0]).remove('&')) title = a;
  if (!title || !title->isEnabled()) return false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
  // A title without a menu ("&Midi Setup ") is itself the entry: the click chose it.
  if (!title->menu()) {
    Turn();
    return path.size() == 1;
  }
  QMenu* menu = OpenPopup();
  for (int i = 1; menu && i < path.size(); ++i) {
    QAction* a = Entry(menu, path[i]);
    if (!a || !a->isEnabled()) break;
    if (a->menu()) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      // A menu opens its submenu a moment after the click.
      for (int i = 0; i < 200 && !a->menu()->isVisible(); ++i) QTest::qWait(1);
      Turn();
      menu = a->menu();
      continue;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    Turn();
    return true;
  }
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Turn();
  return false;
}

// Right-clicks `w` at `at` and clicks `entry` in the context menu that opens, whether the
// window shows it with popup() or runs it with exec().
inline bool ChooseContextMenu(QWidget* w, const QString& entry, QPoint at = {}) {
  bool seen = false, chosen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    poll.stop();
    chosen = ClickEntry(menu, entry);
    if (!chosen) menu->close();
  });
  poll.start();
  Click(w, Qt::RightButton, at);
  // The right click's context menu request, as the windowing system sends it after the click
  // (the test's mouse events go to the widget directly and do not bring it).
  if (!seen) {
    const QPoint p = at.isNull() ? Centre(w) : at;
    QContextMenuEvent request(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &request);
  }
  for (int i = 0; i < 100 && !seen; ++i) Turn(1);
  poll.stop();
  return chosen;
}

// Clicks `w` at `at` with `button` and clicks `entry` in the pop-up menu the click opens (a
// menu a control runs with exec() on a plain click, as a context menu on a right click).
inline bool ChooseClickMenu(QWidget* w, const QString& entry, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
  bool seen = false, chosen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    poll.stop();
    chosen = ClickEntry(menu, entry);
    if (!chosen) menu->close();
  });
  poll.start();
  Click(w, button, at);
  for (int i = 0; i < 100 && !seen; ++i) Turn(1);
  poll.stop();
  return chosen;
}

// Runs `answer` on the next modal window that opens - a dialog the following gesture runs with
// exec(), which does not return until the dialog closes - so a test can answer it with its own
// gestures. Nothing runs when no modal window opens within `rounds` event rounds.
inline void AnswerNextModal(std::function<void(QWidget*)> answer, int rounds = 10'000) {
  auto* poll = new QTimer;
  poll->setInterval(0);
  auto left = std::make_shared<int>(rounds);
  QObject::connect(poll, &QTimer::timeout, [poll, left, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal == nullptr || !modal->isVisible()) && --*left > 0) return;
    poll->stop();
    poll->deleteLater();
    if (modal != nullptr && modal->isVisible()) answer(modal);
  });
  poll->start();
}

// Clicks the round or square box of a radio button or a check box, where a person aims (its
// centre may lie past the end of a short caption, outside the part that takes clicks).
inline void ClickBox(QAbstractButton* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
  const QRect indicator = box->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
  Click(box, Qt::LeftButton, indicator.isValid() ? indicator.center() : QPoint());
}

// Clicks the cell `index` of `view` (scrolled into sight first), as on its viewport.
inline void ClickCell(QAbstractItemView* view, const QModelIndex& index,
                      Qt::MouseButton button = Qt::LeftButton) {
  Show(view);
  view->scrollTo(index);
  Turn();
  Click(view->viewport(), button, view->visualRect(index).center());
}

// The close box of the title bar: the window system asks the window to close.
inline void CloseBox(QWidget* w) {
  Show(w);
  QWindow* handle = w->window()->windowHandle();
  if (!handle) return;
  QCloseEvent close;
  QApplication::sendEvent(handle, &close);
  Turn();
}

// Clicks the entry `text` of the menu bar of `window` that is a command of its own (no menu
// opens). False when it is missing or disabled.
inline bool ClickBarEntry(QWidget* window, const QString& text) {
  Show(window);
  auto* bar = window->findChild<QMenuBar*>();
  if (auto* mw = qobject_cast<QMainWindow*>(window)) bar = mw->menuBar();
  if (!bar) return false;
  for (QAction* a : bar->actions()) {
    if (QString(a->text()).remove('&') != QString(text).remove('&')) continue;
    if (!a->isEnabled() || a->menu()) return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    Turn();
    return true;
  }
  return false;
}

// Drops files on `w` at `at` as a file manager does: a drag enters, then the drop. True when
// the widget took the drop.
inline bool DropFiles(QWidget* w, const QStringList& paths, QPoint at = {}) {
  Show(w);
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  QMimeData data;
  data.setUrls(urls);
  const QPoint p = at.isNull() ? Centre(w) : at;
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(w, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(w, &drop);
  Turn();
  return drop.isAccepted();
}

// Runs `act` on the modal window of type W that `open` brings up (a window run with exec(),
// so `open` returns only once it has closed). A window `act` leaves open is closed after it.
// False when no such window showed.
template <class W>
bool WithModal(const std::function<void()>& open, const std::function<void(W*)>& act) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window || seen || !window->isVisible()) return;
    seen = true;
    poll.stop();
    act(window);
    if (window->isVisible()) window->close();
  });
  poll.start();
  open();
  poll.stop();
  return seen;
}

// A right click at `at` as a desktop delivers it: the press, then the context menu request
// (which a widget answers with its menu, shown or run), then the release.
inline void RightClick(QWidget* w, QPoint at = {}, Qt::KeyboardModifiers mods = {}) {
  Show(w);
  const QPoint p = at.isNull() ? Centre(w) : at;
  QTest::mousePress(w, Qt::RightButton, mods, p);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, p, w->mapToGlobal(p), mods);
  QApplication::sendEvent(w, &menu);
  QTest::mouseRelease(w, Qt::RightButton, mods, p);
  Turn();
}

// An entry of a menu as the user sees it: its text (with '&') and whether it can be clicked.
struct MenuEntry {
  QString text;
  bool enabled = false;
};

// Right-clicks `w` at `at` and reads the entries (separators left out) of the context menu
// that opens, then closes it without choosing; empty when no menu opens.
inline QList<MenuEntry> ContextMenuEntries(QWidget* w, QPoint at = {}) {
  QList<MenuEntry> entries;
  bool seen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    poll.stop();
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible()) entries.push_back({a->text(), a->isEnabled()});
    menu->close();
  });
  poll.start();
  RightClick(w, at);
  for (int i = 0; i < 100 && !seen; ++i) Turn(1);
  poll.stop();
  return entries;
}

// Right-clicks `w` at `at` and clicks down `path` in the context menu that opens: each entry
// but the last opens its submenu, the last is chosen. False when an entry is missing or
// disabled; then the menus are closed.
inline bool ChooseContextMenuPath(QWidget* w, const QStringList& path, QPoint at = {}) {
  bool seen = false, chosen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    poll.stop();
    for (int i = 0; menu != nullptr && i < path.size(); ++i) {
      QAction* a = Entry(menu, path[i]);
      if (!a || !a->isEnabled() || !a->isVisible()) break;
      if (i + 1 < path.size()) {
        if (!a->menu()) break;
        // The pointer moves onto the entry, which opens its submenu; a click opens it at once.
        const QPoint centre = menu->actionGeometry(a).center();
        QMouseEvent move(QEvent::MouseMove, centre, menu->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(menu, &move);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
        Turn();
        if (!a->menu()->isVisible()) break;
        menu = a->menu();
        continue;
      }
      chosen = ClickEntry(menu, path[i]);
    }
    if (!chosen)
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  poll.start();
  RightClick(w, at);
  for (int i = 0; i < 100 && !seen; ++i) Turn(1);
  poll.stop();
  return chosen;
}

}  // namespace patchora::test::input
