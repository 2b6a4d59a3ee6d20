// Painting into an off-screen QImage: key cells, bands, grid lines, stroke
// guides, the picked-prefix bar, the paint of each page, and the canvas.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "tests/frame/RecordingFrame.h"
#include "platform/FakeCanvas.h"
#include "platform/qt/QImageCanvas.h"
#include "tests/support/ComposerAccess.h"

// fontconfig keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvane {
namespace {

// COLORREF keeps blue in the high byte and red in the low one: 0x6480FF is blue 100, green 128,
// red 255.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xBCBCBC;
constexpr COLORREF kGreen = 0xC0FFC0;

// Tests look at a paint in two ways. With a QImageCanvas they read pixels back through At, Filled
// and Box; with a FakeCanvas they compare the recorded fills and texts, which also shows the order
// of drawing. Box gives the outer bounds of a colour and Filled proves an area has no gaps, so a
// solid rectangle takes both.
class PaintTest : public ::testing::Test {
 protected:
  // Qt needs a QGuiApplication before fonts are used and allows one per process, so it is made
  // once and never deleted. It goes on referring to argc and argv, which therefore have to be
  // static.
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "frame_paint_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication* application = new QGuiApplication(argc, argv);
      (void)application;
    }
  }

  // A white image of the given size.
  static QImage White(int width, int height) {
    // A new QImage holds undefined pixels until it is filled.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }
  static COLORREF At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
  }

  // Every pixel of the rectangle [x0, x1) x [y0, y1) has colour c.
  static ::testing::AssertionResult Filled(const QImage& image, int x0, int y0, int x1, int y1,
                                           COLORREF c) {
    // The first wrong pixel ends the scan. std::hex comes after the coordinates, so only the
    // colours print in hexadecimal. An empty rectangle passes.
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(image, x, y) != c) {
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                               << At(image, x, y) << " not " << c;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Bounding box of the pixels of colour c, or an empty rectangle.
  static Rect Box(const QImage& image, COLORREF c) {
    // The box starts inside out and grows with each match. Right and bottom are exclusive: a lone
    // pixel at (0, 0) gives {0, 0, 1, 1}. Without a match right stays -1 and the result is the
    // empty Rect.
    Rect box{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (At(image, x, y) == c) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
      }
    }
    return box.right < 0 ? Rect{} : box;
  }

  FrameFixture f;
  // Refers into f, so f has to be declared first.
  RecordingFrame& m = f.frame;
};

TEST_F(PaintTest, ColoursAreBgrValues) {
  QColor c = ToQColor(0x6480FF);
  EXPECT_EQ(c.red(), 255);
  EXPECT_EQ(c.green(), 128);
  EXPECT_EQ(c.blue(), 100);
  EXPECT_EQ(FromQColor(QColor(192, 255, 192)), kGreen);
  EXPECT_EQ(RGB(188, 188, 188), kGrey);
}

TEST_F(PaintTest, KeyCellFillsItsCellAndDrawsItsLabel) {
  m.CellWidth = 60;
  m.CellHeight = 40;
  QImage image = White(300, 200);
  {
    QImageCanvas dc(image);
    dc.SelectFont({"Arial", 16, 0, 700});
    m.DrawKeyCell(0, 0, 0x6480FF, 0x000000, 2, 1, dc, "Wm");
  }
  // The fill covers (120, 40)-(180, 80) and nothing around it.
  Rect fill = Box(image, 0x6480FF);
  EXPECT_EQ(fill, (Rect{120, 40, 180, 80}));
  EXPECT_TRUE(Filled(image, 119, 40, 120, 80, kWhite));
  EXPECT_TRUE(Filled(image, 180, 40, 181, 80, kWhite));
  EXPECT_TRUE(Filled(image, 120, 39, 180, 40, kWhite));
  EXPECT_TRUE(Filled(image, 120, 80, 180, 81, kWhite));
  // The label starts two pixels in, at the cell's top.
  Rect text = Box(image, 0x000000);
  ASSERT_GT(text.Width(), 0);
  // The range leaves room for the blank margin a glyph may have before its first inked pixel.
  EXPECT_GE(text.left, 122);
  EXPECT_LE(text.left, 125);
  EXPECT_GE(text.top, 40);
  EXPECT_LT(text.bottom, 58);
}

