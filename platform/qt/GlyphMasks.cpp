#include "platform/qt/GlyphMasks.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/qt/Pixels.h"

namespace korvane {

namespace {

// The room a character is drawn in to read its coverage at `ratio` device
// pixels to the painters' pixel, in the painters' pixels from its point: at
// one, the room its ink was found in when it was laid out, else its ink and
// a margin. Its pixels depend on the place it is drawn at (past the glyph
// image size its outline is scaled and then rounded where it lands, and cut
// near the image's edges), so a character's coverage is always read from a
// drawing in the same room.
QRect RoomOf(const ShapedTexts::Shaped& shaped, int ratio) {
  if (ratio == 1 && !shaped.room.isEmpty()) return shaped.room;
  constexpr int m = ShapedTexts::kInkDrawingMargin;
  return shaped.ink.adjusted(-m, -m, m, m);
}

// The character drawn in `colour` over `base` in its room, as a canvas
// draws it, at `ratio` device pixels to the painters' pixel.
QImage DrawnInRoom(const ShapedTexts::Shaped& shaped, int ratio, const QColor& colour,
                   const QColor& base) {
  const QRect room = RoomOf(shaped, ratio);
  QImage image(room.width() * ratio, room.height() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(base);
  QPainter painter(&image);
  painter.setFont(shaped.font);
  painter.setPen(colour);
  painter.drawStaticText(-room.x(), -room.y(), shaped.glyphs);
  return image;
}

// The two ways the raster engine blends a solid colour by a coverage over
// an opaque pixel, channel by channel, rounded as it rounds: the colour and
// the pixel each scaled and then added, or scaled and added at once.
int ScaledAndAdded(int colour, int pixel, int coverage) {
  const auto scale = [](int x, int a) {
    const int t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
  };
  return scale(colour, coverage) + scale(pixel, 255 - coverage);
}

int Interpolated(int colour, int pixel, int coverage) {
  const int t = colour * coverage + pixel * (255 - coverage);
  return (t + (t >> 8) + 0x80) >> 8;
}

std::vector<QRgb> Table(QRgb colour, QRgb base, int (*blend)(int, int, int)) {
  std::vector<QRgb> table(256);
  for (int c = 0; c < 256; ++c) {
    table[static_cast<size_t>(c)] =
        qRgb(blend(qRed(colour), qRed(base), c), blend(qGreen(colour), qGreen(base), c),
             blend(qBlue(colour), qBlue(base), c));
  }
  table[0] = base | 0xFF000000u;
  table[255] = colour | 0xFF000000u;
  return table;
}

// A row of a mask is written as crossings of the glyph's strokes, each
// four counts (a byte each) and the coverage of its partly covered pixels:
// bare pixels passed over, partly covered ones (coverage following), wholly
// inked ones and partly covered ones again (coverage following), the usual
// way a row crosses a stroke. A stretch of fewer than kShortestRun bare or
// inked pixels between others is written as partly covered (blending a
// pixel costs less than a crossing), and a row's last bare pixels not at all.
constexpr int kShortestRun = 4;
constexpr int kMostInCount = 255;

enum PixelKind : unsigned char { kBare, kInked, kPartial };

PixelKind KindOf(unsigned char coverage) {
  return coverage == 0 ? kBare : coverage == 255 ? kInked : kPartial;
}

// A stretch of a row's pixels of one kind.
struct Stretch {
  PixelKind kind;
  int length;
};

// One row of coverage as crossings, appended to `runs`; `stretches` is
// room for the row's stretches.
void AppendRow(const unsigned char* coverage, int width, std::vector<Stretch>& stretches,
               std::vector<unsigned char>& runs) {
  int end = width;
  while (end > 0 && coverage[end - 1] == 0) --end;
  if (end == 0) return;
  // The row as stretches of one kind, short bare or inked ones between
  // others joined to the partly covered ones beside them.
  stretches.clear();
  for (int x = 0; x < end;) {
    const PixelKind kind = KindOf(coverage[x]);
    int stop = x + 1;
    if (kind == kBare) {
      while (stop < end && coverage[stop] == 0) ++stop;
    } else if (kind == kInked) {
      while (stop < end && coverage[stop] == 255) ++stop;
    } else {
      while (stop < end && coverage[stop] != 0 && coverage[stop] != 255) ++stop;
    }
    const bool shortRun = kind != kPartial && stop - x < kShortestRun && !(kind == kBare && x == 0);
    const PixelKind as = shortRun ? kPartial : kind;
    if (!stretches.empty() && stretches.back().kind == as) {
      stretches.back().length += stop - x;
    } else {
      stretches.push_back({as, stop - x});
    }
    x = stop;
  }
  // A crossing takes at least one pixel, and at most four counts and a
  // coverage for each pixel it takes.
  const size_t start = runs.size();
  runs.resize(start + 5 * static_cast<size_t>(end));
  unsigned char* out = runs.data() + start;
  // Crossings of at most kMostInCount pixels a count: bare, partly covered,
  // inked, partly covered again (after inked pixels only).
  size_t next = 0;
  int left = stretches.empty() ? 0 : stretches[0].length;  // of the stretch `next`
  const auto take = [&](PixelKind kind) {
    if (next >= stretches.size() || stretches[next].kind != kind) return 0;
    const int n = std::min(left, kMostInCount);
    left -= n;
    if (left == 0 && ++next < stretches.size()) left = stretches[next].length;
    return n;
  };
  for (int x = 0; x < end;) {
    const int bare = take(kBare);
    const int partly = take(kPartial);
    const int inked = take(kInked);
    const int right = inked > 0 ? take(kPartial) : 0;
    *out++ = static_cast<unsigned char>(bare);
    *out++ = static_cast<unsigned char>(partly);
    std::memcpy(out, coverage + x + bare, static_cast<size_t>(partly));
    out += partly;
    *out++ = static_cast<unsigned char>(inked);
    *out++ = static_cast<unsigned char>(right);
    const int from = x + bare + partly + inked;
    std::memcpy(out, coverage + from, static_cast<size_t>(right));
    out += right;
    x = from + right;
  }
  runs.resize(static_cast<size_t>(out - runs.data()));
}

// Blends the coverage of `count` pixels through `table`.
inline void BlendPixels(QRgb* line, const unsigned char* coverage, int count, const QRgb* table) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    line[k] = table[coverage[k]];
    line[k + 1] = table[coverage[k + 1]];
    line[k + 2] = table[coverage[k + 2]];
    line[k + 3] = table[coverage[k + 3]];
  }
  for (; k < count; ++k) line[k] = table[coverage[k]];
}

// Blends `mask` into `image` through `table`, its point at `point`, only
// within `clip` (device pixels, within the image).
void BlendInto(QImage& image, QPoint point, const GlyphMasks::Mask& mask, const QRgb* table,
               const QRect& clip) {
  const int width = mask.ink.width();
  const QRgb ink = table[255];
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int x0 = point.x() + mask.ink.x();
  const int from = std::max(0, clip.left() - x0), to = std::min(width, clip.right() + 1 - x0);
  if (from >= to) return;
  const int y0 = point.y() + mask.ink.y();
  const int firstRow = std::max(0, clip.top() - y0);
  const int endRow = std::min(mask.ink.height(), clip.bottom() + 1 - y0);
  const unsigned char* const runs = mask.runs.data();
  for (int row = firstRow; row < endRow; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(bits + (y0 + row) * stride) + x0;
    const unsigned char* run = runs + mask.rows[static_cast<size_t>(row)];
    const unsigned char* const stop = runs + mask.rows[static_cast<size_t>(row) + 1];
    if (from == 0 && to == width) {
      // The whole row lies within the clip.
      while (run < stop) {
        line += run[0];
        int n = run[1];
        run += 2;
        BlendPixels(line, run, n, table);
        line += n;
        run += n;
        n = run[0];
        FillLine(line, n, ink);
        line += n;
        n = run[1];
        run += 2;
        BlendPixels(line, run, n, table);
        line += n;
        run += n;
      }
      continue;
    }
    // Cut to the clip: each stretch only where it lies within it.
    const auto blend = [&](int x, const unsigned char* coverage, int n) {
      const int start = std::max(x, from), end = std::min(x + n, to);
      if (start < end) BlendPixels(line + start, coverage + (start - x), end - start, table);
    };
    for (int x = 0; run < stop && x < to;) {
      x += run[0];
      int n = run[1];
      run += 2;
      blend(x, run, n);
      x += n;
      run += n;
      n = run[0];
      const int start = std::max(x, from), end = std::min(x + n, to);
      if (start < end) FillLine(line + start, end - start, ink);
      x += n;
      n = run[1];
      run += 2;
      blend(x, run, n);
      x += n;
      run += n;
    }
  }
}

}  // namespace

