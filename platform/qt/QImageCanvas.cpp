#include "platform/qt/QImageCanvas.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/Gbk.h"

namespace korvane {

namespace {

QString FromGbk(const std::string& gbk) {
  std::u16string text = Cp936ToUtf16(gbk);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The pixels the glyphs touch, from the text's point: drawn once into a
// spare image a little larger than the metrics' bounds, and read back.
// With `drawing`, the text is drawn white over black in a room with a wider
// margin, kept (and `room` set) where the ink lies clear of its edges.
QRect InkOf(const QStaticText& glyphs, const QFont& font, const QRect& bounds,
            ShapedTexts::InkDrawing* drawing = nullptr, QRect* room = nullptr) {
  const int margin = drawing != nullptr ? 2 * ShapedTexts::kInkDrawingMargin : 4;
  const QRect spare = bounds.adjusted(-margin, -margin, margin, margin);
  if (spare.isEmpty()) return {};
  // Black over transparent, the alpha the coverage; a character whose
  // drawing is kept is drawn white over black, as it is read for its mask
  // (over an opaque image the raster engine blends text as over the
  // window's).
  const bool opaque = drawing != nullptr;
  QImage image(spare.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? Qt::black : Qt::transparent);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(opaque ? Qt::white : Qt::black);
    painter.drawStaticText(-spare.x(), -spare.y(), glyphs);
  }
  const QRect ink = NonZeroBounds(image, opaque ? 0xFFu : 0xFF000000u);
  if (ink.isEmpty()) return {};
  const int left = ink.left(), right = ink.right(), top = ink.top(), bottom = ink.bottom();
  // Ink on the spare image's edge may go on beyond it: then the bounds with
  // a wide margin stand for it.
  if (left == 0 || top == 0 || right == image.width() - 1 || bottom == image.height() - 1)
    return spare.adjusted(-bounds.height(), -bounds.height(), bounds.height(), bounds.height());
  // The drawing is kept where the ink lies its margin clear of the edges.
  constexpr int clear = ShapedTexts::kInkDrawingMargin;
  if (drawing != nullptr && left >= clear && top >= clear && right < image.width() - clear &&
      bottom < image.height() - clear) {
    *drawing = {std::move(image)};
    *room = spare;
  }
  return QRect(QPoint(left, top), QPoint(right, bottom)).translated(spare.topLeft());
}

}  // namespace

QRect NonZeroBounds(const QImage& image, QRgb bits) {
  const int width = image.width(), height = image.height();
  // A row with none of the bits: its pixels or'd together, two at a time.
  const std::uint64_t pair = (std::uint64_t{bits} << 32) | bits;
  const auto bare = [&](const QRgb* line) {
    std::uint64_t any = 0;
    int x = 0;
    for (; x + 2 <= width; x += 2) {
      std::uint64_t two;
      std::memcpy(&two, line + x, sizeof two);
      any |= two;
    }
    if (x < width) any |= line[x];
    return (any & pair) == 0;
  };
  int top = 0, bottom = height - 1;
  const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
  while (top <= bottom && bare(row(top))) ++top;
  if (top > bottom) return {};
  while (bare(row(bottom))) --bottom;
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const QRgb* line = row(y);
    // The first and the last pixel of the row with any of the bits set,
    // looked for only outside the columns already known to hold some.
    int first = 0;
    while (first < left && (line[first] & bits) == 0) ++first;
    left = std::min(left, first);
    int last = width - 1;
    while (last > right && (line[last] & bits) == 0) --last;
    right = std::max(right, last);
  }
  if (right < left) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void KeepGlyphImagesWithinFontEngine() {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &ok);
  if (ok && value > 0 && value <= kFontEngineGlyphImageLimit) return;
  if (ok && value > kFontEngineGlyphImageLimit) {
    std::fprintf(stderr,
                 "QT_MAX_CACHED_GLYPH_SIZE=%d is above the glyph images the font engine makes, "
                 "which leaves larger texts blank: %d is used\n",
                 value, kFontEngineGlyphImageLimit);
  }
  qputenv("QT_MAX_CACHED_GLYPH_SIZE", QByteArray::number(kFontEngineGlyphImageLimit));
}

int GlyphImageLimit() {
  // Read once, as the raster engine reads it.
  static const int limit = [] {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &ok);
    return ok && value > 0 ? std::min(value, kFontEngineGlyphImageLimit)
                           : kFontEngineGlyphImageLimit;
  }();
  return limit;
}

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

