#include "platform/qt/FrameImage.h"

#include <QtMath>
#include <algorithm>
#include <utility>

#include "platform/qt/Covers.h"
#include "platform/qt/Pixels.h"
#include "platform/qt/QImageCanvas.h"

namespace korvane {

namespace {

// The painters' drawing, written down; the sizes of texts are measured as
// the image's canvas measures them.
class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width, int height, std::vector<FrameImage::Step>& steps,
                  std::vector<Font>& fonts)
      : width_(width), height_(height), steps_(steps), fonts_(fonts) {
    steps_.clear();
    fonts_.assign(1, QImageCanvas::kDefaultFont);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override {
    if (cx <= 0 || cy <= 0) return;
    FrameImage::Step& s = Next();
    s.text = false;
    s.x = x;
    s.y = y;
    s.cx = cx;
    s.cy = cy;
    s.colour = colour;
    s.background = 0;
    s.opaque = false;
    s.font = 0;
    s.fit = 0;
    s.fitHeight = 0;
    s.gbk.clear();
  }
  void SetTextColor(COLORREF colour) override { text_ = colour; }
  void SetBkColor(COLORREF colour) override { background_ = colour; }
  void SetBkOpaque(bool opaque) override { opaque_ = opaque; }
  void SelectFont(const Font& font) override {
    if (font == fonts_[font_]) return;
    font_ = fonts_.size();
    fonts_.push_back(font);
  }
  void TextOut(int x, int y, const std::string& gbk) override { Text(x, y, gbk, 0, 0); }
  void TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) override {
    Text(x, y, gbk, std::max(1, right - x), bottom - y);
  }
  bool FitsAtItsSize(const std::string& gbk, int width, int height) override {
    return ShapedTexts::OfThisThread().FitsAtItsSize(fonts_[font_], gbk, width, height);
  }
  TextSize GetTextExtent(const std::string& gbk) override {
    const ShapedTexts::Shaped& shaped = ShapedTexts::OfThisThread().Get(fonts_[font_], gbk);
    return {shaped.width, shaped.height};
  }

 private:
  FrameImage::Step& Next() { return steps_.emplace_back(); }
  void Text(int x, int y, const std::string& gbk, int fit, int fitHeight) {
    if (gbk.empty()) return;
    FrameImage::Step& s = Next();
    s.text = true;
    s.x = x;
    s.y = y;
    s.cx = 0;
    s.cy = 0;
    s.colour = text_;
    s.background = background_;
    s.opaque = opaque_;
    s.font = static_cast<int>(font_);
    s.fit = fit;
    s.fitHeight = fit > 0 ? fitHeight : 0;
    s.gbk = gbk;
  }

  int width_;
  int height_;
  std::vector<FrameImage::Step>& steps_;
  std::vector<Font>& fonts_;
  size_t font_ = 0;
  COLORREF text_ = 0x000000;
  COLORREF background_ = 0xFFFFFF;
  bool opaque_ = true;
};

// A font's hash, by what it is.
size_t HashOf(const Font& font) {
  size_t h = std::hash<std::string>()(font.face);
  for (int v : {font.height, font.width, font.weight}) h = h * 1000003 ^ static_cast<size_t>(v);
  return h;
}

// A step's hash, its font by what it is (its index differs from paint to
// paint as fonts are selected in another order): `fonts` holds the hashes
// of the paint's fonts.
size_t HashOf(const FrameImage::Step& s, const std::vector<size_t>& fonts) {
  size_t h = std::hash<std::string>()(s.gbk);
  if (s.text) h = h * 1000003 ^ fonts[static_cast<size_t>(s.font)];
  for (int v : {static_cast<int>(s.text), s.x, s.y, s.cx, s.cy, static_cast<int>(s.colour),
                static_cast<int>(s.background), static_cast<int>(s.opaque), s.fit, s.fitHeight})
    h = h * 1000003 ^ static_cast<size_t>(v);
  return h;
}