bool GlyphMasks::Masked(const std::string& gbk, const ShapedTexts::Shaped& shaped, qreal ratio) {
  return OneCharacter(gbk) && !shaped.fitted && ratio >= 1 && ratio == qRound(ratio);
}

const std::string& GlyphMasks::KeyOf(const Font& font, const std::string& gbk, int ratio) {
  key_.assign(gbk);
  key_ += '\0';
  key_ += font.face;
  for (int v : {font.height, font.width, font.weight, ratio})
    key_.append(reinterpret_cast<const char*>(&v), sizeof v);
  return key_;
}

GlyphMasks::Mask GlyphMasks::Make(const ShapedTexts::Shaped& shaped, int ratio) {
  Mask mask;
  if (shaped.ink.isEmpty()) return mask;
  // White over black: each channel reads the coverage itself.
  const QImage image = DrawnInRoom(shaped, ratio, Qt::white, Qt::black);
  const QRect inked = NonZeroBounds(image, 0xFFu);
  if (inked.isEmpty()) return mask;
  const QRect room = RoomOf(shaped, ratio);
  mask.ink = inked.translated(room.topLeft() * ratio);
  ReadCoverage(image, inked.topLeft(), &mask);
  return mask;
}

GlyphMasks::Mask GlyphMasks::FromInkDrawing(const ShapedTexts::Shaped& shaped,
                                            const ShapedTexts::InkDrawing& drawing) {
  // The drawing is white over black at one device pixel to the painters'
  // pixel: each channel is the coverage, and the ink its bounds.
  Mask mask;
  if (shaped.ink.isEmpty()) return mask;
  mask.ink = shaped.ink;
  ReadCoverage(drawing.image, shaped.ink.topLeft() - shaped.room.topLeft(), &mask);
  return mask;
}

