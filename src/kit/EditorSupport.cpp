#include "kit/EditorSupport.h"

#include <QCloseEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace patchora {

EditorOpenState::EditorOpenState(QWidget* window, bool hidesOnClose)
    : QObject(window), m_window(window), m_hidesOnClose(hidesOnClose) {
  window->installEventFilter(this);
}

bool EditorOpenState::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_window) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (m_value == kClosed) m_value = kOpen;
      break;
    case QEvent::WindowActivate:
      m_value = kActive;
      break;
    case QEvent::WindowDeactivate:
      if (m_value != kClosed) m_value = kOpen;
      break;
    case QEvent::Close:
      m_value = kClosed;
      if (m_hidesOnClose) {
        static_cast<QCloseEvent*>(event)->ignore();
        m_window->hide();
        // Inside the editor area its frame goes too.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget())) frame->hide();
        return true;
      }
      break;
    case QEvent::Hide:
      if (!m_hidesOnClose) m_value = kClosed;
      break;
    default:
      break;
  }
  return false;
}

void StartRename(QWidget* window, QLabel* panel, QLineEdit* box) {
  window->setFocusPolicy(Qt::NoFocus);
  box->setText(panel->text());
  box->move(panel->mapTo(box->parentWidget(), QPoint(0, 0)));
  box->resize(panel->width(), box->sizeHint().height());
  box->selectAll();
  box->show();
  box->raise();
  box->setFocus();
}

namespace {

// The widget that carries a window's caption: its frame in the editor area, or itself.
QWidget* FrameOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w->window();
}

// A frame's place in global coordinates, its caption and borders included.
QRect GlobalFrame(const QWidget* frame) {
  if (frame->isWindow()) return frame->frameGeometry();
  return {frame->parentWidget()->mapToGlobal(frame->pos()), frame->size()};
}

}  // namespace

void PlaceBeside(QWidget* window, QWidget* anchor) {
  QWidget* frame = FrameOf(window);
  QWidget* anchorFrame = FrameOf(anchor);
  const QRect beside = GlobalFrame(anchorFrame);
  // Where the window may go: the editor area for a frame in it, else the anchor's screen.
  QRect bounds;
  if (!frame->isWindow()) {
    bounds = {frame->parentWidget()->mapToGlobal(QPoint(0, 0)), frame->parentWidget()->size()};
  } else if (QScreen* screen = anchorFrame->screen()) {
    bounds = screen->availableGeometry();
  } else {
    bounds = beside;
  }
  const QSize size = frame->isWindow() ? frame->frameGeometry().size() : frame->size();
  int x = beside.right() + 1;
  if (x + size.width() > bounds.right() + 1) x = beside.left() - size.width();
  int y = beside.top();
  if (x < bounds.left()) {
    // No room on either side: inside the bounds, below the anchor's caption.
    x = std::max(bounds.left(), bounds.right() + 1 - size.width());
    y += std::max(0, anchor->mapToGlobal(QPoint(0, 0)).y() - beside.top());
  }
  y = std::max(bounds.top(), std::min(y, bounds.bottom() + 1 - size.height()));
  const QPoint at(x, y);
  frame->move(frame->isWindow() ? at : frame->parentWidget()->mapFromGlobal(at));
}

}  // namespace patchora
