#pragma once
// Icons the program draws itself (lamps, colour swatches) rather than loads from a file. Each
// is drawn once for every pixel ratio the screens use, so that a window on a screen scaled to
// 150 % or 200 % shows it as sharp as at 100 %, never a small picture enlarged.
#include <QIcon>
#include <QSize>
#include <functional>

class QPainter;

namespace patchora {

// The pixel ratios a drawn picture is made for: 1 and 2 always, and each screen's own.
QList<qreal> PictureRatios();

// An icon of `size` (in the window's units) drawn by `draw`, which paints in those units
// with the painter already scaled to the pixel ratio.
QIcon DrawnIcon(QSize size, const std::function<void(QPainter&)>& draw);

}  // namespace patchora
