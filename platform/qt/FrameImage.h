// The off-screen image of the main window's client area, kept from paint to
// paint. A paint first records what the painters draw; when that is what
// the image already shows, nothing is drawn, else the image is drawn anew
// from the record, only where it changes. The record tells which part of
// the image that is (Record), so that a window copies no more than that.
// Texts are laid out once per font (ShapedTexts). A single character (a
// bar's) over one solid colour, or opaque over its own cell, is blended from
// its coverage (GlyphMasks); another text whose glyphs come from glyph
// images is kept as a small image of its cells and copied in, which draws
// the same pixels as drawing its glyphs there; a key's label keeps the
// pixels it left where it was drawn. A step that a later fill covers is not
// drawn. Each of these keeps what was drawn lately, within a bound in bytes.
// The image is one of its own, or the pixels of a window's backing store
// that the window keeps from paint to paint (DrawOn): then the window keeps
// the client area's pixels once.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/Covers.h"
#include "platform/qt/GlyphMasks.h"
#include "platform/qt/StepMatcher.h"
#include "platform/qt/UseOrderedCache.h"

namespace korvane {

class QImageCanvas;

class FrameImage {
 public:
  using Painter = std::function<void(Canvas&)>;

  // `maskBytes`: the budget of the coverage of single characters.
  explicit FrameImage(size_t maskBytes = GlyphMasks::kMaskBytes) : masks_(maskBytes) {}

  // The image of a client area width x height as paint draws it, at
  // `ratio` device pixels to the painters' pixel (a scaled screen).
  const QImage& Paint(int width, int height, const Painter& paint, qreal ratio = 1);
  // Records what paint draws, without drawing it: the part of the image (in
  // the painters' pixels) that drawing it would change, empty when the image
  // shows it already, the whole image when it shows nothing yet or another
  // size.
  QRegion Record(int width, int height, const Painter& paint, qreal ratio = 1);
  // Brings the image up to the last record.
  const QImage& Draw();
  // The image is `canvas` from now on, pixels its owner keeps from drawing
  // to drawing (the client area in a window's backing store), in place of
  // an image of its own, which is dropped; nullptr: an image of its own
  // again. The canvas holds what the last drawing left there; another one
  // than the last (other pixels, size, layout or ratio) is drawn whole by
  // the next drawing. Called before Record, whose answer then counts it.
  // Its pixels are 32-bit RGB or premultiplied ARGB (IsCanvas); it may be
  // smaller than the record's size (a window's client area at a fractional
  // ratio), the record is drawn cut to it.
  void DrawOn(QImage* canvas);
  // Whether `image` can be drawn on as a canvas.
  static bool IsCanvas(const QImage& image);
  // The next paint draws everything anew.
  void Forget();
  // The image no longer shows `region` (in the painters' pixels): another
  // painter drew over it. The next record counts it changed, and its
  // drawing draws it again.
  void Lose(const QRegion& region);
  // The image, or the canvas the last drawing went on.
  const QImage& Image() const { return image_; }
  // How many paints drew the image (the others found it as it was).
  long Drawn() const { return drawn_; }
  // Makes ahead of need the coverage of `gbk` in `font` and checks the
  // blend of `colour` over `background` (a bar's), as a paint that draws it
  // so blends it in. False when a paint draws it otherwise (as its glyphs).
  bool Ready(const Font& font, const std::string& gbk, COLORREF colour, COLORREF background);
  // The bytes of the kept images of texts.
  size_t KeptTextBytes() const { return texts_.spent(); }
  // The bytes of the pixels kept of key labels where they were drawn.
  size_t KeptLabelBytes() const { return placed_.spent(); }
  // The kept coverage of single characters: how many, and their bytes.
  size_t KeptMasks() const { return masks_.size(); }
  size_t KeptMaskBytes() const { return masks_.Bytes(); }
  // How many texts the last drawing copied from kept images or blended
  // from their coverage (the others it drew as their glyphs).
  int CopiedTexts() const { return copied_; }

  // One drawing step of the painters, with the text state it was drawn in.
  struct Step {
    bool text = false;
    int x = 0, y = 0, cx = 0, cy = 0;  // a fill's rectangle; a text's point
    COLORREF colour = 0;               // a fill's colour; a text's colour
    COLORREF background = 0;
    bool opaque = false;
    int font = 0;  // index into the paint's fonts
    // A label's room: drawn at most fit wide (0: as it is) and fitHeight
    // high, from its point.
    int fit = 0;
    int fitHeight = 0;
    std::string gbk;
    bool operator==(const Step&) const = default;
  };

