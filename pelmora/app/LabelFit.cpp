#include "pelmora/app/LabelFit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace korvane::pelmora {

namespace {

constexpr int kBase = Qt::AlignLeft | Qt::AlignTop;
constexpr int kSmallestPixels = 7;
constexpr int kNarrowestStretch = 50;

bool Fits(const QString& caption, const QFont& font, int flags, const QRect& box,
          const QPaintDevice* device) {
  QSize size = LabelExtent(caption, {font, flags}, box, device);
  return size.width() <= box.width() && size.height() <= box.height();
}

}  // namespace

QSize LabelExtent(const QString& caption, const FittedLabel& fitted, const QRect& box,
                  const QPaintDevice* device) {
  QFontMetricsF metrics(fitted.font, const_cast<QPaintDevice*>(device));
  QRectF used = metrics.boundingRect(QRectF(box), fitted.flags, caption);
  return {static_cast<int>(std::ceil(used.width() - 0.01)),
          static_cast<int>(std::ceil(used.height() - 0.01))};
}

FittedLabel FitLabel(const QString& caption, const QFont& font, const QRect& box,
                     const QPaintDevice* device) {
  const int single = kBase | Qt::TextSingleLine;
  const int wrapped = kBase | Qt::TextWordWrap;
  if (caption.isEmpty() || Fits(caption, font, single, box, device)) return {font, single};
  if (Fits(caption, font, wrapped, box, device)) return {font, wrapped};
  QFont f = font;
  QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
  int pixels = std::max(kSmallestPixels, static_cast<int>(std::lround(metrics.height())));
  for (int size = pixels; size >= kSmallestPixels; --size) {
    f.setPixelSize(size);
    if (Fits(caption, f, single, box, device)) return {f, single};
    if (Fits(caption, f, wrapped, box, device)) return {f, wrapped};
  }
  // The smallest size: condensed as far as needed, on one line where the
  // label holds only one.
  f.setPixelSize(kSmallestPixels);
  int flags = QFontMetricsF(f, const_cast<QPaintDevice*>(device)).height() * 2 <= box.height()
                  ? wrapped
                  : single;
  for (int stretch = 90; stretch >= kNarrowestStretch; stretch -= 10) {
    f.setStretch(stretch);
    if (Fits(caption, f, flags, box, device)) break;
  }
  return {f, flags};
}

}  // namespace korvane::pelmora
