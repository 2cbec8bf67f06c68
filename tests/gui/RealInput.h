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
#include <QList>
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
#include <utility>

#include "GuiTestSupport.h"
#include <QStyleOptionViewItem>
#include <QStyleOptionTitleBar>
#include <QMdiSubWindow>
#include <QWindow>
#include <functional>
#include <memory>

namespace patchora::test::input {

// Lets shown windows and opened pop-ups settle before the next gesture: every event posted so
// far is handled, and the events those post in turn, `depth` postings deep.
inline void Turn(int depth = 5) {
  for (int i = 0; i < depth; ++i) {
    QObject marker;
    bool reached = false;
    QMetaObject::invokeMethod(&marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    Pump([&reached] { return reached; });
  }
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
      Pump([&] { return a->menu()->isVisible(); });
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

// A right click as the window system delivers it: the press, the context menu request that
// follows it (QTest hands the mouse event to the widget itself, past the window that makes
// that request from a right press), and the release.
inline void RightClick(QWidget* w, QPoint at = {}) {
  Show(w);
  const QPoint p = at.isNull() ? Centre(w) : at;
  QTest::mousePress(w, Qt::RightButton, {}, p);
  QContextMenuEvent request(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
  QApplication::sendEvent(w, &request);
  QTest::mouseRelease(w, Qt::RightButton, {}, p);
  Turn();
}

namespace detail {
// Runs `open` (a click that pops up a menu, shown with popup() or run with exec()) and hands
// the pop-up to `use` once it is open; false when no pop-up opened. `use` closes the menu or
// clicks an entry.
inline bool WithPopup(const std::function<void()>& open, const std::function<void(QMenu*)>& use) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    poll.stop();
    use(menu);
  });
  poll.start();
  open();
  Pump([&] { return seen; }, std::chrono::seconds(1));
  poll.stop();
  return seen;
}
}  // namespace detail

// Right-clicks `w` at `at` and clicks `entry` in the context menu that opens, whether the
// window shows it with popup() or runs it with exec().
inline bool ChooseContextMenu(QWidget* w, const QString& entry, QPoint at = {}) {
  bool seen = false, chosen = false;
  detail::WithPopup(
      [&] {
        Click(w, Qt::RightButton, at);
        // The right click's context menu request, as the windowing system sends it after the
        // click (the test's mouse events go to the widget directly and do not bring it).
        if (seen) return;
        const QPoint p = at.isNull() ? Centre(w) : at;
        QContextMenuEvent request(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &request);
      },
      [&](QMenu* menu) {
        seen = true;
        chosen = ClickEntry(menu, entry);
        if (!chosen) menu->close();
      });
  return chosen;
}

// Clicks `w` at `at` with `button` and clicks `entry` in the pop-up menu the click opens (a
// menu a control runs with exec() on a plain click, as a context menu on a right click).
inline bool ChooseClickMenu(QWidget* w, const QString& entry, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
  bool chosen = false;
  detail::WithPopup([&] { Click(w, button, at); }, [&](QMenu* menu) {
    chosen = ClickEntry(menu, entry);
    if (!chosen) menu->close();
  });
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
    if (!a->isEnabled() || !a->isVisible() || a->menu()) return false;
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

// Opens `title` on the menu bar of `window` by a click on it and leaves it open, so that a test
// can look at its entries as they show (enabled, ticked); nullptr when the title is missing or
// disabled. CloseMenus() closes it again.
inline QMenu* OpenMenu(QWidget* window, const QString& title) {
  Show(window);
  auto* bar = window->findChild<QMenuBar*>();
  if (auto* mw = qobject_cast<QMainWindow*>(window)) bar = mw->menuBar();
  if (!bar) return nullptr;
  for (QAction* a : bar->actions()) {
    if (QString(a->text()).remove('&') != QString(title).remove('&') || !a->isEnabled()) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    return OpenPopup();
  }
  return nullptr;
}

inline void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Turn();
}

namespace detail {
// Clicks down `path` in the open pop-up `menu`, submenus included; closes every pop-up and
// returns false when an entry is missing or disabled.
inline bool ClickPath(QMenu* menu, const QStringList& path) {
  for (int i = 0; menu && i < path.size(); ++i) {
    QAction* a = Entry(menu, path[i]);
    if (!a || !a->isEnabled() || !a->isVisible()) break;
    if (a->menu() && i + 1 < path.size()) {
      // A click on the entry of a submenu left open the last time this menu was shown closes
      // it: a second click opens it again.
      for (int click = 0; click < 2 && !a->menu()->isVisible(); ++click) {
        // The pointer moves onto the entry, which opens its submenu; the click opens it at once.
        const QPoint centre = menu->actionGeometry(a).center();
        QMouseEvent move(QEvent::MouseMove, centre, menu->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(menu, &move);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
        Turn();
      }
      menu = a->menu();
      continue;
    }
    if (i + 1 == path.size() && ClickEntry(menu, path[i])) return true;
    break;
  }
  CloseMenus();
  return false;
}
}  // namespace detail

// Right-clicks `w` at `at` and clicks down `path` in the context menu that opens, submenus
// included; false (and every pop-up closed) when an entry is missing or disabled.
inline bool ChooseContextMenu(QWidget* w, const QStringList& path, QPoint at = {}) {
  bool chosen = false;
  detail::WithPopup([&] { RightClick(w, at); }, [&](QMenu* menu) { chosen = detail::ClickPath(menu, path); });
  return chosen;
}

// Left-clicks `w` (a button with a menu, a label that pops up its choices) at `at` and clicks
// down `path` in the pop-up that opens.
inline bool ClickAndChoose(QWidget* w, const QStringList& path, QPoint at = {}) {
  bool chosen = false;
  detail::WithPopup([&] { Click(w, Qt::LeftButton, at); },
                    [&](QMenu* menu) { chosen = detail::ClickPath(menu, path); });
  return chosen;
}

// The entries, without '&', of the menu that a click of `button` on `w` at `at` pops up, each
// with whether it is enabled as it shows; the menu is closed again.
inline QList<std::pair<QString, bool>> PopupEntries(QWidget* w, Qt::MouseButton button = Qt::RightButton,
                                                    QPoint at = {}) {
  QList<std::pair<QString, bool>> entries;
  detail::WithPopup([&] { button == Qt::RightButton ? RightClick(w, at) : Click(w, button, at); },
                    [&](QMenu* menu) {
                      for (QAction* a : menu->actions())
                        if (!a->isSeparator()) entries.append({QString(a->text()).remove('&'), a->isEnabled()});
                      menu->close();
                    });
  Turn();
  return entries;
}

// The centre of `index` in an item view, in the coordinates of its viewport, where a person
// clicks a cell.
inline QPoint CellCentre(const QAbstractItemView* view, const QModelIndex& index) {
  return view->visualRect(index).center();
}

// The parts of a drag for tests that look between its steps: press, moves with the button
// held, release.
inline void Press(QWidget* w, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
  Show(w);
  QTest::mousePress(w, button, {}, at.isNull() ? Centre(w) : at);
  Turn();
}

inline void MoveHeld(QWidget* w, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, button, {});
  QApplication::sendEvent(w, &move);
  Turn();
}

inline void Release(QWidget* w, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseRelease(w, button, {}, at.isNull() ? Centre(w) : at);
  Turn();
}

// Moves the pointer, no button held, to `to` on `w`.
inline void Hover(QWidget* w, QPoint to = {}) {
  Show(w);
  QTest::mouseMove(w, to.isNull() ? Centre(w) : to);
  Turn();
}

// Turns the wheel over `view` until the row of `index` is wholly in sight; false if it never is.
inline bool WheelUntilShown(QAbstractItemView* view, const QModelIndex& index) {
  for (int i = 0; i < 400; ++i) {
    const QRect cell = view->visualRect(index);
    const QRect seen = view->viewport()->rect();
    if (cell.top() >= seen.top() && cell.bottom() <= seen.bottom()) return true;
    Wheel(view->viewport(), cell.top() < seen.top() ? 120 : -120);
  }
  return false;
}

// Clicks the shown, enabled button of `window` captioned `text` (without '&'); false when
// there is none.
inline bool ClickButton(QWidget* window, const QString& text) {
  Show(window);
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (QString(b->text()).remove('&') != QString(text).remove('&') || !b->isVisible() || !b->isEnabled()) continue;
    Click(b);
    return true;
  }
  return false;
}

