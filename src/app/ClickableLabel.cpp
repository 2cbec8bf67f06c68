#include "app/ClickableLabel.h"

#include <QMouseEvent>

namespace patchora {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  QLabel::mousePressEvent(event);
  // A left press is the label's own: passed on, the window behind it would take it for a
  // press on its background, which puts away the slider the press has just shown.
  if (event->button() == Qt::LeftButton) event->accept();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace patchora
