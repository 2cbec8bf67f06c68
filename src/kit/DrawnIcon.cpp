#include "kit/DrawnIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

namespace patchora {

QList<qreal> PictureRatios() {
  QList<qreal> ratios{1.0, 2.0};
  for (const QScreen* screen : QGuiApplication::screens()) ratios << screen->devicePixelRatio();
  std::sort(ratios.begin(), ratios.end());
  ratios.erase(std::unique(ratios.begin(), ratios.end(), [](qreal a, qreal b) { return qFuzzyCompare(a, b); }), ratios.end());
  return ratios;
}

QIcon DrawnIcon(QSize size, const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const qreal ratio : PictureRatios()) {
    // A picture of the size in device pixels, marked with its ratio: the painter on it then
    // works in the window's units, and the icon offers it to a window of that ratio.
    QPixmap picture(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
      QPainter painter(&picture);
      draw(painter);
    }
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace patchora
