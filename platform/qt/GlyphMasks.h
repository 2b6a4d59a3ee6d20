// The coverage of single characters as the raster engine draws them: a
// character is drawn once in white over black and read back, and an image of
// it in any colours is then made by blending those colours by that coverage,
// without drawing its glyph again (past the glyph image size the raster
// engine fills a glyph's outline anew each time it is drawn). The blend is
// checked once per font, ratio and pair of colours against the raster
// engine's own drawing of a sample; where it would differ by a single level
// anywhere the caller draws the glyph as before.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/QImageCanvas.h"
#include "platform/qt/UseOrderedCache.h"

namespace korvane {

class GlyphMasks {
 public:
  // Room for the characters of some hundreds of bars at the bar's font of
  // a 3840x2160 screen (some 3.7 kB a character there, 1.8 kB at 1920x1080).
  static constexpr size_t kMaskBytes = size_t{4} << 20;
  // Up to `bytes` of coverage (kMaskBytes unless a test asks for less).
  explicit GlyphMasks(size_t bytes = kMaskBytes) : masks_(bytes) {}

  // The coverage of one character in device pixels, `ink` from the
  // character's point: each row as the crossings of the glyph's strokes
  // (bare pixels passed over, partly covered ones with their coverage,
  // wholly inked ones, partly covered ones again; GlyphMasks.cpp has the
  // exact format), where `rows` says each row starts (and, last, where the
  // last ends).
  struct Mask {
    QRect ink;
    std::vector<unsigned char> runs;
    std::vector<std::uint32_t> rows;
    int font = -1;  // the font's place in fonts_
  };

  // Whether `gbk`, laid out as `shaped`, is drawn from a mask at `ratio`
  // device pixels to the painters' pixel: one character in its own font
  // (not a label fitted narrower), at a whole number of device pixels to
  // the painters' pixel (at a fraction a glyph's edges fall between device
  // pixels as its place falls).
  static bool Masked(const std::string& gbk, const ShapedTexts::Shaped& shaped, qreal ratio);

  // Draws `gbk` in `font` and `colour` into `image`, its point at `point`
  // (device pixels), over pixels that are all `base` where its glyph
  // reaches, only within `clip` (device pixels; null: the whole image).
  // False, with nothing drawn, when it is not Masked, when its mask alone
  // would be larger than the budget, or when the blend does not give the
  // raster engine's pixels for these colours.
  bool Draw(QImage& image, QPoint point, const Font& font, const std::string& gbk,
            COLORREF colour, COLORREF base, const QRect& clip = QRect());
  // Makes the mask of `gbk` in `font` ahead of need; false when it is not
  // Masked. The first character readied in another font drops the masks of
  // the others.
  bool Ready(const Font& font, const std::string& gbk, qreal ratio);
  // Checks ahead of need the blend of `font`'s characters in `colour` over
  // `base` (the raster engine's drawing of two samples); false when the
  // characters are drawn as their glyphs in those colours.
  bool ReadyColours(const Font& font, qreal ratio, COLORREF colour, COLORREF base) {
    return Blend(font, qRound(ratio), colour, base) != nullptr;
  }

  // Whether the mask of `gbk` in `font` at `ratio` is kept (without
  // marking it drawn).
  bool Has(const Font& font, const std::string& gbk, qreal ratio) {
    return masks_.Contains(KeyOf(font, gbk, qRound(ratio)));
  }
  size_t Bytes() const { return masks_.spent(); }
  size_t size() const { return masks_.size(); }

 private:
  // The key of a character's mask.
  const std::string& KeyOf(const Font& font, const std::string& gbk, int ratio);
  // The mask of a Masked character, made when missing and within the
  // budget; nullptr past it.
  const Mask* Kept(const Font& font, const std::string& gbk, const ShapedTexts::Shaped& shaped,
                   int ratio);
  // The mask of a character as the raster engine draws it.
  static Mask Make(const ShapedTexts::Shaped& shaped, int ratio);
  // The same, read from the drawing its ink was found in.
  static Mask FromInkDrawing(const ShapedTexts::Shaped& shaped,
                             const ShapedTexts::InkDrawing& drawing);
  // The coverage of mask->ink's size from `image` (white drawn over black),
  // starting at `from`, as rows of runs.
  static void ReadCoverage(const QImage& image, QPoint from, Mask* mask);
  // The place of a font at a ratio in fonts_, added when new.
  int FontId(const Font& font, int ratio);
  // The pixels of each coverage for these colours, the blend checked once;
  // nullptr when no blend gives the raster engine's pixels.
  const QRgb* Blend(const Font& font, int ratio, COLORREF colour, COLORREF base);

  // Up to its budget of coverage; past it the masks drawn least recently
  // are dropped.
  UseOrderedCache<Mask> masks_;
  std::map<std::tuple<std::string, int, int, int, int, COLORREF, COLORREF>, std::vector<QRgb>>
      blends_;
  std::string key_;
  std::vector<std::tuple<std::string, int, int, int, int>> fonts_;
  int readied_ = -1;  // the font readied last
};

}  // namespace korvane
