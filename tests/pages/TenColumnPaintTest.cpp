// The ten-column board painted into an off-screen QImage (colours of keys,
// highlights and pop-ups) and onto a recording canvas (labels and fonts).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include "platform/FakeCanvas.h"
#include "platform/qt/QImageCanvas.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

// fontconfig keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvane::pages_test {
namespace {

// Paints the whole frame through OnEraseBkgnd in two ways: into an image, where one pixel per cell
// gives its fill, and onto a recording canvas, which keeps labels and fonts. The tests mostly set
// the frame's state directly (hit cell, button, latches, anchor) instead of sending mouse events,
// so each must set every field its pop-up depends on. A painting is a snapshot: after a change of
// state it has to be made again before it is read.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kDarkGrey = 0x646464;
constexpr COLORREF kTeal = 0x808000;
constexpr COLORREF kGreen = 0x408040;
constexpr COLORREF kDark = 0x2E2E2E;
// Finals keys alternate between this and kYellow; kYellow also marks the stroke cell and the
// initial hints.
constexpr COLORREF kFinalsGreen = 0x40FF00;
constexpr COLORREF kYellow = 0xFFFF00;
// The letter key under the pointer, and Ctrl while it is latched or held.
constexpr COLORREF kLit = 0x80FF80;
constexpr COLORREF kPurple = 0x800080;

class TenColumnPaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so an existing one is kept.
    if (QGuiApplication::instance() == nullptr) {
      // QGuiApplication holds on to argc and argv for as long as it lives, so they are static like
      // the application itself.
      static int argc = 1;
      static char name[] = "pages_paint_tests";
      static char* argv[] = {name, nullptr};
      // Never deleted; the static pointer keeps it reachable, so the leak checker does not report
      // it.
      static QGuiApplication* application = new QGuiApplication(argc, argv);
      (void)application;
    }
  }

  QImage Paint() {
    QImage image(m.WindowWidth, m.WindowHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels; black gives any spot the painter misses a known value.
    image.fill(Qt::black);
    QImageCanvas dc(image);
    m.OnEraseBkgnd(dc);
    return image;
  }
  // The fill of cell (c, r): a pixel near its bottom right corner, away from labels.
  COLORREF Fill(const QImage& image, int c, int r) const {
    // Six pixels in from the right and bottom edges: with cells of 100 x 80, cell (2,1) is read at
    // (294,154).
    return FromQColor(image.pixelColor(c * f.W() + f.W() - 6, r * f.H() + f.H() - 6));
  }
  // The last label drawn at cell (c, r) (at its corner, or two pixels in for
  // the finals keys of rows 0-1), with its font and colours.
  const FakeCanvas::Text* Label(const FakeCanvas& dc, int c, int r) const {
    // The search runs on to the end because pop-ups are drawn after the keys they cover, so the
    // last match is the visible one. The result points into dc.texts and is null when nothing
    // matches, so the canvas must outlive it.
    const FakeCanvas::Text* found = nullptr;
    for (const FakeCanvas::Text& t : dc.texts) {
      const int x = c * f.W() + 2;
      const int y = r * f.H();
      if (t.x == x && (t.y == y || t.y == y + 2)) found = &t;
    }
    return found;
  }
  std::string LabelText(const FakeCanvas& dc, int c, int r) const {
    const FakeCanvas::Text* t = Label(dc, c, r);
    // "(none)" means that no label was drawn, which differs from an empty label such as the blank
    // language key. Labels are GBK and are converted for comparison with the plain literals.
    return t == nullptr ? "(none)" : U(t->text);
  }
  FakeCanvas Record() {
    FakeCanvas dc(m.WindowWidth, m.WindowHeight);
    m.OnEraseBkgnd(dc);
    return dc;
  }
  // Moves only the highlight; the button and the stroke state stay as they are.
  void PointAt(int c, int r) {
    m.HitColumn = c;
    m.HitRow = r;
  }

  TenColumnFixture f;
  // Refers into f, so it has to be declared after it.
  CMainFrame& m = f.frame;
};

