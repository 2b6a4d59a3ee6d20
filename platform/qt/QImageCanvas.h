// Canvas on a QPainter over a QImage: the off-screen image of one paint.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/UseOrderedCache.h"

namespace korvane {

QColor ToQColor(COLORREF colour);
COLORREF FromQColor(const QColor& colour);

// The QFont that stands for a Font: the face (GBK) as the family, the pixel
// size chosen so that the character cell is the requested height, the width
// as a stretch of the face's own average character width.
QFont ToQFont(const Font& font);

// The installed families that stand for a face name, best first: "Arial"
// and "Courier New" by their metric-compatible Liberation faces, then the
// face itself, then the CJK faces that carry the Chinese labels.
QStringList FontFamiliesFor(const QString& face);

// The pixels text drawn in the font touches, from its point (the top left
// of its first character cell); empty for text that draws nothing.
QRect TextInk(const QFont& font, const QString& text);

// Whether a GBK text is a single character (one byte below 0x80, or a
// two-byte character).
bool OneCharacter(const std::string& gbk);

// The smallest rectangle holding every pixel of `image` (32 bits a pixel)
// with any of `bits` set (0xFF000000: its alpha, 0xFF: its blue, ...);
// empty when there is none.
QRect NonZeroBounds(const QImage& image, QRgb bits);

// The font in which the text stays within its room: its advance and every
// pixel it draws less than `width` pixels right of its point, and its
// pixels less than `height` below it (a descender may reach below the
// font's character cell while the room holds it), off the room's first
// row (the glyphs are drawn lower where they reach up to it: Shaped::drop). Never
// wider than the face's own proportions (a stretch of at most
// kNaturalStretch, whatever width `font` asks for); that is `font` itself
// where the text fits, else the same family condensed (down to 60 % of its
// width), then smaller too. Kept per font, text and room, so a paint
// measures each label once.
inline constexpr int kNaturalStretch = 100;
QFont FittedQFont(const Font& font, const QString& text, int width, int height);

// The raster engine draws glyphs up to a size (QT_MAX_CACHED_GLYPH_SIZE, 64
// device pixels unless the environment sets it) from glyph images that it
// asks the font engine for, and larger ones by filling their outlines. The
// FreeType font engine makes glyph images only up to its own fixed 64 pixels
// and leaves larger glyphs to be filled as outlines: with the raster engine's
// size raised above 64, the glyphs in between are drawn by neither, and a
// text of that size comes out blank. KeepGlyphImagesWithinFontEngine, called
// before the first text is drawn, sets the size to 64 (a larger size from the
// environment is lowered, and stderr says so); GlyphImageLimit is the size in
// force: glyphs of at most that many pixels are drawn from glyph images.
constexpr int kFontEngineGlyphImageLimit = 64;
void KeepGlyphImagesWithinFontEngine();
int GlyphImageLimit();

// Texts laid out once per font: the glyphs of a GBK text in a Font, its
// advance, and the height and ascent of the font. A label drawn again, or
// measured and then drawn, is neither converted nor shaped again. The font is
// part of the key, so a text drawn in several sizes has one entry per size.
class ShapedTexts {
 public:
  struct Shaped {
    QStaticText glyphs;
    // The font the glyphs are laid out and drawn in, and whether it is
    // another than the one asked for (a label fitted to its room).
    QFont font;
    bool fitted = false;
    int width = 0;
    int height = 0;
    int ascent = 0;
    // Every pixel the glyphs touch, from the text's point (the top left of
    // its first character cell).
    QRect ink;
    // How far the glyphs are drawn below the text's point (a label whose
    // glyphs would touch the first row of its room, the top of its key).
    int drop = 0;
    // Whether the glyphs are drawn from glyph images (GlyphImageLimit).
    bool glyphImages = false;
    // For a single character in its own font, the room (from its point) it
    // was drawn in to find its ink, its ink at least kInkDrawingMargin
    // clear of its edges; else empty.
    QRect room;
  };
  // Valid until a later call drops it (the entries used least recently go
  // first). With `fitWidth` > 0 the text is laid out in the font that keeps
  // it within a room that wide and `fitHeight` high (FittedQFont).
  const Shaped& Get(const Font& font, const std::string& gbk, int fitWidth = 0,
                    int fitHeight = 0);
  // Whether the text laid out for that room keeps the size of `font` (it is
  // at most condensed, not made smaller).
  bool FitsAtItsSize(const Font& font, const std::string& gbk, int fitWidth, int fitHeight);
  size_t size() const { return shaped_.size(); }
  void Clear() {
    shaped_.clear();
    drawings_.clear();
  }

  // The drawing the ink of a single character was read from when Get laid
  // it out in its own font: the glyph in white over black at one device
  // pixel to the painters' pixel, in its Shaped::room, so that its coverage
  // can be read without drawing it again. Handed out once; only the last
  // few are kept.
  static constexpr int kInkDrawingMargin = 8;
  struct InkDrawing {
    QImage image;
  };
  bool TakeInkDrawing(const Font& font, const std::string& gbk, InkDrawing* drawing);
  void DropInkDrawings() { drawings_.clear(); }

  // The one set of the thread (the painting thread).
  static ShapedTexts& OfThisThread();

 private:
  // Past kLimit entries those used least recently are dropped: room for the
  // labels of every page and the texts of some hundreds of bars (about a
  // kilobyte each).
  static constexpr size_t kLimit = 4096;
  UseOrderedCache<Shaped> shaped_{kLimit};
  std::string key_;
  // The drawings of the characters laid out last (a bar's worth), oldest
  // first, by key.
  static constexpr size_t kDrawings = 32;
  std::vector<std::pair<std::string, InkDrawing>> drawings_;
  const std::string& KeyOf(const Font& font, const std::string& gbk, int fitWidth, int fitHeight);
};

class QImageCanvas : public Canvas {
 public:
  // The font used until a painter selects one: a plain face with a 16-pixel cell.
  static inline const Font kDefaultFont{"", 16, 0, 400};

  // Draws into image, which must outlive the canvas.
  explicit QImageCanvas(QImage& image);

  int Width() const override;
  int Height() const override;
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;
  void SetTextColor(COLORREF colour) override;
  void SetBkColor(COLORREF colour) override;
  void SetBkOpaque(bool opaque) override;
  void SelectFont(const Font& font) override;
  void TextOut(int x, int y, const std::string& gbk) override;
  void TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) override;
  bool FitsAtItsSize(const std::string& gbk, int width, int height) override;
  TextSize GetTextExtent(const std::string& gbk) override;

  QPainter& Painter() { return painter_; }
  const Font& SelectedFont() const { return font_; }

 private:
  void DrawText(int x, int y, const std::string& gbk, int fitWidth, int fitHeight);

  QImage& image_;
  QPainter painter_;
  QColor text_{Qt::black};
  QColor background_{Qt::white};
  bool opaque_ = true;
  Font font_;  // the font selected last
};

}  // namespace korvane
