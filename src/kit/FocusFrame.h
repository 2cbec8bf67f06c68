#pragma once
// The frame a control of the editors draws around itself while it has keyboard focus: a
// dotted line in the palette's highlight colour, inside the control's rectangle.
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>

namespace patchora {

inline void DrawFocusFrame(QPainter& painter, const QRect& area) {
  painter.save();
  QPen pen(QPalette().color(QPalette::Highlight));
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.restore();
}

}  // namespace patchora