TEST_F(TenColumnPaint, TheLetterFaceAboutTheAnchor) {
  PointAt(3, 4);
  const QImage image = Paint();
  struct Case {
    int c, r;
    COLORREF fill;
  };
  // Letter keys alternate by the parity of column + row: (0,2) is white, (1,2) dark grey. (3,4)
  // has the odd sum 7 and would be dark grey, but the pointer is on it.
  const Case cases[] = {
      {0, 2, kWhite},  {1, 2, kDarkGrey},    {0, 3, kDarkGrey},    {1, 3, kWhite},
      {2, 4, kWhite},  {3, 4, kLit},         {1, 4, kDarkGrey},    {9, 3, kDark},
      {0, 4, kTeal},   {9, 4, kTeal},        {8, 4, kGreen},       {2, 5, kFinalsGreen},
      {3, 5, kYellow}, {8, 5, kFinalsGreen}, {7, 0, kTeal},        {8, 0, kGreen},
      {1, 0, kTeal},   {2, 0, kFinalsGreen}, {3, 0, kYellow},      {6, 0, kFinalsGreen},
      {2, 1, kYellow}, {3, 1, kFinalsGreen}, {7, 1, kFinalsGreen}, {8, 1, kTeal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fill(image, c.c, c.r), c.fill)
        << std::hex << "cell " << std::dec << c.c << "," << c.r;
  }
}

TEST_F(TenColumnPaint, LabelsAndFontsFollowCaseAndCellSize) {
  FakeCanvas lower = Record();
  EXPECT_EQ(LabelText(lower, 0, 2), "q");
  EXPECT_EQ(LabelText(lower, 6, 3), " j");
  EXPECT_EQ(LabelText(lower, 2, 5), "ng");
  EXPECT_EQ(LabelText(lower, 6, 0), "uür");
  EXPECT_EQ(LabelText(lower, 8, 0), "中>");
  EXPECT_EQ(LabelText(lower, 9, 0), "标c>");
  const int w = f.W();
  const int h = f.H();
  EXPECT_EQ(Label(lower, 0, 2)->font, (Font{"Arial", h / 2, w / 4, 900}));
  EXPECT_EQ(Label(lower, 9, 3)->font, (Font{"Arial", h / 2, w / 16, 900}));
  EXPECT_EQ(Label(lower, 0, 4)->font, (Font{"Courier New", h / 2, w / 8, 900}));
  EXPECT_EQ(Label(lower, 7, 0)->font, (Font{"Courier New", h / 2, w / 4, 900}));

  // The capital labels are not just the small ones in upper case: " j" loses its space and "ng"
  // becomes "H".
  m.CapsState = 1;
  FakeCanvas upper = Record();
  EXPECT_EQ(LabelText(upper, 0, 2), "Q");
  EXPECT_EQ(LabelText(upper, 6, 3), "J");
  EXPECT_EQ(LabelText(upper, 2, 5), "H");
  EXPECT_EQ(LabelText(upper, 7, 0), "Esc");  // named keys never change case

  // Small cells: the letters are half a cell wide.
  f.host.window.right = f.host.window.left + 250;
  // Cells are computed from the window size, so they shrink only after ComputeKeyCells. Label()
  // uses the current cell size, so the earlier recordings can no longer be searched from here on.
  m.WindowWidth = 250;
  m.ComputeKeyCells();
  FakeCanvas small = Record();
  ASSERT_LE(m.CellWidth, 30);
  EXPECT_EQ(Label(small, 0, 2)->font.width, m.CellWidth / 2);
  EXPECT_EQ(Label(small, 0, 4)->font.width, m.CellWidth / 8);  // Courier New labels keep theirs
}

TEST_F(TenColumnPaint, PaintingReadsTheAnchorClampedAndChangesNothing) {
  // Column 9 is painted as if it were 6: row 5 starts at 6 - 2 = 4 and Esc lands at 6 + 3 = 9. The
  // stored anchor must stay 9.
  m.AnchorCell.column = 9;
  FakeCanvas dc = Record();
  EXPECT_EQ(m.AnchorCell.column, 9);
  EXPECT_EQ(LabelText(dc, 4, 5), "ng");   // row 5 from A - 2 = 4
  EXPECT_EQ(LabelText(dc, 9, 0), "Esc");  // the right group keeps only its Esc
  EXPECT_EQ(LabelText(dc, 3, 0), "Zoom");
  // Column 2 needs no clamping: row 5 starts at 0 and Esc is at 5.
  m.AnchorCell.column = 2;
  dc = Record();
  EXPECT_EQ(LabelText(dc, 0, 5), "ng");
  EXPECT_EQ(LabelText(dc, 5, 0), "Esc");
  EXPECT_EQ(LabelText(dc, 9, 0), "Zoom");
  EXPECT_EQ(LabelText(dc, 9, 1), "n");
}

