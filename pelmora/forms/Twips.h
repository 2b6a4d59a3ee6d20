// Twips (1/1440 inch) and pixels: the forms work in twips; the windows they
// drive work in pixels at the screen's logical DPI.
#pragma once

#include <cmath>

namespace korvane::pelmora {

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
  // Left and top edges in, right and bottom edges out.
  bool Contains(double x, double y) const {
    return left <= x && x < left + width && top <= y && y < top + height;
  }
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

class TwipsScale {
 public:
  explicit constexpr TwipsScale(double dpiX = 96, double dpiY = 96)
      : dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96) {}
  int XToPixels(double twips) const {
    return static_cast<int>(std::lround(twips * dpiX_ / 1440.0));
  }
  int YToPixels(double twips) const {
    return static_cast<int>(std::lround(twips * dpiY_ / 1440.0));
  }
  double XToTwips(int pixels) const { return std::round(pixels * 1440.0 / dpiX_); }
  double YToTwips(int pixels) const { return std::round(pixels * 1440.0 / dpiY_); }
  PixelRect ToPixels(const TwipsRect& r) const {
    return {XToPixels(r.left), YToPixels(r.top), XToPixels(r.width), YToPixels(r.height)};
  }
  double DpiX() const { return dpiX_; }
  double DpiY() const { return dpiY_; }

 private:
  double dpiX_;
  double dpiY_;
};

}  // namespace korvane::pelmora