TEST_F(PaintTest, CellPaintersPlaceTheirRectanglesAndLabels) {
  m.CellWidth = 60;
  // The odd height shows the rounding: the second line of a cell sits 41 / 2 = 20 below the first.
  m.CellHeight = 41;
  // Each label spells its own index, so a drawn text tells which element was picked. Given
  // labels[6], DrawKeyCellTwoLines draws l6 and then its neighbour l7, so its argument must be an
  // array element with another after it.
  const CString labels[] = {"l0", "l1", "l2", "l3", "l4",  "l5",
                            "l6", "l7", "l8", "l9", "l10", "l11"};
  using Text = std::tuple<int, int, std::string>;
  // For DrawKeyCellFromGrid the numbers follow from (2 + 1) * 41 = 123 and label 1 * 5 + 1 = 6;
  // for the pairs from (1 + 1) * 41 = 82 and labels 3 * 2 = 6 and 7. The shifted pair moves only
  // its first line, by one pixel.
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    // Left, top, width, height and colour, whereas Rect holds right and bottom edges.
    FakeCanvas::Fill fill;
    std::vector<Text> texts;
  };
  const Case cases[] = {
      {"DrawKeyCell",
       [&](Canvas& dc) { m.DrawKeyCell(5, 7, 0x111111, 0x222222, 2, 1, dc, labels[4]); },
       {125, 48, 60, 41, 0x111111},
       {{127, 48, "l4"}}},
      {"DrawKeyCellTwoLines",
       [&](Canvas& dc) { m.DrawKeyCellTwoLines(0, 0, 0x111111, 0x222222, 1, 0, dc, labels[6]); },
       {60, 0, 60, 41, 0x111111},
       {{62, 0, "l6"}, {62, 20, "l7"}}},
      {"DrawWideKeyCell",
       [&](Canvas& dc) { m.DrawWideKeyCell(0, 0, 30, 0x111111, 0x222222, 3, 2, dc, labels[0]); },
       {180, 82, 90, 41, 0x111111},
       {{182, 82, "l3"}}},
      {"DrawKeyCellFromGrid",
       [&](Canvas& dc) { m.DrawKeyCellFromGrid(2, 5, 0x111111, 0x222222, 1, 1, dc, labels[0]); },
       {60, 123, 60, 41, 0x111111},
       {{62, 125, "l6"}}},
      {"DrawKeyCellPair",
       [&](Canvas& dc) { m.DrawKeyCellPair(1, 0x111111, 0x222222, 3, 1, dc, labels[0]); },
       {180, 82, 60, 41, 0x111111},
       {{180, 82, "l6"}, {180, 102, "l7"}}},
      {"DrawKeyCellPairShifted",
       [&](Canvas& dc) { m.DrawKeyCellPairShifted(1, 0x111111, 0x222222, 3, 1, dc, labels[0]); },
       {180, 82, 60, 41, 0x111111},
       {{181, 82, "l6"}, {180, 102, "l7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCanvas dc;
    c.draw(dc);
    ASSERT_EQ(dc.fills.size(), 1u);
    EXPECT_EQ(dc.fills[0], c.fill);
    ASSERT_EQ(dc.texts.size(), c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
      auto [x, y, text] = c.texts[i];
      EXPECT_EQ(dc.texts[i].x, x);
      EXPECT_EQ(dc.texts[i].y, y);
      EXPECT_EQ(dc.texts[i].text, text);
      // Text colour on the cell's own colour; the colours stay set afterwards.
      EXPECT_EQ(dc.texts[i].textColour, 0x222222u);
      EXPECT_EQ(dc.texts[i].bkColour, 0x111111u);
    }
    EXPECT_EQ(dc.textColour, 0x222222u);
    EXPECT_EQ(dc.bkColour, 0x111111u);
  }
}

TEST_F(PaintTest, BandsRunAcrossTheWindowWidth) {
  m.WindowWidth = 300;
  m.CellHeight = 40;
  struct Case {
    const char* name;
    std::function<void(Canvas&)> band;
    // With rows of 40 pixels the key area ends at 6 * 40 + 6 = 246, the bottom band runs from 5 *
    // 40 - 1 to 6 * 40 + 1, and the wide one starts at 5 * 40 - 4.
    int top;
    int bottom;
    COLORREF colour;
  };
  const Case cases[] = {
      {"FillKeyAreaBand", [&](Canvas& dc) { m.FillKeyAreaBand(dc); }, 0, 246, kGrey},
      {"FillTopRowBand", [&](Canvas& dc) { m.FillTopRowBand(dc); }, 0, 41, kGrey},
      {"FillMiddleRowsBand", [&](Canvas& dc) { m.FillMiddleRowsBand(dc); }, 40, 200, kGrey},
      {"FillRow2Band", [&](Canvas& dc) { m.FillRow2Band(dc); }, 80, 120, kGrey},
      {"FillBottomRowBand", [&](Canvas& dc) { m.FillBottomRowBand(dc); }, 199, 241, kGrey},
      {"FillBottomRowBandWide", [&](Canvas& dc) { m.FillBottomRowBandWide(dc); }, 196, 247, kGrey},
      {"FillBottomRowWhite", [&](Canvas& dc) { m.FillBottomRowWhite(dc); }, 200, 240, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Larger than the bands and black, so that both an overrun past x = 300 and the white fill can
    // be seen.
    QImage image(320, 260, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QImageCanvas dc(image);
      c.band(dc);
    }
    EXPECT_EQ(Box(image, c.colour), (Rect{0, c.top, 300, c.bottom}));
    EXPECT_TRUE(Filled(image, 0, c.top, 300, c.bottom, c.colour));
  }
}

TEST_F(PaintTest, GridLinesAndStrokeGuides) {
  m.WindowWidth = 1024;
  m.CellWidth = 93;
  m.CellHeight = 55;
  QImage image = White(1024, 369);
  {
    QImageCanvas dc(image);
    m.DrawGridLines(dc);
  }
  // Five lines, one pixel high, lie at multiples of 55; the next multiple, 330, gets none. The
  // first and last pixel columns show that they span the window.
  for (int y = 0; y < 369; ++y) {
    bool line = y == 55 || y == 110 || y == 165 || y == 220 || y == 275;
    EXPECT_EQ(At(image, 0, y), line ? kGreen : kWhite) << y;
    EXPECT_EQ(At(image, 1023, y), line ? kGreen : kWhite) << y;
  }

  m.CellHeight = 66;
  // The two guides are two pixels wide and end at the cell edges 2 * 93 = 186 and 7 * 93 = 651,
  // either side of anchor column 4. They run from y = 2 * 66 to 4 * 66.
  m.AnchorCell = {4, 2};
  image = White(1024, 369);
  {
    QImageCanvas dc(image);
    m.DrawStrokeGuides(dc);
  }
  EXPECT_TRUE(Filled(image, 649, 132, 651, 264, kGreen));
  EXPECT_TRUE(Filled(image, 184, 132, 186, 264, kGreen));
  Rect all = Box(image, kGreen);
  EXPECT_EQ(all, (Rect{184, 132, 651, 264}));
  EXPECT_TRUE(Filled(image, 186, 132, 649, 264, kWhite));
  EXPECT_EQ(At(image, 648, 200), kWhite);
  EXPECT_EQ(At(image, 651, 200), kWhite);
}

TEST_F(PaintTest, PickedPrefixBar) {
  struct Case {
    CStringArray picked;
    CStringArray candidates;
    int unit;
    int width;  // 0: nothing drawn
  };
  // The bar covers the picked characters, 6 * 6 = 36 pixels, unless the first candidate item is
  // shorter: "12345" caps it at 5 * 6 = 30. Without a first item there is no cap, and without
  // picked characters there is no bar.
  const Case cases[] = {
      {{"abcd", "ef"}, {"12345 x"}, 6, 30},
      {{"abcd", "ef"}, {"123456789 x"}, 6, 36},
      {{"abcd", "ef"}, {}, 6, 36},
      {{"abcd", "ef"}, {" 12 x"}, 6, 36},  // a line beginning with a blank has no first item
      {{}, {"12345 x"}, 6, 0},
      {{""}, {"12345 x"}, 6, 0},
  };
  m.CellHeight = 40;
  for (const Case& c : cases) {
    Composed(m).PickedParts = c.picked;
    Composed(m).CandidateBar = c.candidates;
    FakeCanvas dc;
    int unit = c.unit;
    BarsOf(m).DrawPickedPrefixBar(dc, unit);
    if (c.width == 0) {
      EXPECT_TRUE(dc.fills.empty());
    } else {
      ASSERT_EQ(dc.fills.size(), 1u);
      EXPECT_EQ(dc.fills[0], (FakeCanvas::Fill{0, 0, c.width, 41, 0x6480FF}));
    }
  }
}

TEST_F(PaintTest, EachPageHasItsPainters) {
  struct Case {
    PageId page;
    std::vector<std::string> painters;
  };
  const Case cases[] = {
      {PageId::StandardKeyboard, {"DrawStandardKeyboardPage", "PaintSymbolBar"}},
      {PageId::Keypad, {"DrawKeypadPage"}},
      {PageId::StockKeypad, {"DrawStockKeypadPage", "PaintStockBar"}},
      {PageId::Radical, {"DrawRadicalPage"}},
      {PageId::PinyinPY3, {"DrawPinyinTenColumnPage"}},
      {PageId::Pinyin2, {"DrawPinyin2Page"}},
      {PageId::English2, {"DrawEnglish2Page"}},
      {PageId::English1, {"DrawEnglish1Page"}},
      {PageId::Pinyin1, {"DrawPinyinTenColumnPage"}},
      {PageId::NoPage, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    f.ShowPage(c.page);
    m.calls.clear();
    FakeCanvas dc;
    EXPECT_TRUE(m.OnEraseBkgnd(dc));
    EXPECT_EQ(m.calls, c.painters);
    // The grid lines come last, on every page.
    ASSERT_GE(dc.fills.size(), 5u);
    // k = 1 is the fifth fill from the end and k = 5 the last, so no fill may follow the grid.
    // NoPage has no painter yet still gets its lines.
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(dc.fills[dc.fills.size() - 6 + k],
                (FakeCanvas::Fill{0, k * m.CellHeight, m.WindowWidth, 1, kGreen}));
    }
  }
  // Page 0 clears its sixth row after the page and before the bar.
  f.ShowPage(PageId::StandardKeyboard);
  size_t fillsAtBar = 0;
  FakeCanvas dc;
  // The hook runs when the bar painter is called and notes how many fills came before it. If the
  // bar were never painted the count would stay 0 and fail the assertion.
  m.actions["PaintSymbolBar"] = [&] { fillsAtBar = dc.fills.size(); };
  m.OnEraseBkgnd(dc);
  ASSERT_EQ(fillsAtBar, 1u);
  // The same area as FillBottomRowBandWide: with 40-pixel cells it starts at 196 and is 51 high.
  EXPECT_EQ(dc.fills[0],
            (FakeCanvas::Fill{0, 5 * m.CellHeight - 4, m.WindowWidth, m.CellHeight + 11, kGrey}));
}

// Painting only reads: the bars, the cells and every other field are as
// they were, on every page, whatever the state holds.
TEST_F(PaintTest, PaintingChangesNoState) {
  test::TestFrame<> t;
  CMainFrame& frame = t.frame;
  t.Start();
  for (size_t k = 0; k <= kPageCount; ++k) {
    const PageId page = PageId(k);
    SCOPED_TRACE(page);
    frame.ShowPage(page);
    // The fields are filled after ShowPage and before the copy, so the paint meets bars with
    // content, shown flags and pressed rows whatever the page switch does to them.
    BarsKept(frame).TypedLine = {"typed "};
    BarsKept(frame).StockQuickList = {"600000", "Bank"};
    BarsKept(frame).SymbolBar = {"old "};
    Composed(frame).CandidateBar = {"a b "};
    Composed(frame).WordBar = {"c d "};
    Composed(frame).CandidateBarShown = Composed(frame).WordBarShown = 1;
    BarsKept(frame).ItemBarPressRow = BarsKept(frame).CandidateBarPressRow = 0;
    frame.CellWidth += 3;  // cells that no page computes
    const FrameStateCopy before(frame);
    FakeCanvas dc;
    frame.OnEraseBkgnd(dc);
    EXPECT_TRUE(FrameStateCopy(frame) == before);
  }
}

// The start page 拼1 about the anchor column 4: cell (0, 0) is the blank group
// key k = 3 of the left copy, (3, 1) the finals key "u".
TEST_F(PaintTest, TheStartPageShowsItsBoardUnderTheGrid) {
  test::TestFrame<> t;
  CMainFrame& frame = t.frame;
  // Has to come before the image, which takes its size from the window fields as they stand after
  // this call.
  frame.PreCreateWindow();
  QImage image(frame.WindowWidth, frame.WindowHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QImageCanvas dc(image);
    frame.OnEraseBkgnd(dc);
  }
  EXPECT_EQ(At(image, 10, 10), 0x408040u);
  EXPECT_EQ(At(image, 500, frame.CellHeight), kGreen);
  // The middle of column 3, one pixel below the grid line, which itself covers y = CellHeight.
  EXPECT_EQ(At(image, 3 * frame.CellWidth + frame.CellWidth / 2, frame.CellHeight + 1), 0x40FF00u);
}

TEST_F(PaintTest, TextOnTheCanvas) {
  QImage image = White(400, 100);
  QImageCanvas dc(image);
  dc.SelectFont({"Courier New", 20, 0, 400});
  TextSize narrow = dc.GetTextExtent("iiii");
  TextSize wide = dc.GetTextExtent("WWWW");
  EXPECT_EQ(narrow.cx, wide.cx);  // a fixed-pitch face
  EXPECT_LE(narrow.cy, 20);
  EXPECT_GE(narrow.cy, 14);

  // An opaque text paints its cells in the background colour.
  dc.SetTextColor(0x000000);
  dc.SetBkColor(0x0000FF);
  dc.TextOut(10, 10, "ab");
  TextSize ab = dc.GetTextExtent("ab");
  // The painted background must match the measured extent exactly, so TextOut and GetTextExtent
  // have to agree on the font.
  Rect red = Box(image, 0x0000FF);
  EXPECT_EQ(red.left, 10);
  EXPECT_EQ(red.top, 10);
  EXPECT_EQ(red.right, 10 + ab.cx);
  EXPECT_EQ(red.bottom, 10 + ab.cy);

  // A transparent text leaves the background as it was.
  dc.SetBkOpaque(false);
  dc.SetBkColor(0x00FF00);
  dc.TextOut(200, 10, "ab");
  // The glyph check below relies on this too: it searches the same image for green and would pick
  // up any left here.
  EXPECT_EQ(Box(image, 0x00FF00), Rect{});

  // GBK text: a Chinese character is drawn.
  dc.SetBkOpaque(true);
  dc.SelectFont({"\xCB\xCE\xCC\xE5", 24, 0, 900});  // a Song face
  dc.SetBkColor(0xFF0000);
  dc.SetTextColor(0x00FF00);
  dc.TextOut(300, 50, "\xD6\xD0");  // 中
  TextSize zhong = dc.GetTextExtent("\xD6\xD0");
  EXPECT_GT(zhong.cx, 10);
  Rect glyph = Box(image, 0x00FF00);
  EXPECT_GT(glyph.Width(), 5);
  EXPECT_GE(glyph.left, 300);
  EXPECT_LE(glyph.right, 300 + zhong.cx);
}

TEST_F(PaintTest, FontWidthStretchesTheFace) {
  QImage image = White(10, 10);
  QImageCanvas dc(image);
  dc.SelectFont({"Courier New", 20, 0, 400});
  int natural = dc.GetTextExtent("MMMMMMMMMM").cx;
  // The third field sets the character width, and 0 keeps the natural one. Ten characters of 20
  // come to about 200.
  dc.SelectFont({"Courier New", 20, 20, 400});
  int wide = dc.GetTextExtent("MMMMMMMMMM").cx;
  EXPECT_GT(wide, natural + 40);
  EXPECT_NEAR(wide, 200, 20);
}

}  // namespace
}  // namespace korvane