// Whether two steps draw the same, each with the fonts of its paint.
bool SameStep(const FrameImage::Step& a, const std::vector<Font>& aFonts,
              const FrameImage::Step& b, const std::vector<Font>& bFonts) {
  return a.text == b.text && a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy &&
         a.colour == b.colour && a.background == b.background && a.opaque == b.opaque &&
         a.fit == b.fit && a.fitHeight == b.fitHeight && a.gbk == b.gbk &&
         (!a.text || aFonts[static_cast<size_t>(a.font)] == bFonts[static_cast<size_t>(b.font)]);
}

// Whether the text is opaque and its glyphs lie within its cell.
bool OwnCell(const FrameImage::Step& s, const ShapedTexts::Shaped& shaped) {
  return s.opaque && QRect(0, 0, shaped.width, shaped.height).contains(shaped.ink);
}

}  // namespace

const QImage& FrameImage::Paint(int width, int height, const Painter& paint, qreal ratio) {
  Record(width, height, paint, ratio);
  return Draw();
}

QRegion FrameImage::Record(int width, int height, const Painter& paint, qreal ratio) {
  std::swap(steps_, lastSteps_);
  std::swap(fonts_, lastFonts_);
  std::swap(hashes_, lastHashes_);
  {
    RecordingCanvas recorder(width, height, steps_, fonts_);
    paint(recorder);
  }
  hashes_.resize(steps_.size());
  fontHashes_.resize(fonts_.size());
  for (size_t k = 0; k < fonts_.size(); ++k) fontHashes_[k] = HashOf(fonts_[k]);
  for (size_t i = 0; i < steps_.size(); ++i) hashes_[i] = HashOf(steps_[i], fontHashes_);
  // A window records when it asks for a paint and again when the paint
  // comes: when nothing changed in between, the first answer stands.
  if (recorded_ && width == width_ && height == height_ && ratio == ratio_ &&
      hashes_ == lastHashes_) {
    bool same = true;
    for (size_t i = 0; same && i < steps_.size(); ++i)
      same = SameStep(steps_[i], fonts_, lastSteps_[i], lastFonts_);
    if (same) return answer_;
  }
  matcher_.Recorded();
  answer_ = Match(width, height, ratio);
  recorded_ = true;
  return answer_;
}

QRegion FrameImage::Match(int width, int height, qreal ratio) {
  width_ = width;
  height_ = height;
  ratio_ = ratio;
  const QRect whole(0, 0, width, height);
  // A canvas's size is its owner's: what tells is the record drawn on it.
  const bool sameSize = canvas_ ? width == drawnWidth_ && height == drawnHeight_ &&
                                      ratio == drawnRatio_ && image_.devicePixelRatio() == ratio
                                : image_.width() == qCeil(width * ratio) &&
                                      image_.height() == qCeil(height * ratio) &&
                                      image_.devicePixelRatio() == ratio;
  recordShown_ = false;
  partial_ = false;
  matched_.assign(steps_.size(), StepMatcher::kNone);
  if (!shown_ || !sameSize) return whole;
  // The steps drawn now are matched in order with those shown: a pixel that
  // no unmatched step touches (of either drawing) is drawn by the same steps
  // in the same order as before. Most areas lie within one just taken (a
  // label on its key): only the others are added.
  changes_.clear();
  const auto add = [this](const QRect& area) {
    if (area.isEmpty()) return;
    // (Looked for from the last: a label's key was added just before.)
    for (size_t k = changes_.size(); k-- > 0;) {
      if (Holds(changes_[k], area)) return;
    }
    changes_.push_back(area);
  };
  matcher_.Match(
      hashes_, shownHashes_,
      [this](size_t now, size_t before) {
        return SameStep(steps_[now], fonts_, shownSteps_[before], shownFonts_);
      },
      matched_, [&](size_t i) { add(AreaOf(steps_[i], fonts_) & whole); },
      [&](size_t j) { add(areas_[j]); });
  // What others drew over is drawn again.
  for (const QRect& r : lost_ & whole) add(r);
  // Each rectangle of the change is drawn alone, by every step that touches
  // it (where two overlap, both leave the same pixels). A row of characters,
  // many small rectangles, is drawn faster whole: the rectangles are
  // gathered into groups, each drawn as the rectangle around it, where a
  // rectangle joins a group when that adds at most its own pixels again
  // (what lies beside it, not what lies far off).
  const auto pixelsOf = [](const QRect& r) { return qint64{r.width()} * r.height(); };
  groups_.clear();
  const auto gather = [this, &pixelsOf](const QRect& r, qint64 pixels) {
    for (auto& [bounds, members] : groups_) {
      const QRect both = bounds | r;
      if (pixelsOf(both) > pixelsOf(bounds) + 2 * pixels) continue;
      bounds = both;
      members += pixels;
      return;
    }
    groups_.emplace_back(r, pixels);
  };
  for (const QRect& r : changes_) gather(r, pixelsOf(r));
  // Groups that grew together are gathered once more.
  for (size_t before = 0; groups_.size() > 1 && groups_.size() != before;) {
    before = groups_.size();
    std::vector<std::pair<QRect, qint64>> groups;
    groups.swap(groups_);
    for (const auto& [bounds, members] : groups) gather(bounds, members);
  }
  changes_.clear();
  for (const auto& group : groups_) changes_.push_back(group.first);
  QRegion changed;
  for (const QRect& r : changes_) changed |= r;
  recordShown_ = changed.isEmpty();
  partial_ = !recordShown_;
  return changed;
}

