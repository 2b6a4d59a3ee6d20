// Readies, ahead of need, what the first bars draw in the bar's font: the
// blend of the bar's colours checked once, and the Latin letters, digits and
// signs (the spelling a bar shows beside its characters) laid out, measured
// (ShapedTexts) and their coverage made or their glyphs rendered, a few per
// step. Bounded: the Chinese characters, thousands of them, are made when a
// bar first shows them, and kept while they are drawn (GlyphMasks). Meant
// for idle time: each step is short, and the caller runs steps only while
// nothing else waits.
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

  // The characters a bar may show, in order: the space and printable ASCII,
  // then the Chinese characters of GB2312 (the common level first), each as
  // its GBK bytes.
  static const std::vector<std::string>& Characters();
  // How many of them, from the first, are readied: the space and printable
  // ASCII.
  static constexpr size_t kReadied = 0x7F - 0x20;
  // The Chinese characters readied after those, most likely first (the
  // caller's order, a character's frequency), as many as AheadFor allows:
  // the rest are made when a bar first shows them.
  void ReadyAhead(std::vector<std::string> characters) { ahead_ = std::move(characters); }
  // How many characters ahead are readied for a font `pixels` device pixels
  // high: about the same work and mask bytes at every size (at 64 pixels,
  // 768 characters; never fewer than 128 nor more than 1,024).
  static size_t AheadFor(int pixels);

  // Readies the characters for `font` at `ratio` device pixels to the
  // painters' pixel, from the first; nothing changes when that is what is
  // in hand already.
  void Start(const Font& font, qreal ratio = 1);
  // Readies them in `images` as they are drawn in `colour` over
  // `background` (a bar's): their coverage and the blend of those colours
  // (FrameImage::Ready); nullptr: their glyphs are rendered only.
  void ReadyIn(FrameImage* images, COLORREF colour, COLORREF background) {
    images_ = images;
    colour_ = colour;
    background_ = background;
  }
  // Readies the next `count` characters; false when none are left (or none
  // were started).
  bool Step(int count = kStepCharacters);
  bool Started() const { return started_; }
  bool Done() const { return !started_ || next_ >= kReadied + aheadCount_; }
  size_t Readied() const { return next_; }
  const Font& Target() const { return font_; }

 private:
  bool started_ = false;
  Font font_;
  qreal ratio_ = 1;
  size_t next_ = 0;
  std::vector<std::string> ahead_;
  size_t aheadCount_ = 0;
  QImage scratch_;
  FrameImage* images_ = nullptr;
  COLORREF colour_ = 0;
  COLORREF background_ = 0;
};

}  // namespace korvane
