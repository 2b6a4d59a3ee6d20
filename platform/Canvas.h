// The drawing that the painters need, on an off-screen image of the client
// area: solid rectangles, text at a point with or without its background, the
// text and background colours, and fonts by face, height, width and weight.
// Coordinates are pixels from the image's top left; anything outside the image
// is clipped.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// A colour as 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// A font as the painters ask for it. height > 0 is the height of the character
// cell, < 0 the height of the characters themselves, 0 a default; width is the
// average character width (0: the face's own proportions); weight 100-900
// (400 normal, 700 bold, 0 normal).
struct Font {
  std::string face;  // GBK, e.g. "Courier New", "Arial" or a Chinese face name
  int height = 0;
  int width = 0;
  int weight = 0;
  friend bool operator==(const Font&, const Font&) = default;
};

struct TextSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Fills the rectangle from (x, y), cx wide and cy high, with colour.
  virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) = 0;
  // Colours for the text drawn from now on. The text background is drawn
  // behind each text while the background mode is opaque (the default).
  virtual void SetTextColor(COLORREF colour) = 0;
  virtual void SetBkColor(COLORREF colour) = 0;
  virtual void SetBkOpaque(bool opaque) = 0;
  // The font for the text drawn from now on; a default font until one is set.
  virtual void SelectFont(const Font& font) = 0;
  // Draws GBK text with the top left of its first character cell at (x, y).
  virtual void TextOut(int x, int y, const std::string& gbk) = 0;
  // The same for a label that must stay within its room: every pixel of
  // it left of x = right (its key's right edge) and above y = bottom (its
  // key's or its line's lower edge). Where the current font's glyphs would
  // leave that room, it is drawn narrower in the same family (condensed,
  // then smaller). A canvas that measures no real font draws it as it is.
  virtual void TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) {
    (void)right;
    (void)bottom;
    TextOut(x, y, gbk);
  }
  // Whether TextOutFit would draw the label within a room `width` x
  // `height` at the current font's own size (condensed at most, never
  // smaller). A canvas that measures no real font says it would.
  virtual bool FitsAtItsSize(const std::string& gbk, int width, int height) {
    (void)gbk;
    (void)width;
    (void)height;
    return true;
  }
  // Size of the text's cells in the current font.
  virtual TextSize GetTextExtent(const std::string& gbk) = 0;
};

}  // namespace korvane