const QImage& FrameImage::Draw() {
  if (recordShown_) return image_;
  const int deviceWidth = qCeil(width_ * ratio_);
  const int deviceHeight = qCeil(height_ * ratio_);
  if (!canvas_ && (image_.width() != deviceWidth || image_.height() != deviceHeight ||
                   image_.devicePixelRatio() != ratio_)) {
    image_ = QImage(deviceWidth, deviceHeight, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    texts_.clear();
    placed_.clear();
    partial_ = false;
  }
  DrawSteps(partial_ ? changes_ : std::vector<QRect>{});
  // The ink drawings of characters laid out for this drawing that were not
  // made masks (labels, texts drawn as glyphs) are not needed again.
  ShapedTexts::OfThisThread().DropInkDrawings();
  partial_ = false;
  std::swap(steps_, shownSteps_);
  std::swap(fonts_, shownFonts_);
  std::swap(hashes_, shownHashes_);
  matcher_.Shown();
  recorded_ = false;
  shown_ = true;
  recordShown_ = true;
  drawnWidth_ = width_;
  drawnHeight_ = height_;
  drawnRatio_ = ratio_;
  lost_ = QRegion();
  ++drawn_;
  return image_;
}

bool FrameImage::IsCanvas(const QImage& image) {
  return !image.isNull() && (image.format() == QImage::Format_RGB32 ||
                             image.format() == QImage::Format_ARGB32_Premultiplied);
}

void FrameImage::DrawOn(QImage* canvas) {
  if (canvas == nullptr) {
    if (!canvas_) return;
    // An image of its own is made, and drawn whole, by the next drawing.
    canvas_ = false;
    image_ = QImage();
    return;
  }
  if (canvas_ && canvas->constBits() == image_.constBits() && canvas->size() == image_.size() &&
      canvas->bytesPerLine() == image_.bytesPerLine() && canvas->format() == image_.format() &&
      canvas->devicePixelRatio() == image_.devicePixelRatio())
    return;
  // An image of its own over the canvas's pixels, which shares its data
  // with no other QImage: drawing on it never copies them away.
  image_ = QImage(canvas->bits(), canvas->width(), canvas->height(), canvas->bytesPerLine(),
                  canvas->format());
  image_.setDevicePixelRatio(canvas->devicePixelRatio());
  canvas_ = true;
  texts_.clear();
  placed_.clear();
  Forget();
}

void FrameImage::Forget() {
  shown_ = false;
  recordShown_ = false;
  recorded_ = false;
}

void FrameImage::Lose(const QRegion& region) {
  if (region.isEmpty()) return;
  lost_ |= region;
  // The next record is matched anew: the last answer no longer stands.
  recorded_ = false;
}

const QImage& FrameImage::TextImage(const Step& s, const Font& font, const QRect& area,
                                    COLORREF under) {
  key_.assign(s.gbk);
  key_ += '\0';
  key_ += font.face;
  for (int v : {font.height, font.width, font.weight, s.fit, s.fitHeight, static_cast<int>(s.colour),
                s.opaque ? static_cast<int>(s.background) : -1, static_cast<int>(under)})
    key_.append(reinterpret_cast<const char*>(&v), sizeof v);
  if (QImage* kept = texts_.Find(key_)) return *kept;

  const qreal ratio = image_.devicePixelRatio();
  QImage text(qCeil(area.width() * ratio), qCeil(area.height() * ratio), QImage::Format_RGB32);
  text.setDevicePixelRatio(ratio);
  text.fill(ToQColor(under));
  {
    QImageCanvas canvas(text);
    canvas.SelectFont(font);
    canvas.SetTextColor(s.colour);
    canvas.SetBkColor(s.background);
    canvas.SetBkOpaque(s.opaque);
    if (s.fit > 0)
      canvas.TextOutFit(s.x - area.x(), s.y - area.y(), s.gbk, s.x - area.x() + s.fit,
                        s.y - area.y() + s.fitHeight);
    else
      canvas.TextOut(s.x - area.x(), s.y - area.y(), s.gbk);
  }
  const size_t bytes = static_cast<size_t>(text.sizeInBytes());
  return texts_.Keep(key_, std::move(text), bytes);
}

bool FrameImage::Ready(const Font& font, const std::string& gbk, COLORREF colour,
                       COLORREF background) {
  if (gbk.empty() || image_.isNull()) return false;
  // Its coverage, and the blend of these colours checked.
  const qreal ratio = image_.devicePixelRatio();
  if (!GlyphMasks::Masked(gbk, ShapedTexts::OfThisThread().Get(font, gbk), ratio)) return false;
  return masks_.ReadyColours(font, ratio, colour, background) && masks_.Ready(font, gbk, ratio);
}

QRect FrameImage::AreaOf(const Step& s, const std::vector<Font>& fonts, QRect* covers) const {
  if (!s.text) {
    if (covers != nullptr) *covers = QRect(s.x, s.y, s.cx, s.cy);
    return QRect(s.x, s.y, s.cx, s.cy);
  }
  const ShapedTexts::Shaped& shaped =
      ShapedTexts::OfThisThread().Get(fonts[static_cast<size_t>(s.font)], s.gbk, s.fit, s.fitHeight);
  QRect area = shaped.ink.translated(s.x, s.y);
  // The ink is measured in the painters' pixels: scaled by a whole number,
  // the glyphs (drawn in place or from their coverage) reach a device pixel
  // past it. (At a fraction a text image is copied to its area's place,
  // which is to stay where it was.)
  if (ratio_ > 1 && ratio_ == qRound(ratio_)) area.adjust(-1, -1, 1, 1);
  const QRect cell(s.x, s.y, shaped.width, shaped.height);
  if (s.opaque) area |= cell;
  if (covers != nullptr) *covers = s.opaque ? cell : QRect();
  return area;
}

void FrameImage::DrawSteps(const std::vector<QRect>& clip) {
  copied_ = 0;
  const QRect whole(QPoint(0, 0), image_.deviceIndependentSize().toSize());
  // A step matched with one shown touches what that one touched (the
  // areas still describe the steps shown).
  const size_t n = steps_.size();
  drawnReaches_.resize(n);
  drawnAreas_.resize(n);
  drawnCovers_.resize(n);
  fills_.clear();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = matched_.size() == n ? matched_[i] : StepMatcher::kNone;
    if (j < reaches_.size()) {
      drawnReaches_[i] = reaches_[j];
      drawnAreas_[i] = areas_[j];
      drawnCovers_[i] = covers_[j];
    } else {
      drawnReaches_[i] = AreaOf(steps_[i], fonts_, &drawnCovers_[i]);
      drawnAreas_[i] = drawnReaches_[i] & whole;
    }
    if (!steps_[i].text) fills_.push_back(i);
  }
  std::swap(reaches_, drawnReaches_);
  std::swap(areas_, drawnAreas_);
  std::swap(covers_, drawnCovers_);
  QImageCanvas canvas(image_);
  if (clip.empty()) {
    DrawStepsWithin(canvas, whole);
    return;
  }
  // The raster engine fills and copies within one rectangle far faster than
  // within a region of several: each rectangle of the part to draw is drawn
  // alone, by every step that touches it, which leaves there the pixels a
  // drawing of the whole leaves.
  for (const QRect& r : clip) {
    canvas.Painter().setClipRegion(QRegion(r));
    DrawStepsWithin(canvas, r);
  }
}

