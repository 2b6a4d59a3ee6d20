// Recording Canvas for tests: every fill and every text with the colours and
// font in force when it was drawn. Text extents count 8 x 16 pixels per byte
// (scaled by the font height when one is set), so layouts are predictable.
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/RecordLog.h"

namespace korvane {

class FakeCanvas : public Canvas {
 public:
  struct Fill {
    int x, y, cx, cy;
    COLORREF colour;
    friend bool operator==(const Fill&, const Fill&) = default;
  };
  struct Text {
    int x, y;
    std::string text;
    COLORREF textColour;
    COLORREF bkColour;
    bool opaque;
    Font font;
    // Where a label's room ends (TextOutFit), right and below; 0 for other texts.
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Text&, const Text&) = default;
  };

  FakeCanvas(int width = 1024, int height = 369) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override {
    RecordInLog(fills, Fill{x, y, cx, cy, colour}, logLimit);
  }
  void SetTextColor(COLORREF colour) override { textColour = colour; }
  void SetBkColor(COLORREF colour) override { bkColour = colour; }
  void SetBkOpaque(bool opaque) override { this->opaque = opaque; }
  void SelectFont(const Font& font) override { this->font = font; }
  void TextOut(int x, int y, const std::string& gbk) override {
    RecordInLog(texts, Text{x, y, gbk, textColour, bkColour, opaque, font}, logLimit);
  }
  void TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) override {
    RecordInLog(texts, Text{x, y, gbk, textColour, bkColour, opaque, font, right, bottom},
                logLimit);
  }
  TextSize GetTextExtent(const std::string& gbk) override {
    int h = font.height > 0 ? font.height : (font.height < 0 ? -font.height : 16);
    return {static_cast<int>(gbk.size()) * h / 2, h};
  }

  std::vector<Fill> fills;
  std::vector<Text> texts;
  COLORREF textColour = 0x000000;
  COLORREF bkColour = 0xFFFFFF;
  bool opaque = true;
  Font font;
  // Nonzero: each log keeps only its latest logLimit entries.
  std::size_t logLimit = 0;

 private:
  int width_;
  int height_;
};

}  // namespace korvane
