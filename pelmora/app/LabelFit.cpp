#include "pelmora/app/LabelFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace korvane::pelmora {

namespace {

constexpr int kBase = Qt::AlignLeft | Qt::AlignTop;
constexpr int kNarrowestStretch = 50;

// The device's pixels to a pixel of the pad (1 but on a scaled screen).
qreal Ratio(const QPaintDevice* device) {
  return device && device->devicePixelRatioF() > 1 ? device->devicePixelRatioF() : 1;
}

// The device's pixels, first to last, of the stretch from `from` to `to`
// (pad pixels, `to` excluded): those it covers whole.
std::pair<int, int> DeviceSpan(double from, double to, qreal ratio) {
  return {static_cast<int>(std::ceil(from * ratio - 1e-9)),
          static_cast<int>(std::floor(to * ratio + 1e-9))};
}

// How many of the device's pixels make a whole number of the pad's: text
// drawn that many device pixels further along lies the same on the pad's
// pixels (where its glyphs fall between two device pixels depends on that,
// with fonts of a fractional size); 1 where no small number does.
int Period(qreal ratio) {
  for (int period = 1; period <= 16; ++period) {
    const double pad = period / ratio;
    if (std::abs(pad - std::round(pad)) < 1e-9) return period;
  }
  return 1;
}

// The pixels the caption inks on the device, laid out so in a box `width`
// wide whose top left corner lies on the device's pixel `phase` (glyphs may
// reach beyond the lines the metrics give: a fallback family's taller
// glyphs, heavy strokes); empty when it inks none. On a scaled screen the
// glyphs are drawn as there: in the device's pixels, without hinting, the
// corner on the device pixel of that phase in the period.
QRect Ink(const QString& caption, const QFont& font, int flags, int width,
          const QPaintDevice* device, QPoint phase = {}) {
  const qreal ratio = Ratio(device);
  QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
  const int margin = static_cast<int>(std::ceil(metrics.height())) + 8;
  // Wrapped, at most a line per character.
  const int lines = (flags & Qt::TextWordWrap) ? std::max(1, static_cast<int>(caption.size())) : 1;
  const int height = static_cast<int>(std::ceil(metrics.lineSpacing() * lines)) + 2;
  // Wide enough for the caption on one line, whatever the box's width.
  const int across =
      std::max(width, static_cast<int>(std::ceil(metrics.horizontalAdvance(caption))));
  QImage image(static_cast<int>(std::ceil((across + 2 * margin) * ratio)),
               static_cast<int>(std::ceil((height + 2 * margin) * ratio)), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.setDevicePixelRatio(ratio);
  if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
    image.setDotsPerMeterX(static_cast<int>(std::lround(device->logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(device->logicalDpiY() / 0.0254)));
  }
  image.fill(Qt::transparent);
  // The box's corner on a whole pixel of the device, at the phase.
  const int period = Period(ratio);
  const int base = period * static_cast<int>(std::ceil(margin * ratio / period));
  const QPoint corner(base + phase.x() % period, base + phase.y() % period);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(corner.x() / ratio, corner.y() / ratio, width, height),
                     flags | Qt::TextDontClip, caption);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) ink |= QRect(x - corner.x(), y - corner.y(), 1, 1);
  }
  return ink;
}

// Where the text's box goes when the caption's ink fits the box on the
// device: its ink inside the device pixels that the box covers whole,
// starting at the first of them from the top; nothing when it does not fit.
std::optional<QPointF> Fits(const QString& caption, const QFont& font, int flags, const QRect& box,
                            const QPaintDevice* device) {
  const qreal ratio = Ratio(device);
  const auto [left, right] = DeviceSpan(box.left(), box.left() + box.width(), ratio);
  const auto [top, bottom] = DeviceSpan(box.top(), box.top() + box.height(), ratio);
  const int period = Period(ratio);
  auto phase = [period](int pixel) { return (pixel % period + period) % period; };
  QRect ink = Ink(caption, font, flags, box.width(), device, QPoint(phase(left), 0));
  if (ink.isEmpty()) return QPointF();
  // Where the box's top goes on the device so that the ink starts at the
  // room's top: measured again where it goes, until it does.
  int textTop = top - ink.top();
  for (int tries = 0; period > 1 && tries < 3; ++tries) {
    ink = Ink(caption, font, flags, box.width(), device, QPoint(phase(left), phase(textTop)));
    if (ink.isEmpty() || textTop + ink.top() == top) break;
    textTop = top - ink.top();
  }
  if (ink.isEmpty()) return QPointF();
  if (ink.left() < 0 || left + ink.right() >= right || textTop + ink.top() < top ||
      textTop + ink.bottom() >= bottom)
    return std::nullopt;
  return QPointF(left / ratio - box.left(), textTop / ratio - box.top());
}

