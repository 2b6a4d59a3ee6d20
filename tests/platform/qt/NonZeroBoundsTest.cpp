// The bounds of the pixels with some bits set, as the ink of a drawing is
// found: single pixels at the corners and edges, odd widths (the last pixel
// of a row read alone), rows with nothing between inked ones.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/qt/QImageCanvas.h"

namespace korvane {
namespace {

TEST(NonZeroBounds, ThePixelsWithTheBitsSetAndNoOthers) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<QPoint> set;
    QRect bounds;
  };
  const std::vector<Case> cases = {
      {"nothing", 7, 5, {}, QRect()},
      {"one pixel, top left", 7, 5, {{0, 0}}, QRect(0, 0, 1, 1)},
      {"one pixel, last of an odd row", 7, 5, {{6, 4}}, QRect(6, 4, 1, 1)},
      {"a bare row between", 9, 6, {{2, 1}, {5, 4}}, QRect(2, 1, 4, 4)},
      {"widest in a middle row", 8, 7, {{3, 1}, {0, 3}, {7, 3}, {4, 5}}, QRect(0, 1, 8, 5)},
      {"a one-pixel-wide image", 1, 4, {{0, 2}}, QRect(0, 2, 1, 1)},
  };
  for (const Case& c : cases) {
    for (const QRgb bits : {0xFF000000u, 0xFFu}) {
      QImage image(c.width, c.height, QImage::Format_ARGB32);
      // Every pixel has the other bits set: only `bits` count.
      for (int y = 0; y < c.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < c.width; ++x) line[x] = ~bits;
      }
      for (const QPoint& p : c.set)
        reinterpret_cast<QRgb*>(image.scanLine(p.y()))[p.x()] |= bits & 0x01010101u;
      EXPECT_EQ(NonZeroBounds(image, bits), c.bounds) << c.name << ", bits " << std::hex << bits;
    }
  }
}

}  // namespace
}  // namespace korvane