QRect TextInk(const QFont& font, const QString& text) {
  if (text.isEmpty()) return {};
  QStaticText glyphs;
  glyphs.setTextFormat(Qt::PlainText);
  glyphs.setText(text);
  glyphs.prepare(QTransform(), font);
  const QFontMetrics metrics(font);
  return InkOf(glyphs, font, metrics.boundingRect(text).translated(0, metrics.ascent()));
}

namespace {

// How far a label's glyphs are drawn below its point: the first row of its
// room is the top of its key, where the line between two rows of keys runs,
// and glyphs that reach up to it (a Chinese character or a caret at a small
// size) sit as much lower as keeps them off it.
int DropOf(const QRect& ink) { return !ink.isEmpty() && ink.top() < 1 ? 1 - ink.top() : 0; }

// Whether a text with this advance and ink (from its point) stays within
// its room: advance and ink less than `width` right of the point, and the
// ink, dropped off the room's first row, less than `height` below it.
bool Within(int advance, const QRect& ink, int width, int height) {
  return advance <= width &&
         (ink.isEmpty() || (ink.right() < width && ink.bottom() + DropOf(ink) < height));
}

}  // namespace

QFont FittedQFont(const Font& font, const QString& text, int width, int height) {
  static std::map<std::tuple<std::string, int, int, int, QString, int, int>, QFont> fitted;
  auto key = std::make_tuple(font.face, font.height, font.width, font.weight, text, width, height);
  auto found = fitted.find(key);
  if (found != fitted.end()) return found->second;

  QFont q = ToQFont(font);
  // Glyphs from another family (a Chinese label in a Latin face) or heavy
  // strokes may reach beyond the font's cell and beyond the advance: the
  // ink decides.
  // A label keeps the proportions of its face. Its font is half a cell high
  // and a set part of a cell wide, which in a low, wide cell would draw
  // flat, broad glyphs: a width beyond the face's own counts as the face's.
  if (q.stretch() > kNaturalStretch) q.setStretch(kNaturalStretch);
  auto fits = [&](const QFont& f) {
    return Within(QFontMetrics(f).horizontalAdvance(text), TextInk(f, text), width, height);
  };
  auto fitsAcross = [&](const QFont& f) {
    const QRect ink = TextInk(f, text);
    return QFontMetrics(f).horizontalAdvance(text) <= width &&
           (ink.isEmpty() || ink.right() < width);
  };
  if (width > 0 && !fits(q)) {
    const int stretch = q.stretch() > 0 ? q.stretch() : 100;
    // Condensed first where it is too wide: as narrow as needed, but not
    // below 60 % of the width asked for, which keeps the letters readable.
    // The advance says how far at once; the ink decides. A text that only
    // reaches below its room keeps its width.
    if (!fitsAcross(q)) {
      const int floor = std::max(1, stretch * 60 / 100);
      const int natural = std::max(1, QFontMetrics(q).horizontalAdvance(text));
      int narrower = std::clamp(stretch * width / natural, floor, stretch);
      q.setStretch(narrower);
      while (narrower > floor && !fitsAcross(q)) {
        narrower = std::max(floor, narrower - std::max(1, narrower / 20));
        q.setStretch(narrower);
      }
    }
    // Then smaller, at that width.
    int size = q.pixelSize();
    while (size > 1 && !fits(q)) q.setPixelSize(--size);
  }
  fitted.emplace(key, q);
  return q;
}