void GlyphMasks::ReadCoverage(const QImage& image, QPoint from, Mask* mask) {
  const int width = mask->ink.width(), height = mask->ink.height();
  std::vector<unsigned char> coverage(static_cast<size_t>(width));
  std::vector<Stretch> stretches;
  mask->rows.reserve(static_cast<size_t>(height) + 1);
  // About two bytes for every pixel of the ink, before they are counted.
  mask->runs.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) / 2);
  for (int y = from.y(); y < from.y() + height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + from.x();
    for (int x = 0; x < width; ++x)
      coverage[static_cast<size_t>(x)] = static_cast<unsigned char>(qBlue(line[x]));
    mask->rows.push_back(static_cast<std::uint32_t>(mask->runs.size()));
    AppendRow(coverage.data(), width, stretches, mask->runs);
  }
  mask->rows.push_back(static_cast<std::uint32_t>(mask->runs.size()));
  mask->runs.shrink_to_fit();
}

int GlyphMasks::FontId(const Font& font, int ratio) {
  const auto key = std::make_tuple(font.face, font.height, font.width, font.weight, ratio);
  const auto found = std::find(fonts_.begin(), fonts_.end(), key);
  if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
  fonts_.push_back(key);
  return static_cast<int>(fonts_.size()) - 1;
}