TEST_F(TenColumnPaint, AHeldStrokeShowsItsStrokeCellAndInitialHints) {
  // The held button and the armed stroke together turn the Esc cell (7,0) into the stroke cell.
  m.ButtonDown = 1;
  m.StrokeArmed = 1;
  m.StartKey = "z";
  // The hint appears beside the start key: "z" is at (1,4), and "zh" takes the place of Shift at
  // (0,4).
  PointAt(1, 4);
  QImage image = Paint();
  FakeCanvas dc = Record();
  EXPECT_EQ(Fill(image, 7, 0), kYellow);
  EXPECT_EQ(LabelText(dc, 7, 0), "o");
  EXPECT_EQ(Fill(image, 0, 4), kYellow);
  EXPECT_EQ(LabelText(dc, 0, 4), "zh");

  m.StartKey = "Z";  // a shifted start shows no hint
  EXPECT_EQ(LabelText(Record(), 0, 4), "Shift");
  m.StartKey = "s";
  PointAt(0, 3);
  EXPECT_EQ(LabelText(Record(), 0, 3), "sh");
  m.StartKey = "c";
  PointAt(3, 4);
  EXPECT_EQ(LabelText(Record(), 2, 4), "ch");

  // StrokeArmed is still 1 here; letting go of the button is enough to bring Esc back.
  m.ButtonDown = 0;
  image = Paint();
  EXPECT_EQ(Fill(image, 7, 0), kTeal);
}

TEST_F(TenColumnPaint, ThePageMenuWhileAStrokeFromSpaceIsHeld) {
  m.PressedLabel = "Space";
  m.ButtonDown = 1;
  PointAt(9, 5);
  EXPECT_EQ(LabelText(Record(), 7, 3), "k");  // no move yet: only over Space itself
  m.PointerMoved = 1;
  // A value that does not fit the menu about Space: the menu must still appear in columns 7 to 9,
  // and painting must not alter the field.
  m.MenuBaseColumn = 3;
  const QImage image = Paint();
  FakeCanvas dc = Record();
  EXPECT_EQ(m.MenuBaseColumn, 3);
  // Menu cells alternate too, teal for an even column + row and green for an odd one. (9,5) would
  // be teal but is the one pointed at.
  EXPECT_EQ(Fill(image, 9, 5), kPurple);
  EXPECT_EQ(Fill(image, 7, 3), kTeal);
  EXPECT_EQ(Fill(image, 8, 5), kGreen);
  EXPECT_EQ(Fill(image, 7, 4), kGreen);
  // These labels have to match the pages that a release on the same cells opens, as the key tests
  // check.
  EXPECT_EQ(LabelText(dc, 7, 3), "拼1");
  EXPECT_EQ(LabelText(dc, 8, 3), "形");
  EXPECT_EQ(LabelText(dc, 9, 3), "数");
  EXPECT_EQ(LabelText(dc, 7, 4), "PY3");
  EXPECT_EQ(LabelText(dc, 8, 4), "Space");
  EXPECT_EQ(LabelText(dc, 9, 4), "英2");
  EXPECT_EQ(LabelText(dc, 7, 5), "英1");
  EXPECT_EQ(LabelText(dc, 8, 5), "拼2");
  EXPECT_EQ(LabelText(dc, 9, 5), "标");
}

TEST_F(TenColumnPaint, TheSymbolFaceWithItsCtrlAndFnKeys) {
  m.SymbolFace = 1;
  m.FnLatch = 1;
  m.CtrlLatch = 1;
  QImage image = Paint();
  FakeCanvas dc = Record();
  EXPECT_EQ(LabelText(dc, 0, 2), "F1");
  EXPECT_EQ(LabelText(dc, 9, 2), "F10");
  EXPECT_EQ(LabelText(dc, 7, 3), "F11");
  EXPECT_EQ(LabelText(dc, 8, 3), "F12");
  EXPECT_EQ(Fill(image, 1, 4), kLit);    // Ctrl lit while latched
  EXPECT_EQ(Fill(image, 4, 5), kWhite);  // row 5 is the symbol bar
  EXPECT_EQ(LabelText(dc, 8, 0), "");    // the language key is blank on this face
  EXPECT_EQ(LabelText(dc, 8, 1), "abc");

  // With both latches off, holding Ctrl at (1,4) is what lights it and puts its shortcut keys on
  // the cells around it.
  m.FnLatch = 0;
  m.CtrlLatch = 0;
  m.ButtonDown = 1;
  PointAt(1, 4);
  image = Paint();
  dc = Record();
  EXPECT_EQ(LabelText(dc, 0, 2), "a");
  EXPECT_EQ(LabelText(dc, 1, 3), "Shft");
  EXPECT_EQ(LabelText(dc, 2, 4), "Space");
  EXPECT_EQ(Fill(image, 0, 3), kTeal);
  EXPECT_EQ(Fill(image, 1, 3), kGreen);
  EXPECT_EQ(Fill(image, 1, 4), kLit);
  // The button is still down on the same cell, so only the face decides that the shortcuts vanish.
  m.SymbolFace = 0;
  EXPECT_EQ(LabelText(Record(), 1, 3), "s");  // never on the letter face
}