const ShapedTexts::Shaped& ShapedTexts::Get(const Font& font, const std::string& gbk,
                                            int fitWidth, int fitHeight) {
  if (fitWidth > 0) {
    // A label that stays within its room is the text in its own font.
    const Shaped& natural = Get(font, gbk);
    if (natural.font.stretch() <= kNaturalStretch && DropOf(natural.ink) == 0 &&
        Within(natural.width, natural.ink, fitWidth, fitHeight))
      return natural;
  } else {
    fitHeight = 0;
  }
  KeyOf(font, gbk, fitWidth, fitHeight);
  if (const Shaped* kept = shaped_.Find(key_)) return *kept;

  const QString text = FromGbk(gbk);
  Shaped shaped;
  shaped.fitted = fitWidth > 0;
  shaped.font = shaped.fitted ? FittedQFont(font, text, fitWidth, fitHeight) : ToQFont(font);
  const QFontMetrics metrics(shaped.font);
  shaped.width = metrics.horizontalAdvance(text);
  shaped.height = metrics.height();
  shaped.ascent = metrics.ascent();
  shaped.glyphs.setTextFormat(Qt::PlainText);
  shaped.glyphs.setText(text);
  shaped.glyphs.prepare(QTransform(), shaped.font);
  // A single character in its own font is kept drawn a while: its coverage
  // is read from that drawing when it is first drawn from its mask.
  InkDrawing drawing;
  const bool keepDrawing = !shaped.fitted && OneCharacter(gbk);
  shaped.ink = InkOf(shaped.glyphs, shaped.font,
                     metrics.boundingRect(text).translated(0, shaped.ascent),
                     keepDrawing ? &drawing : nullptr, &shaped.room);
  if (shaped.fitted) {
    shaped.drop = DropOf(shaped.ink);
    shaped.ink.translate(0, shaped.drop);
  }
  shaped.glyphImages = shaped.font.pixelSize() > 0 && shaped.font.pixelSize() <= GlyphImageLimit();
  if (!drawing.image.isNull()) {
    if (drawings_.size() == kDrawings) drawings_.erase(drawings_.begin());
    drawings_.emplace_back(key_, std::move(drawing));
  }
  return shaped_.Keep(key_, std::move(shaped));
}

const std::string& ShapedTexts::KeyOf(const Font& font, const std::string& gbk, int fitWidth,
                                     int fitHeight) {
  key_.assign(gbk);
  key_ += '\0';
  key_ += font.face;
  for (int v : {font.height, font.width, font.weight, fitWidth, fitHeight})
    key_.append(reinterpret_cast<const char*>(&v), sizeof v);
  return key_;
}

bool ShapedTexts::TakeInkDrawing(const Font& font, const std::string& gbk, InkDrawing* drawing) {
  const std::string& key = KeyOf(font, gbk, 0, 0);
  for (auto kept = drawings_.begin(); kept != drawings_.end(); ++kept) {
    if (kept->first != key) continue;
    *drawing = std::move(kept->second);
    drawings_.erase(kept);
    return true;
  }
  return false;
}

bool OneCharacter(const std::string& gbk) {
  return (gbk.size() == 1 && static_cast<unsigned char>(gbk[0]) < 0x80) ||
         (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81);
}

bool ShapedTexts::FitsAtItsSize(const Font& font, const std::string& gbk, int fitWidth,
                                int fitHeight) {
  if (gbk.empty()) return true;
  return Get(font, gbk, std::max(1, fitWidth), fitHeight).font.pixelSize() >=
         ToQFont(font).pixelSize();
}

ShapedTexts& ShapedTexts::OfThisThread() {
  thread_local ShapedTexts texts;
  return texts;
}

QImageCanvas::QImageCanvas(QImage& image) : image_(image), painter_(&image), font_(kDefaultFont) {
  painter_.setFont(ToQFont(font_));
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
  if (font == font_) return;
  font_ = font;
  painter_.setFont(ToQFont(font));
}

void QImageCanvas::TextOut(int x, int y, const std::string& gbk) { DrawText(x, y, gbk, 0, 0); }

void QImageCanvas::TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) {
  DrawText(x, y, gbk, std::max(1, right - x), bottom - y);
}

bool QImageCanvas::FitsAtItsSize(const std::string& gbk, int width, int height) {
  return ShapedTexts::OfThisThread().FitsAtItsSize(font_, gbk, width, height);
}

void QImageCanvas::DrawText(int x, int y, const std::string& gbk, int fitWidth, int fitHeight) {
  if (gbk.empty()) return;
  const ShapedTexts::Shaped& shaped =
      ShapedTexts::OfThisThread().Get(font_, gbk, fitWidth, fitHeight);
  if (opaque_) painter_.fillRect(x, y, shaped.width, shaped.height, background_);
  painter_.setPen(text_);
  // Static text is drawn in the painter's font, laid out anew when that is
  // another than it was prepared in: a fitted label needs its own font.
  if (shaped.fitted) painter_.setFont(shaped.font);
  painter_.drawStaticText(x, y + shaped.drop, shaped.glyphs);
  if (shaped.fitted) painter_.setFont(ToQFont(font_));
}

TextSize QImageCanvas::GetTextExtent(const std::string& gbk) {
  const ShapedTexts::Shaped& shaped = ShapedTexts::OfThisThread().Get(font_, gbk);
  return {shaped.width, shaped.height};
}

}  // namespace korvane
