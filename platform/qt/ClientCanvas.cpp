#include "platform/qt/ClientCanvas.h"

#include <QtMath>
#include <algorithm>

#include "platform/qt/FrameImage.h"

namespace korvane {

QImage ClientCanvas(QImage& store, const QRect& clientArea, QSize drawn, qreal ratio) {
  // (A store whose data another QImage shares would be copied away by a
  // write to its bits: the canvas would not be the window's pixels.)
  if (!FrameImage::IsCanvas(store) || !store.isDetached() || store.devicePixelRatio() != ratio ||
      clientArea.isEmpty() || drawn.isEmpty())
    return {};
  const QRect device(qRound(clientArea.x() * ratio), qRound(clientArea.y() * ratio),
                     std::min(qRound(clientArea.width() * ratio), qCeil(drawn.width() * ratio)),
                     std::min(qRound(clientArea.height() * ratio), qCeil(drawn.height() * ratio)));
  const QRect part = device & store.rect();
  if (part.isEmpty() || part.topLeft() != device.topLeft()) return {};
  uchar* const bits = store.bits() + part.y() * store.bytesPerLine() + part.x() * 4;
  QImage canvas(bits, part.width(), part.height(), store.bytesPerLine(), store.format());
  canvas.setDevicePixelRatio(ratio);
  return canvas;
}

QRegion ClientPart(const QRegion& region, const QRect& clientArea, qreal ratio) {
  const QRegion part = (region & clientArea).translated(-clientArea.topLeft());
  if (ratio == qRound(ratio)) return part;
  QRegion grown;
  for (const QRect& r : part) grown |= r.adjusted(-1, -1, 1, 1);
  return grown;
}

}  // namespace korvane
