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
  static constexpr size_t kMaskBytes = size_t{64} << 20;
  // Up to `bytes` of coverage (kMaskBytes unless a test asks for less).
  explicit GlyphMasks(size_t bytes = kMaskBytes) : masks_(bytes) {}

  // The coverage of one character in device pixels, `ink` from the
  // character's point: each row as runs of bare pixels, wholly inked ones
  // and the coverage of the others (most of a glyph's box is one of the
  // first two), where `rows` says each row starts (and, last, where the
  // last ends).
  struct Mask {
    QRect ink;
    std::vector<unsigned char> runs;
    std::vector<std::uint32_t> rows;
    int font = -1;  // the font's place in fonts_
  };

  // Whether `gbk`, laid out as `shaped`, is drawn from a mask at `ratio`
  // device pixels to the painters' pixel: one character in its own font
  // (not a label fitted narrower), on an unscaled screen (on a scaled one
  // the images of the same glyph drawn at other times were seen to differ
  // by a level, so there it is drawn as before).
  static bool Masked(const std::string& gbk, const ShapedTexts::Shaped& shaped, qreal ratio);

  // Draws `gbk` in `font` and `colour` into `image`, its point at `point`
  // (device pixels), over pixels that are all `base` where its glyph
  // reaches. False, with nothing drawn, when it is not Masked, when the
  // masks are at their budget without it, or when the blend does not give
  // the raster engine's pixels for these colours.
  bool Draw(QImage& image, QPoint point, const Font& font, const std::string& gbk,
            COLORREF colour, COLORREF base);
  // Makes the mask of `gbk` in `font` ahead of need; false when it is not
  // Masked or the masks are at their budget (those made first stay). The
  // first character readied in another font drops the masks of the others.
  bool Ready(const Font& font, const std::string& gbk, qreal ratio);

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
  // The place of a font at a ratio in fonts_, added when new.
  int FontId(const Font& font, int ratio);
  // The pixels of each coverage for these colours, the blend checked once;
  // nullptr when no blend gives the raster engine's pixels.
  const QRgb* Blend(const Font& font, int ratio, COLORREF colour, COLORREF base);

  // Up to kMaskBytes of coverage: room for every character readied ahead
  // (GlyphWarming) at the bar's font on screens up to 3840x2160 (some
  // 26 MB there); past it the masks made first stay.
  UseOrderedCache<Mask> masks_;
  std::map<std::tuple<std::string, int, int, int, int, COLORREF, COLORREF>, std::vector<QRgb>>
      blends_;
  std::string key_;
  std::vector<std::tuple<std::string, int, int, int, int>> fonts_;
  int readied_ = -1;  // the font readied last
};

}  // namespace korvane
