#include "pelmora/app/LabelFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvane::pelmora {

namespace {

constexpr int kBase = Qt::AlignLeft | Qt::AlignTop;
constexpr int kNarrowestStretch = 50;

// Whether every pixel the caption draws, laid out so in the box, lies in
// the box: glyphs may reach beyond the lines the metrics give (a fallback
// family's taller glyphs, heavy strokes).
bool InkInside(const QString& caption, const QFont& font, int flags, const QRect& box,
               const QPaintDevice* device) {
  const int margin = std::max(box.height(), 8);
  QImage image(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_ARGB32);
  if (image.isNull()) return false;
  if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
    image.setDotsPerMeterX(static_cast<int>(std::lround(device->logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(device->logicalDpiY() / 0.0254)));
  }
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, margin, box.width(), box.height()), flags | Qt::TextDontClip,
                     caption);
  }
  const QRect inside(margin, margin, box.width(), box.height());
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0 && !inside.contains(x, y)) return false;
  }
  return true;
}

bool Fits(const QString& caption, const QFont& font, int flags, const QRect& box,
          const QPaintDevice* device) {
  QSize size = LabelExtent(caption, {font, flags}, box, device);
  return size.width() <= box.width() && size.height() <= box.height() &&
         InkInside(caption, font, flags, box, device);
}

FittedLabel Fit(const QString& caption, const QFont& font, const QRect& box,
                const QPaintDevice* device) {
  const int single = kBase | Qt::TextSingleLine;
  const int wrapped = kBase | Qt::TextWordWrap;
  if (caption.isEmpty() || Fits(caption, font, single, box, device)) return {font, single};
  if (Fits(caption, font, wrapped, box, device)) return {font, wrapped};
  QFont f = font;
  QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
  int pixels = std::max(kSmallestCaptionPixels, static_cast<int>(std::lround(metrics.height())));
  for (int size = pixels; size >= kSmallestCaptionPixels; --size) {
    f.setPixelSize(size);
    if (Fits(caption, f, single, box, device)) return {f, single};
    if (Fits(caption, f, wrapped, box, device)) return {f, wrapped};
  }
  // The smallest size: condensed as far as needed, on one line where the
  // label holds only one.
  f.setPixelSize(kSmallestCaptionPixels);
  int flags = QFontMetricsF(f, const_cast<QPaintDevice*>(device)).height() * 2 <= box.height()
                  ? wrapped
                  : single;
  for (int stretch = 90; stretch >= kNarrowestStretch; stretch -= 10) {
    f.setStretch(stretch);
    if (Fits(caption, f, flags, box, device)) return {f, flags};
  }
  // Still too large: smaller yet rather than beyond the label.
  for (int size = kSmallestCaptionPixels - 1; size >= 1; --size) {
    f.setPixelSize(size);
    if (Fits(caption, f, flags, box, device)) break;
  }
  return {f, flags};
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
  // Pads paint on every pointer event; each caption is fitted once per font,
  // label size and screen.
  static QHash<QString, FittedLabel> fitted;
  const int dpi = device ? device->logicalDpiY() : 0;
  const QString key = caption + QChar(0) + font.key() + QChar(0) +
                      QString::number(box.width()) + 'x' + QString::number(box.height()) + '@' +
                      QString::number(dpi);
  auto found = fitted.constFind(key);
  if (found != fitted.constEnd()) return *found;
  if (fitted.size() >= 4096) fitted.clear();
  FittedLabel fit = Fit(caption, font, box, device);
  fitted.insert(key, fit);
  return fit;
}

}  // namespace korvane::pelmora