void FrameImage::FillPart(QImageCanvas& canvas, const QRect& r, COLORREF colour,
                          const QRect& within) {
  // Narrow fills (a bar's blanks and separators) set the pixels themselves
  // at a whole number of device pixels to the painters' pixel: the raster
  // engine's work per row costs more than their pixels.
  const qreal ratio = image_.devicePixelRatio();
  const int whole = qRound(ratio);
  if (ratio == whole && r.width() <= kNarrowFill) {
    const QRect part = r & within;
    FillRect(image_, QRect(part.x() * whole, part.y() * whole, part.width() * whole,
                           part.height() * whole),
             ToQColor(colour).rgba());
  } else {
    canvas.FillSolidRect(r.x(), r.y(), r.width(), r.height(), colour);
  }
}

void FrameImage::StartBlack(QImageCanvas& canvas, const QRect& within) {
  // Like a new bitmap the image starts black where no step sets every pixel
  // (a fill, an opaque text's cell). (At a fraction, an edge between two of
  // those may fall between device pixels: all of it starts black then.)
  if (std::any_of(covers_.begin(), covers_.end(),
                  [&within](const QRect& cover) { return Holds(cover, within); }))
    return;
  const qreal ratio = image_.devicePixelRatio();
  if (ratio != qRound(ratio)) {
    canvas.Painter().fillRect(within, Qt::black);
  } else {
    for (const QRect& r : uncovered_.Of(within, covers_)) canvas.Painter().fillRect(r, Qt::black);
  }
}

