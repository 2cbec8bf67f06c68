#include "kit/ClickableLabel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "kit/FocusFrame.h"

namespace patchora {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

namespace {

// The editor frame a press that reached it would have made active.
void ActivateFrameOf(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    auto* frame = qobject_cast<QMdiSubWindow*>(p);
    if (frame == nullptr) continue;
    if (QMdiArea* area = frame->mdiArea(); area != nullptr && area->activeSubWindow() != frame)
      area->setActiveSubWindow(frame);
    return;
  }
}

}  // namespace

// A press is the label's own: it is accepted, so the windows around it, which put the
// pop-up slider away on a press that reaches them, never see it. Its editor frame is made
// active, as the press would have done. Only the left button acts.
void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  ActivateFrameOf(this);
  if (event->button() == Qt::LeftButton) emit pressed();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && focusPolicy() != Qt::NoFocus && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (!event->isAutoRepeat()) emit pressed();
    return;
  }
  QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  DrawFocusFrame(painter, rect());
}

}  // namespace patchora
