// The main window's Window menu: the editors tiled or cascaded, the next and previous one
// made active, and the list of open editors; maximising the main window tiles them.
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

#include "app/MainWindow.h"
#include "kit/MenuTable.h"

namespace patchora {

namespace {
const QString kOpenWindowName = QStringLiteral("openWindow");
}  // namespace

std::vector<MenuItem> MainWindow::WindowMenuItems() {
  const auto anyOpen = [this] { return !OpenEditorFrames().isEmpty(); };
  return {
      {.text = QStringLiteral("&Tile"), .command = [this] { m_area->tileSubWindows(); }, .enabled = anyOpen,
       .name = QStringLiteral("tileAction")},
      {.text = QStringLiteral("&Cascade"), .command = [this] { m_area->cascadeSubWindows(); }, .enabled = anyOpen,
       .name = QStringLiteral("cascadeAction")},
      MenuSeparator(),
      {.text = QStringLiteral("&Next Window"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_F6),
       .command = [this] { m_area->activateNextSubWindow(); }, .enabled = anyOpen, .keys = KeyScope::TopWindow,
       .name = QStringLiteral("nextWindowAction")},
      {.text = QStringLiteral("&Previous Window"), .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
       .command = [this] { m_area->activatePreviousSubWindow(); }, .enabled = anyOpen, .keys = KeyScope::TopWindow,
       .name = QStringLiteral("previousWindowAction")},
  };
}

QList<QMdiSubWindow*> MainWindow::OpenEditorFrames() const {
  QList<QMdiSubWindow*> open;
  for (QMdiSubWindow* frame : m_area->subWindowList(QMdiArea::CreationOrder))
    if (!frame->isHidden() && frame->widget() != nullptr && !frame->widget()->isHidden()) open << frame;
  return open;
}

void MainWindow::BuildOpenWindowList(QMenu* menu) {
  if (menu == nullptr) return;
  // The list after the fixed entries is made again each time the menu opens: one entry per
  // open editor, the active one checked.
  QAction* divider = menu->addSeparator();
  connect(menu, &QMenu::aboutToShow, this, [this, menu, divider] {
    for (QAction* a : menu->actions())
      if (a->objectName() == kOpenWindowName) delete a;
    const QList<QMdiSubWindow*> open = OpenEditorFrames();
    divider->setVisible(!open.isEmpty());
    auto* group = new QActionGroup(menu);
    int number = 0;
    for (QMdiSubWindow* frame : open) {
      ++number;
      const QString title = frame->widget()->windowTitle();
      QAction* a = menu->addAction((number < 10 ? QStringLiteral("&%1 ").arg(number) : QString()) + title);
      a->setObjectName(kOpenWindowName);
      a->setCheckable(true);
      a->setChecked(frame == m_area->activeSubWindow());
      a->setActionGroup(group);
      connect(a, &QAction::triggered, this, [this, frame] {
        if (frame->isMinimized()) frame->showNormal();
        m_area->setActiveSubWindow(frame);
      });
    }
  });
}

void MainWindow::ScrollIntoView(QWidget* control) {
  if (control == nullptr || !m_area->viewport()->isAncestorOf(control)) return;
  QWidget* viewport = m_area->viewport();
  const QRect shown = viewport->rect();
  const QRect at(control->mapTo(viewport, QPoint(0, 0)), control->size());
  if (shown.contains(at)) return;
  // Moved by the least that shows the control, its top-left edge first when it is larger.
  const auto by = [](int low, int high, int from, int to) {
    if (high > to) return std::min(high - to, low - from);
    if (low < from) return low - from;
    return 0;
  };
  QScrollBar* vertical = m_area->verticalScrollBar();
  QScrollBar* horizontal = m_area->horizontalScrollBar();
  vertical->setValue(vertical->value() + by(at.top(), at.bottom(), shown.top(), shown.bottom()));
  horizontal->setValue(horizontal->value() + by(at.left(), at.right(), shown.left(), shown.right()));
}

void MainWindow::GiveEditorsTheRoom(QEvent* event) {
  if (event->type() != QEvent::WindowStateChange) return;
  // Maximised, the main window shares its area out among the open editors.
  if (isMaximized() && !OpenEditorFrames().isEmpty()) m_area->tileSubWindows();
}

}  // namespace patchora
