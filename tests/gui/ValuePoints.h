#pragma once
// Where a person presses a value control to set a value: the first pixel along the control's
// travel whose position, read as the control reads a mouse position, gives that value. Not
// every value has a pixel of its own on a low-resolution screen; then there is no point.
#include <QPoint>
#include <cmath>
#include <optional>

#include "app/Twips.h"
#include "app/ValueControl.h"

namespace patchora::test {

inline std::optional<QPoint> PointOfValue(const ValueControl* control, int value) {
  const bool across = control->kind() == ValueControlKind::BarSlider || control->kind() == ValueControlKind::LongBar;
  const int length = across ? control->width() : control->height();
  for (int px = 0; px < length; ++px) {
    const int twips = static_cast<int>(std::lround(PixelsToTwips(control, px)));
    if (control->ValueAtTwips(twips) != value) continue;
    return across ? QPoint(px, control->height() / 2) : QPoint(control->width() / 2, px);
  }
  return std::nullopt;
}

}  // namespace patchora::test