TEST_F(TenColumnPaint, BackspaceGestureTargets) {
  m.PressedLabel = "Backspace";
  m.ButtonDown = 1;
  m.PointerMoved = 1;
  // Far from both targets only Esc is shown; Del replaces "p" once the pointer is on (8,2).
  PointAt(7, 4);
  QImage image = Paint();
  EXPECT_EQ(Fill(image, 8, 2), kTeal);      // Esc
  EXPECT_EQ(Fill(image, 9, 2), kDarkGrey);  // still "p"
  PointAt(8, 2);
  image = Paint();
  EXPECT_EQ(Fill(image, 9, 2), kDark);  // Del
}

TEST_F(TenColumnPaint, BarsCoverRowZeroOnTheLetterFace) {
  Composed(m).CandidateBar = {G("中国 中 ")};
  QImage image = Paint();
  // Only the disappearance of the Esc colour is checked, so the bar's own colours may change
  // freely.
  EXPECT_NE(Fill(image, 7, 0), kTeal);
  EXPECT_EQ(Fill(image, 7, 1), kFinalsGreen);  // row 1 keeps its keys
  // The candidates are still there, but the symbol face shows row 0 again.
  m.SymbolFace = 1;
  image = Paint();
  EXPECT_EQ(Fill(image, 7, 0), kTeal);

  TenColumnFixture english(PageId::English1);
  Composed(english.frame).WordBar = {"hello "};
  Composed(english.frame).WordBarShown = 1;
  QImage image8(english.frame.WindowWidth, english.frame.WindowHeight, QImage::Format_RGB32);
  {
    QImageCanvas dc(image8);
    english.frame.OnEraseBkgnd(dc);
  }
  // Both fixtures use the default screen, so f's cell size also fits the English page.
  EXPECT_NE(FromQColor(image8.pixelColor(7 * f.W() + f.W() - 6, f.H() - 6)), kTeal);
}

TEST_F(TenColumnPaint, English1DrawsItsOwnFinalsAndItsSymbolFaceAboutTheAnchorAsItIs) {
  TenColumnFixture english(PageId::English1);
  CMainFrame& e = english.frame;
  FakeCanvas dc(e.WindowWidth, e.WindowHeight);
  e.OnEraseBkgnd(dc);
  // Searches backwards, so the first hit is the label drawn last. It captures dc by reference and
  // so reads the new recording after dc is reassigned below. The text stays in GBK.
  auto label = [&](int c, int r) {
    for (auto t = dc.texts.rbegin(); t != dc.texts.rend(); ++t) {
      if (t->x == c * english.W() + 2 && (t->y == r * english.H() || t->y == r * english.H() + 2))
        return t->text;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(label(2, 5), "u");
  EXPECT_EQ(label(8, 5), "n");
  EXPECT_EQ(label(2, 0), "e");
  EXPECT_EQ(label(7, 1), "o");
  EXPECT_EQ(label(8, 0), "EN>");
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(label(9, 0),
            "\xb1\xea"
            "e>");

  e.SymbolFace = 1;
  // Here column 0 is used unclamped: Esc is at 0 + 3 = 3, not at 5 as it would be from column 2.
  e.AnchorCell.column = 0;
  dc = FakeCanvas(e.WindowWidth, e.WindowHeight);
  e.OnEraseBkgnd(dc);
  EXPECT_EQ(label(3, 0), "Esc");
  EXPECT_EQ(label(7, 0), "Zoom");
  EXPECT_EQ(label(0, 0), "n");
  EXPECT_EQ(label(3, 1), "o");
  EXPECT_EQ(e.AnchorCell.column, 0);
}

TEST_F(TenColumnPaint, LatinFacesAreTheirLiberationEquivalentsAndChineseLabelsShow) {
  // QFontInfo reports the font really found, not the one asked for, so the Liberation fonts must
  // be installed.
  EXPECT_EQ(QFontInfo(ToQFont({"Arial", 30, 0, 900})).family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(ToQFont({"Courier New", 30, 0, 900})).family(), "Liberation Mono");
  // The label "中>" of cell (8, 0) is drawn, not left as empty boxes: its
  // first character covers text-coloured pixels.
  const QImage image = Paint();
  int ink = 0;
  // The area starts at the label's left edge and is half a cell high and equally wide, about one
  // Chinese character at this font height.
  const int x0 = 8 * f.W() + 2;
  for (int y = 0; y < f.H() / 2; ++y) {
    for (int x = x0; x < x0 + f.H() / 2; ++x) {
      // Only the exact text colour counts; blended edge pixels do not.
      if (FromQColor(image.pixelColor(x, y)) == 0x004000) ++ink;
    }
  }
  EXPECT_GT(ink, 30);
}

}  // namespace
}  // namespace korvane::pages_test
