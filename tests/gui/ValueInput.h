#pragma once
// The program's value controls used as a person uses them: a click on the place of the travel
// that stands for a value, or a drag of the thumb to that place. Where no whole pixel stands
// for a value (a travel of 1770 twips holds more values than pixels at 96 dpi), the place is
// a fraction of a pixel, as a high-resolution pointer reports it.
#include <QMouseEvent>
#include <cmath>
#include <optional>

#include "RealInput.h"
#include "kit/Twips.h"
#include "kit/ValueControl.h"

namespace patchora::test::input {

inline bool Vertical(const ValueControl* control) {
  return control->kind() != ValueControlKind::BarSlider && control->kind() != ValueControlKind::LongBar;
}

// The first whole pixel along the travel of `control` that gives `position`, read as the
// control reads a mouse position; none when no whole pixel does.
inline std::optional<QPoint> PixelOf(const ValueControl* control, int position) {
  const bool vertical = Vertical(control);
  const int length = vertical ? control->height() : control->width();
  for (int px = 0; px < length; ++px) {
    const int twips = static_cast<int>(std::lround(PixelsToTwips(control, px)));
    if (control->ValueAtTwips(twips) != position) continue;
    return vertical ? QPoint(control->width() / 2, px) : QPoint(px, control->height() / 2);
  }
  return std::nullopt;
}

// The point of `control` that gives `position`, whole pixels first; a null point when none does.
inline QPointF PlaceOf(const ValueControl* control, int position) {
  if (const auto pixel = PixelOf(control, position)) return QPointF(*pixel);
  const bool vertical = Vertical(control);
  const int length = vertical ? control->height() : control->width();
  const double across = (vertical ? control->width() : control->height()) / 2;
  for (double p = 0; p < length; p += 0.125) {
    const int twips = static_cast<int>(std::lround(PixelsToTwips(control, p)));
    if (control->ValueAtTwips(twips) == position) return vertical ? QPointF(across, p) : QPointF(p, across);
  }
  return {};
}

// The middle of the thumb (150 twips long).
inline QPointF ThumbOf(const ValueControl* control) {
  const double thumb = TwipsToPixels(control, control->ThumbTwips() + 75);
  return Vertical(control) ? QPointF(control->width() / 2.0, thumb) : QPointF(thumb, control->height() / 2.0);
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, {});
  QApplication::sendEvent(w, &e);
}

// Press at `from`, move through `steps` points to `to`, release there, at fractional places.
inline void DragAt(QWidget* w, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton, int steps = 4) {
  Show(w);
  SendMouse(w, QEvent::MouseButtonPress, from, button, button);
  for (int i = 1; i <= steps; ++i) SendMouse(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button);
  SendMouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  Turn();
}

// A click at the place of `position`; false when no place gives it.
inline bool ClickValue(ValueControl* control, int position, Qt::MouseButton button = Qt::LeftButton) {
  Show(control);
  const QPointF at = PlaceOf(control, position);
  if (at.isNull()) return false;
  DragAt(control, at, at, button, 0);
  return true;
}

// The thumb dragged to the place of `position`; false when no place gives it.
inline bool DragValue(ValueControl* control, int position, Qt::MouseButton button = Qt::LeftButton) {
  Show(control);
  const QPointF to = PlaceOf(control, position);
  if (to.isNull()) return false;
  DragAt(control, ThumbOf(control), to, button);
  return true;
}

}  // namespace patchora::test::input