 private:
  // Draws the steps over the image, only within the rectangles of `clip`
  // when there are any (the rest of the image already shows them).
  void DrawSteps(const std::vector<QRect>& clip);
  // Draws every step that touches `within` (a rectangle of the image), over
  // the clip already set on the canvas.
  void DrawStepsWithin(QImageCanvas& canvas, const QRect& within);
  // Black where no step of the drawing sets every pixel of `within`.
  void StartBlack(QImageCanvas& canvas, const QRect& within);
  // A fill of `r` in `colour`, only within `within`.
  void FillPart(QImageCanvas& canvas, const QRect& r, COLORREF colour, const QRect& within);
  // What lies under text step i: the colour, whether it is one colour (the
  // cell of an opaque text that keeps within it, or one fill holding the
  // whole step), and whether it is the step's own cell.
  struct Under {
    COLORREF colour = 0;
    bool one = true;
    bool ownCell = false;
  };
  Under UnderText(size_t i, const ShapedTexts::Shaped& shaped) const;
  // Draws text step i within `within`, from its coverage, a kept image or
  // kept pixels where it can; `font` is the font the canvas has selected.
  void DrawTextStep(QImageCanvas& canvas, size_t i, const QRect& within, int* font);
  // Matches the steps just recorded with those shown: Record's answer.
  QRegion Match(int width, int height, qreal ratio);
  // The pixels a step may touch, not yet cut to the image.
  // With `covers`, also the pixels it sets whatever lay there: a fill's,
  // an opaque text's cell.
  QRect AreaOf(const Step& s, const std::vector<Font>& fonts, QRect* covers = nullptr) const;
  // The key of a label's pixels where it was drawn over `under` (in key_).
  const std::string& PlacedKey(const Step& s, const Font& font, COLORREF under);
  // The image of a text step over `under`, kept by font, text and colours;
  // its glyphs come from glyph images.
  const QImage& TextImage(const Step& s, const Font& font, const QRect& area, COLORREF under);

  QImage image_;
  // Whether image_ lies over a canvas (DrawOn), and the size and ratio of
  // the record last drawn on it.
  bool canvas_ = false;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  qreal drawnRatio_ = 0;
  // What others drew over since the last drawing (Lose).
  QRegion lost_;
  // The text images, up to kKeptTextBytes of pixels; past that those used
  // least recently are dropped. (Words of a bar and labels drawn from glyph
  // images: single characters are blended from their coverage instead.)
  static constexpr size_t kKeptTextBytes = size_t{2} << 20;
  UseOrderedCache<QImage> texts_{kKeptTextBytes};
  // The pixels key labels left where they were drawn, by text, font,
  // place and colours, up to kPlacedBytes (the labels of some dozens of
  // keys at 3840x2160, lit and unlit).
  static constexpr size_t kPlacedBytes = size_t{4} << 20;
  UseOrderedCache<QImage> placed_{kPlacedBytes};
  // The coverage of single characters, that text images are blended from.
  GlyphMasks masks_;
  std::string key_;
  std::vector<QRect> reaches_;  // the pixels each step of the drawing may touch
  std::vector<QRect> areas_;    // those within the image
  std::vector<size_t> fills_;   // the steps that are fills, in order
  std::vector<QRect> covers_;   // the pixels each step sets whatever lay there
  // What of a rectangle no later step sets whatever lay there.
  UncoveredParts uncovered_;
  std::vector<QRect> drawnReaches_, drawnAreas_, drawnCovers_;  // those being made
  // For each step recorded last, the place of the shown step it matched
  // (StepMatcher::kNone when none).
  std::vector<size_t> matched_;
  // A fill of at least this many pixels leaves out what later steps cover.
  static constexpr qint64 kSplitFillPixels = 65536;
  // A fill at most this wide sets the image's pixels itself.
  static constexpr int kNarrowFill = 64;
  // The areas a record found changed; then the rectangles to draw.
  std::vector<QRect> changes_;
  int copied_ = 0;
  std::vector<Step> steps_;
  std::vector<Font> fonts_;
  std::vector<Step> shownSteps_;
  // The steps' hashes, to match them quickly.
  std::vector<size_t> hashes_;
  std::vector<size_t> shownHashes_;
  std::vector<size_t> fontHashes_;  // the hashes of the fonts of the last record
  // The steps recorded matched with those shown.
  StepMatcher matcher_;
  std::vector<Font> shownFonts_;
  // The record before the last, while it is not drawn, and the last answer.
  std::vector<Step> lastSteps_;
  std::vector<Font> lastFonts_;
  std::vector<size_t> lastHashes_;
  bool recorded_ = false;
  QRegion answer_;
  // The changed rectangles gathered: the rectangle around each group and
  // the pixels of its members.
  std::vector<std::pair<QRect, qint64>> groups_;
  bool shown_ = false;
  // The last record: its size and ratio, and whether it is what the image shows.
  int width_ = 0, height_ = 0;
  qreal ratio_ = 1;
  bool recordShown_ = false;
  // Whether the last record is drawn only within changes_ (it differs from
  // what is shown step by step); else it is drawn whole.
  bool partial_ = false;
  long drawn_ = 0;
};

}  // namespace korvane
