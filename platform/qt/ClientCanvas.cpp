#include "platform/qt/ClientCanvas.h"

#include <QtMath>
#include <algorithm>

#include "platform/qt/FrameImage.h"

namespace korvane {

QImage ClientCanvas(QImage& store, const QRect& clientArea, QSize drawn, qreal ratio) {
  // (A store whose data another QImage shares would be copied away by a
  // write to its bits: the canvas would not be the window's pixels.)
  if (!FrameImage::IsCanvas(store) || !store.isDetached() || store.devicePixelRatio() != ratio ||
      ratio != qRound(ratio) || clientArea.isEmpty() || drawn.isEmpty())
    return {};
  // At a whole ratio the image goes one to one to whole device pixels.
  const int whole = qRound(ratio);
  const QRect device(clientArea.x() * whole, clientArea.y() * whole,
                     std::min(clientArea.width(), drawn.width()) * whole,
                     std::min(clientArea.height(), drawn.height()) * whole);
  const QRect part = device & store.rect();
  if (part.isEmpty() || part.topLeft() != device.topLeft()) return {};
  uchar* const bits = store.bits() + part.y() * store.bytesPerLine() + part.x() * 4;
  QImage canvas(bits, part.width(), part.height(), store.bytesPerLine(), store.format());
  canvas.setDevicePixelRatio(ratio);
  return canvas;
}

QRegion ClientPart(const QRegion& region, const QRect& clientArea) {
  return (region & clientArea).translated(-clientArea.topLeft());
}

}  // namespace korvane
