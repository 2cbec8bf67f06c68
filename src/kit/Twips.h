#pragma once
// Positions in twips (1/1440 inch) turned into the pixels of a widget's screen.
#include <QWidget>
#include <cmath>

namespace patchora {

inline constexpr double kTwipsPerInch = 1440.0;

inline int TwipsToPixels(const QWidget* widget, double twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / kTwipsPerInch));
}
inline double PixelsToTwips(const QWidget* widget, double pixels) {
  return pixels * kTwipsPerInch / widget->logicalDpiX();
}

}  // namespace patchora
