#include "platform/qt/GlyphWarming.h"

#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/QImageCanvas.h"

namespace korvane {

const std::vector<std::string>& GlyphWarming::Characters() {
  static const std::vector<std::string> characters = [] {
    std::vector<std::string> all;
    for (char c = 0x20; c < 0x7F; ++c) all.emplace_back(1, c);
    // GB2312's Chinese characters: rows 0xB0-0xD7 (the common level, the
    // last row ending at 0xD7F9), then 0xD8-0xF7.
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
      for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        if (lead == 0xD7 && trail > 0xF9) break;
        all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      }
    }
    return all;
  }();
  return characters;
}

size_t GlyphWarming::AheadFor(int pixels) {
  constexpr size_t kAtSixtyFour = 768, kLeast = 128, kMost = 1024;
  const size_t area = static_cast<size_t>(std::max(pixels, 1)) * std::max(pixels, 1);
  return std::clamp(kAtSixtyFour * 64 * 64 / area, kLeast, kMost);
}

void GlyphWarming::Start(const Font& font, qreal ratio) {
  if (started_ && font == font_ && ratio == ratio_) return;
  started_ = true;
  font_ = font;
  ratio_ = ratio;
  next_ = 0;
  aheadCount_ = std::min(ahead_.size(), AheadFor(qCeil(std::abs(font.height) * ratio)));
  // Room for any one character of the font: its cell and a margin.
  const int cell = std::max(16, std::abs(font.height) + 8);
  scratch_ = QImage(qCeil(4 * cell * ratio), qCeil(2 * cell * ratio), QImage::Format_RGB32);
  scratch_.setDevicePixelRatio(ratio);
}

bool GlyphWarming::Step(int count) {
  if (Done()) return false;
  const std::vector<std::string>& characters = Characters();
  // Drawn as a bar draws them: one character at a time, opaque, in the
  // bar's font, on an image like the window's (the font engine keeps the
  // rendered glyphs per font, scale and pixel format).
  QImageCanvas canvas(scratch_);
  canvas.SelectFont(font_);
  canvas.SetBkOpaque(true);
  for (int i = 0; i < count && !Done(); ++i) {
    const size_t at = next_++;
    const std::string& character = at < kReadied ? characters[at] : ahead_[at - kReadied];
    // Its coverage is made from its glyphs.
    if (images_ != nullptr && images_->Ready(font_, character, colour_, background_)) continue;
    canvas.TextOut(0, 0, character);
  }
  ShapedTexts::OfThisThread().DropInkDrawings();
  return !Done();
}

}  // namespace korvane