void FrameImage::DrawStepsWithin(QImageCanvas& canvas, const QRect& within) {
  StartBlack(canvas, within);
  int font = -1;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    // Outside the part to draw the image shows this step already; under a
    // later fill it is not seen.
    if (!within.intersects(areas_[i]) || CoveredByLaterFill(fills_, areas_, i, areas_[i] & within))
      continue;
    if (!s.text) {
      const QRect part = areas_[i] & within;
      if (qint64{part.width()} * part.height() < kSplitFillPixels) {
        FillPart(canvas, QRect(s.x, s.y, s.cx, s.cy), s.colour, within);
        continue;
      }
      // A large fill (a bar's row) is left out where later steps set every
      // pixel (the cells of the bar's characters).
      for (const QRect& r : uncovered_.Of(part, covers_, i + 1)) FillPart(canvas, r, s.colour, within);
      continue;
    }
    DrawTextStep(canvas, i, within, &font);
  }
}

FrameImage::Under FrameImage::UnderText(size_t i, const ShapedTexts::Shaped& shaped) const {
  // The colour under the text: the last step that touched its pixels,
  // when that is a fill that covers them all; black when none did.
  // An opaque text whose glyphs lie within its cell leaves every pixel it
  // touches itself, whatever lay there (the bars draw their characters so).
  const Step& s = steps_[i];
  Under under;
  under.ownCell = OwnCell(s, shaped);
  if (under.ownCell) under.colour = s.background;
  for (size_t j = i; !under.ownCell && j-- > 0;) {
    if (!areas_[j].intersects(areas_[i])) continue;
    under.one = !steps_[j].text && areas_[j].contains(areas_[i]);
    under.colour = steps_[j].colour;
    break;
  }
  return under;
}

