// Paint probes of the eleven-column board: the recording canvas for labels,
// colours and fonts of single cells, and one paint into a QImage. Painting
// changes none of the window's members.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <optional>

#include "tests/pages/eleven_column/ElevenColumnFixture.h"
#include "platform/FakeCanvas.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/pages/ElevenColumnBoard.h"
#include "tests/support/ComposerAccess.h"

// fontconfig keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvane {
namespace {

constexpr COLORREF kKeyHighlight = 0x80FF80;
constexpr COLORREF kFinalsHighlight = 0x800080;

class ElevenColumnPaintTest : public ::testing::TestWithParam<PageId> {
 protected:
  ElevenColumnFixture f{GetParam()};
  CMainFrame& m = f.frame;
  bool english = GetParam() == PageId::English2;

  // The last text drawn at the top left of cell (c, r) (first line of a key).
  std::optional<FakeCanvas::Text> TextAt(const FakeCanvas& dc, int c, int r) const {
    std::optional<FakeCanvas::Text> found;
    for (const auto& t : dc.texts) {
      if (t.x == c * m.CellWidth + 2 && t.y == r * m.CellHeight) found = t;
    }
    return found;
  }
  std::string LabelAt(const FakeCanvas& dc, int c, int r) const {
    auto t = TextAt(dc, c, r);
    return t ? t->text : "(none)";
  }
  // The fill of the last rectangle that starts at cell (c, r).
  COLORREF FillAt(const FakeCanvas& dc, int c, int r) const {
    COLORREF colour = 0xFFFFFFFF;
    for (const auto& fill : dc.fills) {
      if (fill.x == c * m.CellWidth && fill.y == r * m.CellHeight && fill.cy == m.CellHeight)
        colour = fill.colour;
    }
    return colour;
  }
  FakeCanvas Paint() {
    FakeCanvas dc(m.WindowWidth, m.WindowHeight);
    m.OnEraseBkgnd(dc);
    return dc;
  }
  // Holds a letter stroke with the anchor column a and the pointer on (c, r).
  void HoldLetterStroke(int a, int c, int r) {
    m.ButtonDown = 1;
    m.StrokeArmed = 1;
    m.AnchorCell = {a, 2};
    m.HitColumn = c;
    m.HitRow = r;
  }
};

TEST_P(ElevenColumnPaintTest, RestingBoard) {
  m.HitColumn = 3;
  m.HitRow = 2;
  FakeCanvas dc = Paint();
  // Digit keys as two-line keys, consonants, the resting finals labels.
  EXPECT_EQ(LabelAt(dc, 0, 0), "!");
  EXPECT_EQ(LabelAt(dc, 10, 1), "?");
  EXPECT_EQ(LabelAt(dc, 2, 0), english ? "e" : "ng");
  EXPECT_EQ(LabelAt(dc, 6, 0), english ? "r" : eleven::kFinalUeR);
  EXPECT_EQ(LabelAt(dc, 7, 1), english ? "o" : "n");
  EXPECT_EQ(LabelAt(dc, 6, 2), english ? "s" : "y");
  EXPECT_EQ(LabelAt(dc, 6, 3), english ? "y" : "s");
  EXPECT_EQ(LabelAt(dc, 0, 2), "Shift");
  EXPECT_EQ(LabelAt(dc, 9, 4), "Zoom");
  // Resting labels: their table fill with text 0x004000 even where the
  // overlay uses black; the pointer lights the key under it.
  EXPECT_EQ(FillAt(dc, 6, 0), 0xFFFF00u);
  EXPECT_EQ(TextAt(dc, 6, 0)->textColour, 0x004000u);
  EXPECT_EQ(FillAt(dc, 3, 2), kKeyHighlight);
  EXPECT_EQ(FillAt(dc, 4, 2), 0x646464u);
  EXPECT_EQ(TextAt(dc, 3, 2)->font, (Font{"Arial", 33, 23, 900}));
  EXPECT_EQ(TextAt(dc, 0, 2)->font, (Font{"Courier New", 33, 23, 900}));
  // Nothing of a held stroke.
  EXPECT_EQ(LabelAt(dc, 1, 1), "$");
}

TEST_P(ElevenColumnPaintTest, HeldLetterStrokeShowsTheOverlayAtTheClampedAnchor) {
  HoldLetterStroke(0, 1, 4);  // anchor column 0 is drawn as 2
  FakeCanvas dc = Paint();
  if (english) {
    EXPECT_EQ(LabelAt(dc, 0, 0), "e");
    EXPECT_EQ(LabelAt(dc, 5, 1), "o");
    EXPECT_EQ(LabelAt(dc, 4, 4), "e");
    EXPECT_EQ(TextAt(dc, 5, 1)->textColour, 0x000000u);
  } else {
    EXPECT_EQ(LabelAt(dc, 0, 0), "ng");
    EXPECT_EQ(LabelAt(dc, 4, 0), eleven::kFinalUeR);
    EXPECT_EQ(LabelAt(dc, 5, 1), "n");
    EXPECT_EQ(LabelAt(dc, 0, 4), "h");
    EXPECT_EQ(LabelAt(dc, 6, 4), "e");
    EXPECT_EQ(TextAt(dc, 4, 0)->textColour, 0x000000u);
  }
  EXPECT_EQ(FillAt(dc, 1, 4), kFinalsHighlight);  // the overlay cell under the pointer
  EXPECT_EQ(m.AnchorCell.column, 0);              // painting moved nothing
  // The resting labels are gone: (6,0) is no overlay cell at anchor 2 on page 英2.
  if (english) {
    EXPECT_EQ(LabelAt(dc, 6, 0), "(none)");
  }
}

TEST_P(ElevenColumnPaintTest, UpperCaseLabels) {
  m.CapsState = 1;
  FakeCanvas dc = Paint();
  EXPECT_EQ(LabelAt(dc, 3, 2), "D");
  EXPECT_EQ(LabelAt(dc, 2, 0), english ? "E" : "NG");
  if (!english) {
    EXPECT_EQ(LabelAt(dc, 6, 0), eleven::kFinalUeR);
  }
  EXPECT_EQ(FillAt(dc, 0, 2), 0x2E2E2Eu);  // Caps Lock does not mark Shift
  m.CapsState = 0;
  m.ShiftLatch = 1;
  dc = Paint();
  EXPECT_EQ(FillAt(dc, 0, 2), kKeyHighlight);
  EXPECT_EQ(LabelAt(dc, 10, 3), "V");
}

TEST_P(ElevenColumnPaintTest, FnLabels) {
  m.FnLatch = 1;
  FakeCanvas dc = Paint();
  EXPECT_EQ(LabelAt(dc, 0, 0), "F1");
  EXPECT_EQ(LabelAt(dc, 9, 1), "F10");
  EXPECT_EQ(LabelAt(dc, 10, 1), "?");
  m.SymbolFace = 1;
  dc = Paint();
  EXPECT_EQ(LabelAt(dc, 4, 0), "F11");
  EXPECT_EQ(LabelAt(dc, 5, 0), "F12");
  EXPECT_EQ(LabelAt(dc, 0, 0), "Esc");
}

TEST_P(ElevenColumnPaintTest, SymbolFaceHidesOverlayAndBars) {
  m.SymbolFace = 1;
  m.CapsState = 1;
  m.AltLatch = 1;
  Composed(m).CandidateBar = {"\xc4\xe3\t9 "};
  Composed(m).WordBar = {"hello "};
  Composed(m).WordBarShown = 1;
  HoldLetterStroke(4, 3, 3);
  FakeCanvas dc = Paint();
  EXPECT_EQ(LabelAt(dc, 2, 0), "~");
  EXPECT_EQ(LabelAt(dc, 7, 0), eleven::kArrowUp);
  EXPECT_EQ(LabelAt(dc, 9, 1), "PrtS");
  EXPECT_EQ(LabelAt(dc, 0, 4), "abc");
  EXPECT_EQ(FillAt(dc, 1, 0), kKeyHighlight);  // Caps on
  EXPECT_EQ(FillAt(dc, 1, 1), kKeyHighlight);  // Alt latched
  for (const auto& t : dc.texts) {
    EXPECT_FALSE(t.text == "h" && t.y < m.CellHeight) << "word bar on the symbol face";
    EXPECT_EQ(t.text.find("\xc4\xe3"), std::string::npos) << "candidate bar on the symbol face";
  }
}

TEST_P(ElevenColumnPaintTest, PopUpsOfHeldKeys) {
  struct Case {
    const char* pressed;
    int anchor, pointerColumn, pointerRow, moved;
    int c, r;
    const char* label;  // shown at (c, r)
  } const cases[] = {
      {"Ctrl", 4, 1, 4, 0, 1, 2, "a"},
      {"Ctrl", 4, 3, 2, 0, 1, 2, "q"},
      {"Ctrl", 4, 3, 2, 1, 3, 3, "v"},
      {"Ctrl", 4, 5, 3, 1, 3, 3, "c"},
      {"Backspace", 4, 10, 4, 0, 9, 3, "Esc"},
      {"Backspace", 4, 10, 4, 0, 10, 3, "Del"},
      {"Backspace", 4, 8, 4, 1, 9, 3, "k"},
      {"Shift", 4, 0, 2, 0, 0, 1, "Caps"},
      {"Shift", 4, 0, 1, 1, 0, 1, "Caps"},
      {"Shift", 4, 1, 1, 1, 0, 1, "#"},
      {"Space", 3, 8, 4, 0, 1, 3,
       "\xd3\xa2"
       "2"},
      {"Space", 3, 8, 3, 1, 7, 3, "\xca\xfd"},
      {"Space", 5, 8, 4, 0, 7, 3, "l"},
  };
  for (const Case& c : cases) {
    ElevenColumnFixture g(GetParam());
    g.frame.ButtonDown = 1;
    g.frame.StrokeArmed = 0;
    g.frame.PressedLabel = c.pressed;
    g.frame.AnchorCell = {c.anchor, 4};
    g.frame.HitColumn = c.pointerColumn;
    g.frame.HitRow = c.pointerRow;
    g.frame.PointerMoved = c.moved;
    FakeCanvas dc(g.frame.WindowWidth, g.frame.WindowHeight);
    g.frame.OnEraseBkgnd(dc);
    std::optional<FakeCanvas::Text> found;
    int x = c.c * g.frame.CellWidth + 2;
    int y = c.r * g.frame.CellHeight;
    for (const auto& t : dc.texts) {
      if (t.x == x && (t.y == y || t.y == y + 2)) found = t;
    }
    ASSERT_TRUE(found) << c.pressed << " at " << c.c << "," << c.r;
    EXPECT_EQ(found->text, c.label)
        << c.pressed << " pointer " << c.pointerColumn << "," << c.pointerRow;
  }
}

TEST_P(ElevenColumnPaintTest, PopUpHighlights) {
  m.ButtonDown = 1;
  m.StrokeArmed = 0;
  m.PressedLabel = "Ctrl";
  m.PointerMoved = 1;
  m.ShiftLatch = 1;
  m.HitColumn = 0;
  m.HitRow = 3;
  FakeCanvas dc = Paint();
  EXPECT_EQ(FillAt(dc, 0, 3), kFinalsHighlight);
  EXPECT_EQ(FillAt(dc, 0, 2), 0x408040u);  // the pop-up's Shift, not the latch mark
  m.HitColumn = 1;
  m.HitRow = 2;
  dc = Paint();
  EXPECT_EQ(FillAt(dc, 1, 2), kKeyHighlight);
  m.PressedLabel = "Space";
  m.AnchorCell = {3, 4};
  m.HitColumn = 4;
  m.HitRow = 3;
  dc = Paint();
  EXPECT_EQ(FillAt(dc, 4, 3), kFinalsHighlight);
  EXPECT_EQ(FillAt(dc, 5, 3), 0x408040u);
  EXPECT_EQ(FillAt(dc, 6, 3), 0x808000u);
}

TEST(Pinyin2PaintTest, CandidateBarCoversRowZero) {
  ElevenColumnFixture f(PageId::Pinyin2);
  Composed(f.frame).CandidateBar = {"\xc4\xe3\t9 "};
  FakeCanvas dc(f.frame.WindowWidth, f.frame.WindowHeight);
  f.frame.OnEraseBkgnd(dc);
  bool barText = false;
  for (const auto& t : dc.texts) barText = barText || t.text.find("\xc4\xe3") != std::string::npos;
  EXPECT_TRUE(barText);
}

TEST_P(ElevenColumnPaintTest, PaintsIntoAnImage) {
  if (QGuiApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "eleven_column_paint_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
  }
  HoldLetterStroke(4, 4, 1);
  QImage image(m.WindowWidth, m.WindowHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QImageCanvas dc(image);
    m.OnEraseBkgnd(dc);
  }
  auto at = [&](int x, int y) { return FromQColor(image.pixelColor(x, y)); };
  int w = m.CellWidth;
  int h = m.CellHeight;
  EXPECT_EQ(at(4 * w + w - 3, h + h - 3), kFinalsHighlight);  // overlay cell under the pointer
  EXPECT_EQ(at(3 * w + w - 3, 2 * h + h - 3), 0x808080u);     // key "d"
  EXPECT_EQ(at(5 * w + w - 3, 4 * h + h - 3), 0xFFFF00u);     // overlay "o" at (A + 1, 4)
}

INSTANTIATE_TEST_SUITE_P(Pages, ElevenColumnPaintTest,
                         ::testing::Values(PageId::Pinyin2, PageId::English2),
                         [](const ::testing::TestParamInfo<PageId>& info) {
                           return std::string(PageName(info.param));
                         });

}  // namespace
}  // namespace korvane