FittedLabel Fit(const QString& caption, const QFont& font, const QRect& box,
                const QPaintDevice* device, int least) {
  const int single = kBase | Qt::TextSingleLine;
  const int wrapped = kBase | Qt::TextWordWrap;
  if (caption.isEmpty()) return {font, single, {}};
  auto attempt = [&](const QFont& f, int flags) -> std::optional<FittedLabel> {
    if (std::optional<QPointF> at = Fits(caption, f, flags, box, device))
      return FittedLabel{f, flags, *at};
    return std::nullopt;
  };
  for (int flags : {single, wrapped})
    if (auto fit = attempt(font, flags)) return *fit;
  QFont f = font;
  least = std::max(1, least);
  for (int size = FontPixels(font, device) - 1; size >= least; --size) {
    f.setPixelSize(size);
    for (int flags : {single, wrapped})
      if (auto fit = attempt(f, flags)) return *fit;
  }
  // The least size: condensed as far as needed, on one line where the
  // room holds only one. Narrower letters are no lower: a caption too low
  // for the room is not condensed.
  f.setPixelSize(std::min(least, FontPixels(font, device)));
  const int flags = QFontMetricsF(f, const_cast<QPaintDevice*>(device)).height() * 2 <= box.height()
                        ? wrapped
                        : single;
  if (InkHeight(caption, f, f.pixelSize(), device) <= box.height()) {
    for (int stretch = 90; stretch >= kNarrowestStretch; stretch -= 10) {
      f.setStretch(stretch);
      if (auto fit = attempt(f, flags)) return *fit;
    }
  }
  // Still too large: smaller yet rather than beyond the room.
  for (int size = f.pixelSize() - 1; size >= 1; --size) {
    f.setPixelSize(size);
    if (auto fit = attempt(f, flags)) return *fit;
  }
  return {f, flags, {}};
}

}  // namespace

int FontPixels(const QFont& font, const QPaintDevice* device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  return static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
}

int LeastCaptionPixels(const TwipsScale& scale) {
  return static_cast<int>(std::lround(7.5 * scale.DpiY() / 72.0));
}

namespace {

// The least pad pixels that cover `devicePixels` whole on the device,
// wherever they start.
int PadPixelsHolding(int devicePixels, qreal ratio) {
  for (int pixels = 1;; ++pixels) {
    bool holds = true;
    for (int start = 0; start < 8 && holds; ++start) {
      const auto [first, end] = DeviceSpan(start, start + pixels, ratio);
      holds = end - first >= devicePixels;
    }
    if (holds) return pixels;
  }
}

}  // namespace

int InkHeight(const QString& caption, const QFont& font, int pixels, const QPaintDevice* device) {
  QFont f = font;
  f.setPixelSize(std::max(1, pixels));
  // Measured once per caption, font and screen, as the fits are.
  static QHash<QString, int> measured;
  const QString key = caption + QChar(0) + f.key() + '@' +
                      QString::number(device ? device->logicalDpiY() : 0) + '*' +
                      QString::number(Ratio(device));
  auto found = measured.constFind(key);
  if (found != measured.constEnd()) return *found;
  if (measured.size() >= 4096) measured.clear();
  const int height = PadPixelsHolding(
      Ink(caption, f, kBase | Qt::TextSingleLine, 1, device).height(), Ratio(device));
  measured.insert(key, height);
  return height;
}

FittedLabel FitLabel(const QString& caption, const QFont& font, const QRect& box,
                     const QPaintDevice* device, int leastPixels) {
  // Pads paint on every pointer event; each caption is fitted once per font,
  // room, least size and screen.
  static QHash<QString, FittedLabel> fitted;
  // On a scaled screen where the room starts decides which of the device's
  // pixels it covers whole.
  const int dpi = device ? device->logicalDpiY() : 0;
  const QString key = caption + QChar(0) + font.key() + QChar(0) + QString::number(box.width()) +
                      'x' + QString::number(box.height()) + '+' + QString::number(box.x()) + '+' +
                      QString::number(box.y()) + '@' + QString::number(dpi) + '*' +
                      QString::number(Ratio(device)) + '/' + QString::number(leastPixels);
  auto found = fitted.constFind(key);
  if (found != fitted.constEnd()) return *found;
  if (fitted.size() >= 4096) fitted.clear();
  FittedLabel fit = Fit(caption, font, box, device, leastPixels);
  fitted.insert(key, fit);
  return fit;
}

}  // namespace korvane::pelmora
