// Readies, ahead of need, the characters a bar may show: each character of
// the bar's font laid out and measured (ShapedTexts) and its glyphs rendered
// by the font engine, a few characters per step, so that a later paint of a
// new bar finds them ready instead of rendering them in the middle of a
// stroke. Meant for idle time: each step is short, and the caller runs steps
// only while nothing else waits.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/FrameImage.h"

namespace korvane {

class GlyphWarming {
 public:
  // The characters of one step: a step of this many stays around a
  // millisecond on a desktop machine.
  static constexpr int kStepCharacters = 16;

  // The characters readied, in order: the space and printable ASCII, then
  // the Chinese characters of GB2312 (the common level first), each as its
  // GBK bytes.
  static const std::vector<std::string>& Characters();

  // Readies the characters for `font` at `ratio` device pixels to the
  // painters' pixel, from the first; nothing changes when that is what is
  // in hand already.
  void Start(const Font& font, qreal ratio = 1);
  // Besides, makes the kept images of the characters in `images`, drawn in
  // `colour` over `background` (a bar's), as far as its share for them goes
  // (FrameImage::Ready); nullptr: none.
  void KeepImagesIn(FrameImage* images, COLORREF colour, COLORREF background) {
    images_ = images;
    colour_ = colour;
    background_ = background;
  }
  // Readies the next `count` characters; false when none are left (or none
  // were started).
  bool Step(int count = kStepCharacters);
  bool Started() const { return started_; }
  bool Done() const { return !started_ || next_ >= Characters().size(); }
  size_t Readied() const { return next_; }
  const Font& Target() const { return font_; }

 private:
  bool started_ = false;
  Font font_;
  qreal ratio_ = 1;
  size_t next_ = 0;
  QImage scratch_;
  FrameImage* images_ = nullptr;
  COLORREF colour_ = 0;
  COLORREF background_ = 0;
};

}  // namespace korvane