void FrameImage::DrawTextStep(QImageCanvas& canvas, size_t i, const QRect& within, int* font) {
  const Step& s = steps_[i];
  const Font& stepFont = fonts_[static_cast<size_t>(s.font)];
  const ShapedTexts::Shaped& shaped =
      ShapedTexts::OfThisThread().Get(stepFont, s.gbk, s.fit, s.fitHeight);
  // Opaque blanks (between a bar's characters) only fill their cell.
  if (s.opaque && shaped.ink.isEmpty()) {
    FillPart(canvas, QRect(s.x, s.y, shaped.width, shaped.height), s.background, within);
    return;
  }
  const qreal ratio = image_.devicePixelRatio();
  const int whole = qRound(ratio);
  const Under under = UnderText(i, shaped);
  // A single character (a bar's) is blended from its coverage straight
  // into the image, over its cell's colour or the one fill under it.
  if (under.one && (!s.opaque || under.ownCell) && GlyphMasks::Masked(s.gbk, shaped, ratio)) {
    const COLORREF base = s.opaque ? s.background : under.colour;
    if (s.opaque) FillPart(canvas, QRect(s.x, s.y, shaped.width, shaped.height), s.background, within);
    const QRect clip(within.x() * whole, within.y() * whole, within.width() * whole,
                     within.height() * whole);
    if (masks_.Draw(image_, QPoint(s.x * whole, s.y * whole), stepFont, s.gbk, s.colour, base,
                    clip)) {
      ++copied_;
      return;
    }
  }
  // Copied from a kept image: a text whose glyphs come from glyph images
  // (but for a label fitted narrower: its condensed glyphs are drawn in
  // place, as they land).
  if (under.one && shaped.glyphImages && !shaped.fitted) {
    const QRect& area = reaches_[i];
    canvas.Painter().drawImage(area.topLeft(), TextImage(s, stepFont, area, under.colour));
    ++copied_;
    return;
  }
  // A key's label, drawn again whenever its key lights: past the glyph
  // image size its outline is filled anew each time, which is dear, and a
  // label fitted narrower is drawn glyph by glyph as they land. Where it
  // was drawn before, over the same colour, the pixels it left there are
  // copied back; the first time they are kept. (Only on an unscaled
  // screen: its ink is measured in the painters' pixels, and scaled its
  // glyphs reach a device pixel further.)
  const bool placed = under.one && s.fit > 0 && ratio == 1 && within.contains(reaches_[i]);
  if (placed) {
    if (const QImage* kept = placed_.Find(PlacedKey(s, stepFont, under.colour))) {
      canvas.Painter().drawImage(reaches_[i].topLeft(), *kept);
      ++copied_;
      return;
    }
  }
  if (s.font != *font) {
    *font = s.font;
    canvas.SelectFont(stepFont);
  }
  canvas.SetTextColor(s.colour);
  canvas.SetBkColor(s.background);
  canvas.SetBkOpaque(s.opaque);
  if (s.fit > 0)
    canvas.TextOutFit(s.x, s.y, s.gbk, s.x + s.fit, s.y + s.fitHeight);
  else
    canvas.TextOut(s.x, s.y, s.gbk);
  if (placed) {
    const QRect& area = reaches_[i];
    QImage pixels = image_.copy(qRound(area.x() * ratio), qRound(area.y() * ratio),
                                qRound(area.width() * ratio), qRound(area.height() * ratio));
    pixels.setDevicePixelRatio(ratio);
    const size_t bytes = static_cast<size_t>(pixels.sizeInBytes());
    placed_.Keep(PlacedKey(s, stepFont, under.colour), std::move(pixels), bytes);
  }
}

const std::string& FrameImage::PlacedKey(const Step& s, const Font& font, COLORREF under) {
  key_.assign(s.gbk);
  key_ += '\0';
  key_ += font.face;
  for (int v : {font.height, font.width, font.weight, s.x, s.y, s.fit, s.fitHeight,
                static_cast<int>(s.colour),
                s.opaque ? static_cast<int>(s.background) : -1, static_cast<int>(under)})
    key_.append(reinterpret_cast<const char*>(&v), sizeof v);
  return key_;
}

}  // namespace korvane