// Clicks the cell `index` of `view`, turning the wheel first until it is in sight, as a person
// scrolls a long list; false when it never comes into sight.
inline bool ClickCellAfterWheel(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers mods = {}) {
  if (!WheelUntilShown(view, index)) return false;
  Click(view->viewport(), Qt::LeftButton, CellCentre(view, index), mods);
  return true;
}

// Replaces the text of a line box as a person does: a click into it, Ctrl+A and the typing.
inline void ReplaceText(QWidget* box, const QString& text) {
  Click(box);
  Key(box, Qt::Key_A, Qt::ControlModifier);
  Type(box, text);
}

// Clicks the check box drawn in the cell `index` of `view` (a checkable item), where the
// view's style draws it.
inline bool ClickCheck(QAbstractItemView* view, const QModelIndex& index) {
  if (!WheelUntilShown(view, index)) return false;
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = view->visualRect(index);
  option.widget = view;
  option.index = index;
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
  if (const QString text = index.data().toString(); !text.isEmpty()) {
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
  }
  const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
  if (!box.isValid()) return false;
  Click(view->viewport(), Qt::LeftButton, box.center());
  return true;
}

// Clicks the close button on the title bar of an editor's frame inside the main window, where
// the style draws it.
inline bool ClickFrameClose(QMdiSubWindow* frame) {
  Show(frame);
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = frame->windowState();
  option.text = frame->windowTitle();
  option.state |= QStyle::State_Active;
  option.titleBarState |= Qt::WindowActive;
  // The frame draws its title bar inside a border of 4 pixels, as tall as the style's title bar.
  constexpr int kBorder = 4;
  const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
  option.rect = QRect(kBorder, kBorder, frame->width() - 2 * kBorder, height);
  const QRect button = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
  if (!button.isValid()) return false;
  // The frame acts on the button the pointer rests on: the pointer comes first, then the click.
  QTest::mouseMove(frame, button.center());
  Turn();
  Click(frame, Qt::LeftButton, button.center());
  return true;
}

// An entry of a menu as the user sees it: its text (with '&') and whether it can be clicked.
struct MenuEntry {
  QString text;
  bool enabled = false;
};

// Right-clicks `w` at `at` and reads the shown entries (separators left out) of the context
// menu that opens, then closes it without choosing; empty when no menu opens.
inline QList<MenuEntry> ContextMenuEntries(QWidget* w, QPoint at = {}) {
  QList<MenuEntry> entries;
  detail::WithPopup([&] { RightClick(w, at); }, [&](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible()) entries.push_back({a->text(), a->isEnabled()});
    menu->close();
  });
  Turn();
  return entries;
}

}  // namespace patchora::test::input
