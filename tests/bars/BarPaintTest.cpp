// The bars painted into an off-screen QImage: the row band, the press
// highlight and the characters of the line shown.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "tests/bars/BarFixture.h"
#include "platform/qt/QImageCanvas.h"
#include "tests/support/ComposerAccess.h"

// fontconfig keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvane::test {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xBCBCBC;
constexpr COLORREF kHighlight = 0x800080;
constexpr COLORREF kText = 0x808000;

class BarPaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "bars_paint_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication* application = new QGuiApplication(argc, argv);
      (void)application;
    }
  }

  // The client area as the paint of the page shown would leave it.
  QImage Paint(void (BarSet::*painter)(Canvas&) const, COLORREF ground) {
    QImage image(m.WindowWidth, f.host.ClientRect().Height(), QImage::Format_RGB32);
    image.fill(ToQColor(ground));
    {
      QImageCanvas dc(image);
      (m.Bars().*painter)(dc);
    }
    return image;
  }

  static COLORREF At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
  }

  // Bounding box of the pixels of [x0, x1) x [y0, y1) for which keep holds.
  template <class Keep>
  static Rect Box(const QImage& image, int x0, int y0, int x1, int y1, Keep keep) {
    Rect box{x1, y1, -1, -1};
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!keep(At(image, x, y))) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box.right < 0 ? Rect{} : box;
  }

  // Every pixel of the rectangle has colour c.
  static bool Filled(const QImage& image, int x0, int y0, int x1, int y1, COLORREF c) {
    return Box(image, x0, y0, x1, y1, [c](COLORREF p) { return p != c; }).Width() == 0;
  }

  BarFixture f{PageId::Pinyin1};
  BarFrame& m = f.frame;
};

TEST_F(BarPaintTest, CandidateBarBandHighlightAndLine) {
  Composed(m).CandidateBar = {G("中国 人 ")};
  f.CandidatePress(0, 0);  // the pointer on byte 0 of row 0
  QImage image = Paint(&BarSet::PaintCandidateBar, kWhite);
  int unit = 2 * m.FineUnitX;  // pixels of one byte
  int rowBottom = m.CellHeight + 1;

  // The band: grey across row 0 right of the line, nothing below it.
  EXPECT_TRUE(Filled(image, 8 * unit, 0, m.WindowWidth, rowBottom, kGrey));
  EXPECT_TRUE(Filled(image, 0, rowBottom, m.WindowWidth, image.height(), kWhite));

  // The highlight: the cell of 中, the character under the press.
  Rect lit = Box(image, 0, 0, m.WindowWidth, rowBottom, [](COLORREF p) { return p == kHighlight; });
  EXPECT_EQ(lit.left, 0);
  EXPECT_GE(lit.Width(), unit);
  EXPECT_LE(lit.right, 2 * unit + 2);

  // The line: text-coloured pixels within the seven bytes of 中国 人, and the
  // other characters on white.
  Rect ink = Box(image, 0, 0, m.WindowWidth, rowBottom, [](COLORREF p) { return p == kText; });
  ASSERT_GT(ink.Width(), 0);
  EXPECT_LT(ink.left, unit);
  EXPECT_GT(ink.right, 5 * unit);
  EXPECT_LE(ink.right, 7 * unit);
  Rect paper = Box(image, 0, 0, m.WindowWidth, rowBottom, [](COLORREF p) { return p == kWhite; });
  EXPECT_GE(paper.left, 2 * unit - 2);
  EXPECT_LE(paper.right, 8 * unit + 2);
}

TEST_F(BarPaintTest, SymbolBarClearsRowFiveAndDrawsTheFirstLine) {
  m.Bars().RebuildSymbolBar();
  QImage image = Paint(&BarSet::PaintSymbolBar, kGrey);
  int top = 5 * m.CellHeight;
  int unit = 2 * m.FineUnitX;
  // Right of the 39 bytes of the first line and its ">", row 5 is white.
  EXPECT_TRUE(Filled(image, 41 * unit, top, m.WindowWidth, top + m.CellHeight, kWhite));
  EXPECT_TRUE(Filled(image, 0, 0, m.WindowWidth, top, kGrey));
  Rect ink =
      Box(image, 0, top, m.WindowWidth, image.height(), [](COLORREF p) { return p == kText; });
  ASSERT_GT(ink.Width(), 0);
  EXPECT_GE(ink.top, top + 5);
  EXPECT_LE(ink.right, 40 * unit);
  // Nothing is pressed: no highlight.
  Rect lit =
      Box(image, 0, 0, m.WindowWidth, image.height(), [](COLORREF p) { return p == kHighlight; });
  EXPECT_EQ(lit.Width(), 0);
}

}  // namespace
}  // namespace korvane::test
