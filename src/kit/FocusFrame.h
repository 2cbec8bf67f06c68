#pragma once
// The frame a control of the editors draws around itself while it has keyboard focus: a solid
// line two pixels wide in the theme's focus colour, inside the control's rectangle, plain to
// see on the dark and on the light variant.
#include <QPainter>
#include <QPen>
#include <QRect>

#include "kit/Theme.h"

namespace patchora {

inline constexpr int kFocusFrameWidth = 2;

inline void DrawFocusFrame(QPainter& painter, const QRect& area) {
  painter.save();
  QPen pen(ThemeColourOf(ThemeColour::Focus));
  pen.setStyle(Qt::SolidLine);
  pen.setWidth(kFocusFrameWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const int half = kFocusFrameWidth / 2;
  painter.drawRect(area.adjusted(half, half, -half, -half));
  painter.restore();
}

}  // namespace patchora
