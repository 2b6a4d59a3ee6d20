#include "platform/qt/QImageCanvas.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/Gbk.h"

namespace korvane {

namespace {

QString FromGbk(const std::string& gbk) {
  std::u16string text = Cp936ToUtf16(gbk);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The font used until a painter selects one: a plain face with a 16-pixel cell.
const Font kDefaultFont{"", 16, 0, 400};

}  // namespace

QColor ToQColor(COLORREF colour) {
  return QColor(static_cast<int>(GetRValue(colour)), static_cast<int>(GetGValue(colour)),
                static_cast<int>(GetBValue(colour)));
}

COLORREF FromQColor(const QColor& colour) {
  return RGB(static_cast<unsigned>(colour.red()), static_cast<unsigned>(colour.green()),
             static_cast<unsigned>(colour.blue()));
}

QStringList FontFamiliesFor(const QString& face) {
  QStringList families;
  if (face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo");
  } else if (face.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("Liberation Mono") << QStringLiteral("Cousine");
  }
  if (!face.isEmpty()) families << face;
  families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC");
  return families;
}

QFont ToQFont(const Font& font) {
  // Resolving a font measures it a few times; paints ask for the same few
  // fonts again and again, so the answers are kept.
  static std::map<std::tuple<std::string, int, int, int>, QFont> resolved;
  auto key = std::make_tuple(font.face, font.height, font.width, font.weight);
  auto found = resolved.find(key);
  if (found != resolved.end()) return found->second;

  QFont q;
  if (!font.face.empty()) q.setFamilies(FontFamiliesFor(FromGbk(font.face)));
  int weight = font.weight <= 0 ? 400 : font.weight;
  q.setWeight(static_cast<QFont::Weight>(weight < 100 ? 100 : (weight > 900 ? 900 : weight)));
  int height = font.height == 0 ? 16 : std::abs(font.height);
  if (height > 4000) height = 4000;
  q.setPixelSize(height);
  if (font.height > 0) {
    // A positive height is the whole character cell: shrink the characters
    // until the cell fits.
    while (height > 1 && QFontMetrics(q).height() > font.height) q.setPixelSize(--height);
  }
  if (font.width > 0) {
    int natural = QFontMetrics(q).averageCharWidth();
    if (natural > 0) {
      int stretch = font.width * 100 / natural;
      q.setStretch(stretch < 1 ? 1 : (stretch > 4000 ? 4000 : stretch));
    }
  }
  resolved.emplace(key, q);
  return q;
}

QFont FittedQFont(const Font& font, const QString& text, int width) {
  static std::map<std::tuple<std::string, int, int, int, QString, int>, QFont> fitted;
  auto key = std::make_tuple(font.face, font.height, font.width, font.weight, text, width);
  auto found = fitted.find(key);
  if (found != fitted.end()) return found->second;

  QFont q = ToQFont(font);
  int natural = QFontMetrics(q).horizontalAdvance(text);
  if (natural > width && width > 0 && natural > 0) {
    const int stretch = q.stretch() > 0 ? q.stretch() : 100;
    // Condensed first: as narrow as needed, but not below 60 % of the width
    // asked for, which keeps the letters readable.
    const int floor = std::max(1, stretch * 60 / 100);
    int narrower = std::max(floor, stretch * width / natural);
    q.setStretch(narrower);
    while (narrower > floor && QFontMetrics(q).horizontalAdvance(text) > width)
      q.setStretch(--narrower);
    // Then smaller, at that width.
    int size = q.pixelSize();
    while (size > 1 && QFontMetrics(q).horizontalAdvance(text) > width) q.setPixelSize(--size);
  }
  fitted.emplace(key, q);
  return q;
}

QImageCanvas::QImageCanvas(QImage& image) : image_(image), painter_(&image), font_(kDefaultFont) {
  painter_.setFont(ToQFont(kDefaultFont));
}

int QImageCanvas::Width() const { return image_.width(); }
int QImageCanvas::Height() const { return image_.height(); }

void QImageCanvas::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  if (cx <= 0 || cy <= 0) return;
  painter_.fillRect(x, y, cx, cy, ToQColor(colour));
}

void QImageCanvas::SetTextColor(COLORREF colour) { text_ = ToQColor(colour); }
void QImageCanvas::SetBkColor(COLORREF colour) { background_ = ToQColor(colour); }
void QImageCanvas::SetBkOpaque(bool opaque) { opaque_ = opaque; }
void QImageCanvas::SelectFont(const Font& font) {
  font_ = font;
  painter_.setFont(ToQFont(font));
}

void QImageCanvas::TextOut(int x, int y, const std::string& gbk) {
  if (gbk.empty()) return;
  QString text = FromGbk(gbk);
  QFontMetrics metrics(painter_.font());
  if (opaque_)
    painter_.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), background_);
  painter_.setPen(text_);
  painter_.drawText(x, y + metrics.ascent(), text);
}

void QImageCanvas::TextOutFit(int x, int y, const std::string& gbk, int right) {
  if (gbk.empty()) return;
  const QFont selected = painter_.font();
  painter_.setFont(FittedQFont(font_, FromGbk(gbk), right - x));
  TextOut(x, y, gbk);
  painter_.setFont(selected);
}

TextSize QImageCanvas::GetTextExtent(const std::string& gbk) {
  QFontMetrics metrics(painter_.font());
  return {metrics.horizontalAdvance(FromGbk(gbk)), metrics.height()};
}

}  // namespace korvane