const QRgb* GlyphMasks::Blend(const Font& font, int ratio, COLORREF colour, COLORREF base) {
  const auto key = std::make_tuple(font.face, font.height, font.width, font.weight, ratio, colour, base);
  auto found = blends_.find(key);
  if (found != blends_.end()) return found->second.empty() ? nullptr : found->second.data();

  const QColor text = ToQColor(colour), under = ToQColor(base);
  std::vector<QRgb> chosen;
  for (auto blend : {&ScaledAndAdded, &Interpolated}) {
    std::vector<QRgb> table = Table(text.rgb(), under.rgb(), blend);
    // A Chinese character and a Latin one, with edges of every slope: the
    // table must give each of their pixels as the raster engine draws it.
    bool same = true;
    for (const char* sample : {"\xD6\xD0", "W"}) {
      const ShapedTexts::Shaped& shaped = ShapedTexts::OfThisThread().Get(font, sample);
      const QImage drawn = DrawnInRoom(shaped, ratio, text, under);
      const Mask mask = Make(shaped, ratio);
      QImage blended(drawn.size(), QImage::Format_RGB32);
      blended.fill(under);
      const QRect room = RoomOf(shaped, ratio);
      BlendInto(blended, QPoint(-room.x() * ratio, -room.y() * ratio), mask, table.data(),
                blended.rect());
      same = same && blended == drawn;
    }
    if (same) {
      chosen = std::move(table);
      break;
    }
  }
  std::vector<QRgb>& kept = blends_.emplace(key, std::move(chosen)).first->second;
  return kept.empty() ? nullptr : kept.data();
}

bool GlyphMasks::Draw(QImage& image, QPoint point, const Font& font, const std::string& gbk,
                      COLORREF colour, COLORREF base, const QRect& clip) {
  const qreal ratio = image.devicePixelRatio();
  const ShapedTexts::Shaped& shaped = ShapedTexts::OfThisThread().Get(font, gbk);
  if (!Masked(gbk, shaped, ratio)) return false;
  const int whole = qRound(ratio);
  const Mask* mask = Kept(font, gbk, shaped, whole);
  if (mask == nullptr) return false;
  const QRgb* table = Blend(font, whole, colour, base);
  if (table == nullptr) return false;
  BlendInto(image, point, *mask, table, clip.isNull() ? image.rect() : clip & image.rect());
  return true;
}

bool GlyphMasks::Ready(const Font& font, const std::string& gbk, qreal ratio) {
  const ShapedTexts::Shaped& shaped = ShapedTexts::OfThisThread().Get(font, gbk);
  if (!Masked(gbk, shaped, ratio)) return false;
  // Readied in another font (the bar's after a Zoom step), the masks of the
  // others make room: those drawn still are made again when drawn.
  const int id = FontId(font, qRound(ratio));
  if (id != readied_) {
    masks_.DropIf([id](const Mask& mask) { return mask.font != id; });
    readied_ = id;
  }
  return Kept(font, gbk, shaped, qRound(ratio)) != nullptr;
}

const GlyphMasks::Mask* GlyphMasks::Kept(const Font& font, const std::string& gbk,
                                         const ShapedTexts::Shaped& shaped, int ratio) {
  if (const Mask* kept = masks_.Find(KeyOf(font, gbk, ratio))) return kept;
  // At their budget the masks drawn least recently make room: a mask made
  // again is the same, so a character's pixels do not change with what was
  // kept before. (One larger than the whole budget is not made.)
  // At one device pixel to the painters' pixel the character was drawn
  // once already, in its room, to find its ink when it was laid out.
  ShapedTexts::InkDrawing drawing;
  Mask mask = ratio == 1 && ShapedTexts::OfThisThread().TakeInkDrawing(font, gbk, &drawing)
                  ? FromInkDrawing(shaped, drawing)
                  : Make(shaped, ratio);
  mask.font = FontId(font, ratio);
  const std::string& key = KeyOf(font, gbk, ratio);
  const size_t bytes =
      mask.runs.size() + mask.rows.size() * sizeof(std::uint32_t) + sizeof(Mask) + key.size();
  if (bytes > masks_.budget()) return nullptr;
  return &masks_.Keep(key, std::move(mask), bytes);
}

}  // namespace korvane
