// The standard keyboard's painter: where the keys lie, their colours under
// the pointer and the latches, the labels of the layers, the Ctrl-stroke
// targets, the page menu and the fonts, read from a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "tests/pages/standard_keyboard/StandardKeyboardFixture.h"
#include "platform/FakeCanvas.h"

namespace korvane {
namespace {

// Fill of a key that is under the pointer or whose latch is set. The two popup colours alternate
// between neighbouring cells. In the cells checked below, kPopupOdd goes with an even sum of
// column and row and kPopupEven with an odd one: (1,3) gives 4 and is odd-coloured, (1,4) gives 5
// and is even-coloured.
constexpr COLORREF kLit = 0x80FF80;
constexpr COLORREF kPopupOdd = 0x408040;
constexpr COLORREF kPopupEven = 0x808000;
constexpr COLORREF kPopupPointer = 0x800080;

// A test sets the frame's state directly or through the mouse helpers, calls Paint, then asks the
// helpers below about the recording. They read the last recording and never repaint, so a change
// of state shows only after another Paint. They find a key through At, that is through the page's
// hit-test, so a key painted away from its hit area gives a wrong colour or label.
class StandardKeyboardPaintTest : public StandardKeyboardTest {
 protected:
  // The cells of the drawn keys, row by row.
  static constexpr int kDrawn[5] = {17, 17, 15, 16, 12};

  FakeCanvas& Paint() {
    // A new canvas for each paint drops the earlier fills and texts, which the searches below
    // would otherwise still find. It also takes up the current window size, which one test changes
    // between paints.
    canvas = FakeCanvas(frame.WindowWidth, frame.WindowHeight);
    Keyboard().DrawStandardKeyboardPage(frame, canvas);
    return canvas;
  }
  // The last fill that covers the point: its colour is what shows there
  // (labels aside).
  std::optional<FakeCanvas::Fill> FillAt(Point p) const {
    std::optional<FakeCanvas::Fill> found;
    for (const auto& f : canvas.fills) {
      // Later fills overwrite earlier ones, so the search runs to the end instead of stopping at
      // the first match. Right and bottom edges are excluded: a fill at x 0 with cx 59 covers 0 to
      // 58, and x 59 belongs to the next key.
      if (p.x >= f.x && p.x < f.x + f.cx && p.y >= f.y && p.y < f.y + f.cy) found = f;
    }
    return found;
  }
  COLORREF ColourOf(int c, int r) {
    auto f = FillAt(At(c, r));
    // With no fill at the point, the result has its top byte set, which no colour expected in
    // these tests has, so the comparison fails.
    return f ? f->colour : 0xFFFFFFFF;
  }
  // The labels drawn on the key at its top-left text position, top line first.
  std::string LabelOf(int c, int r) {
    auto f = FillAt(At(c, r));
    std::string label;
    if (!f) return label;
    for (const auto& t : canvas.texts) {
      // Both lines of a two-line key start at the same x, so the match takes the key's whole
      // height: "!" and then "1" give "!|1". Texts are not hidden by later fills here, so a base
      // label recorded at the same place under a popup would be joined in too.
      if (t.x == f->x + 2 && t.y >= f->y && t.y < f->y + f->cy)
        label += (label.empty() ? "" : "|") + t.text;
    }
    return label;
  }
  // Finds only a text at the very top of the key, so on a two-line key the upper line. The pointer
  // leads into the canvas and is good only until the next Paint; it is null when nothing matches,
  // so callers check it first.
  const FakeCanvas::Text* TextOf(int c, int r) {
    auto f = FillAt(At(c, r));
    for (const auto& t : canvas.texts) {
      if (f && t.x == f->x + 2 && t.y == f->y) return &t;
    }
    return nullptr;
  }
  // Counts keys, not fills, over the 77 drawn cells. Comparing the count with the expected list
  // catches a key that is lit but should not be.
  int LitKeys() {
    int n = 0;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < kDrawn[r]; ++c) n += ColourOf(c, r) == kLit ? 1 : 0;
    }
    return n;
  }

  FakeCanvas canvas;
};

TEST_F(StandardKeyboardPaintTest, EachKeyLightsWhereTheHitTestPutsThePointer) {
  const int w = frame.CellWidth;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < kDrawn[r]; ++c) {
      SCOPED_TRACE(testing::Message() << "key " << c << "," << r);
      frame.HitColumn = c;
      frame.HitRow = r;
      Paint();
      int lit = 0;
      for (const auto& f : canvas.fills) {
        // The filler is not a key of its own. If it were counted when lit, a row's last key would
        // give two lit fills instead of one.
        if (f.colour != kLit || f.x == 17 * w) continue;  // the filler at the row's end
        ++lit;
        // No key has column or row -99, so an output that the hit-test leaves unset fails the
        // comparison.
        int column = -99, row = -99;
        Keyboard().HitTestStandardKeyboard(frame, column, row, f.x + f.cx / 2, f.y + f.cy / 2);
        EXPECT_EQ(column, c);
        EXPECT_EQ(row, r);
        EXPECT_EQ(f.cy, frame.CellHeight);
      }
      EXPECT_EQ(lit, 1);
    }
  }
}

TEST_F(StandardKeyboardPaintTest, BaseColoursAndTheFillersAtTheRowEnds) {
  // With no column under the pointer and no latch set, the keys show their base colours.
  frame.HitColumn = OFF_GRID;
  Paint();
  // The background has to be the first fill, since whatever was painted before it would be
  // covered.
  EXPECT_EQ(canvas.fills.front(),
            (FakeCanvas::Fill{0, 0, frame.WindowWidth, 5 * frame.CellHeight, 0xBCBCBC}));
  struct Case {
    int c, r;
    COLORREF fill, text;
  };
  // Grey labels on the dark keys, white on the others.
  const Case cases[] = {{0, 0, 0x2E2E2E, 0x808080},  {1, 0, 0x646464, 0xFFFFFF},
                        {2, 0, 0x808080, 0xFFFFFF},  {13, 0, 0x646464, 0xFFFFFF},
                        {14, 0, 0x2E2E2E, 0x808080}, {1, 1, 0x808080, 0xFFFFFF},
                        {12, 2, 0x2E2E2E, 0x808080}, {13, 3, 0x2E2E2E, 0x808080},
                        {9, 4, 0x2E2E2E, 0x808080},  {11, 4, 0x808080, 0xFFFFFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColourOf(c.c, c.r), c.fill) << c.c << "," << c.r;
    ASSERT_NE(TextOf(c.c, c.r), nullptr);
    EXPECT_EQ(TextOf(c.c, c.r)->textColour, c.text);
  }
  // The colour of each row's last key runs on from 17 W.
  const COLORREF lastFills[5] = {0x808080, 0x646464, 0x808080, 0x646464, 0x808080};
  for (int r = 0; r < 5; ++r) {
    auto f = FillAt({17 * frame.CellWidth + 1, r * frame.CellHeight + 1});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->colour, lastFills[r]) << "row " << r;
  }
  EXPECT_EQ(LitKeys(), 0);

  // A lit key keeps the text of its base colour: grey on a dark key.
  frame.HitColumn = 14;
  frame.HitRow = 0;
  // One Shift latch lights both Shift keys, (0,3) and (11,3), while Backspace is lit by the
  // pointer. Of the three only column 11 has a light base, hence its white text.
  frame.ShiftLatch = 1;
  Paint();
  for (auto [c, r] : {std::pair{14, 0}, {0, 3}, {11, 3}}) {
    EXPECT_EQ(ColourOf(c, r), kLit) << c << "," << r;
    ASSERT_NE(TextOf(c, r), nullptr);
    EXPECT_EQ(TextOf(c, r)->textColour, c == 11 ? 0xFFFFFFu : 0x808080u) << c << "," << r;
  }
}

// Every label stays clear of its key's right edge, so that it never runs
// into the label of the key beside it ("Backspace" and "PgUp", "Rbutton" and
// "Ctrl"), at the start size and in small cells.
TEST_F(StandardKeyboardPaintTest, LabelsKeepClearOfTheNextKey) {
  for (int preset = 0; preset < 6; ++preset) {
    SCOPED_TRACE(testing::Message() << "preset " << preset);
    frame.HitColumn = OFF_GRID;
    Paint();
    // A sixteenth of the cell, but at least 2 pixels: a width of 59 gives 3, a width of 30 gives 1
    // and so 2.
    const int margin = std::max(2, frame.CellWidth / 16);
    int labels = 0;
    for (const FakeCanvas::Text& t : canvas.texts) {
      auto key = FillAt({t.x, t.y});
      ASSERT_TRUE(key.has_value()) << t.text;
      // A right edge of 0 would pass the next check without proving anything.
      ASSERT_GT(t.right, 0) << t.text << " is not fitted to its key";
      EXPECT_LE(t.right, key->x + key->cx - margin)
          << t.text << " may reach x " << t.right << " in a key ending at " << key->x + key->cx;
      ++labels;
    }
    // There are 77 drawn keys and some carry two lines, so a paint that leaves out labels cannot
    // pass unnoticed.
    EXPECT_GT(labels, 77);
    // Stepping at the end lets the first pass check the start size.
    frame.CycleWindowSize();
  }
}

TEST_F(StandardKeyboardPaintTest, LatchesLabelsAndLayers) {
  struct Case {
    const char* name;
    int shift, caps, ctrl, alt, fn;
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<std::pair<int, int>, const char*>> labels;
  };
  const Case cases[] = {
      {"plain",
       0,
       0,
       0,
       0,
       0,
       {},
       {{{1, 1}, "q"}, {{7, 2}, " j"}, {{2, 0}, "!|1"}, {{13, 0}, "+|="}, {{11, 1}, "{|["}}},
      {"Shift", 1, 0, 0, 0, 0, {{0, 3}, {11, 3}}, {{{1, 1}, "Q"}, {{7, 3}, "M"}, {{2, 0}, "!|1"}}},
      {"Caps and Shift", 1, 1, 0, 0, 0, {{0, 2}, {0, 3}, {11, 3}}, {{{1, 2}, "A"}}},
      {"Caps", 0, 1, 0, 0, 0, {{0, 2}}, {{{9, 2}, "L"}}},
      {"Ctrl", 0, 0, 1, 0, 0, {{0, 4}, {6, 4}}, {{{1, 1}, "q"}}},
      {"Alt", 0, 0, 0, 1, 0, {{2, 4}, {4, 4}}, {}},
      {"FN",
       0,
       0,
       0,
       0,
       1,
       {{13, 3}},
       {{{1, 0}, "F1"}, {{12, 0}, "F12"}, {{13, 0}, "+|="}, {{11, 4}, "PY3"}}},
  };
  frame.HitColumn = OFF_GRID;
  frame.HitRow = OFF_GRID;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All five states are written for each case, so nothing carries over from the case before.
    frame.ShiftLatch = c.shift;
    frame.CapsState = c.caps;
    frame.CtrlLatch = c.ctrl;
    frame.AltLatch = c.alt;
    frame.FnLatch = c.fn;
    Paint();
    for (auto [col, row] : c.lit) EXPECT_EQ(ColourOf(col, row), kLit) << col << "," << row;
    EXPECT_EQ(LitKeys(), static_cast<int>(c.lit.size()));
    for (const auto& [cell, label] : c.labels) EXPECT_EQ(LabelOf(cell.first, cell.second), label);
  }
}

TEST_F(StandardKeyboardPaintTest, LeftCtrlStrokeTargets) {
  // The button stays down through the paints that follow, because the targets show only while the
  // stroke is held.
  Move(0, 4);
  Press(0, 4);
  Paint();
  EXPECT_EQ(ColourOf(0, 4), kLit);
  EXPECT_EQ(ColourOf(0, 3), kPopupEven);
  EXPECT_EQ(ColourOf(1, 2), kPopupEven);
  EXPECT_EQ(ColourOf(2, 3), kPopupEven);
  EXPECT_EQ(ColourOf(1, 3), kPopupOdd);
  EXPECT_EQ(ColourOf(1, 4), kPopupEven);
  EXPECT_EQ(ColourOf(2, 4), kPopupOdd);
  EXPECT_EQ(ColourOf(3, 4), kPopupEven);
  EXPECT_EQ(LabelOf(1, 4), "c");
  EXPECT_EQ(LabelOf(2, 4), "v");
  EXPECT_EQ(LabelOf(1, 3), "z");
  EXPECT_EQ(ColourOf(7, 4), 0x646464u) << "the right side's targets stay hidden";

  Move(1, 3);  // on a target
  Paint();
  EXPECT_EQ(ColourOf(1, 3), kPopupPointer);
  EXPECT_EQ(ColourOf(1, 4), kPopupEven);

  // Leaving the columns takes the targets away though the button is still down: the cells get back
  // their base colours and labels, such as "Start".
  Move(4, 4);  // column 4 is outside the left targets' columns
  Paint();
  EXPECT_EQ(ColourOf(4, 4), kLit);
  EXPECT_EQ(ColourOf(1, 2), 0x646464u);
  EXPECT_EQ(LabelOf(1, 4), "Start");

  Release(4, 4);
  Paint();
  EXPECT_EQ(ColourOf(3, 4), 0x646464u) << "no targets after the release";
}

TEST_F(StandardKeyboardPaintTest, RightCtrlStrokeTargets) {
  Move(6, 4);
  Press(6, 4);
  // The key where the stroke began picks the set, not the pointer's place: from the right Ctrl,
  // "x" lies at (12,3), from the left one at (2,3).
  Move(12, 3);
  Paint();
  EXPECT_EQ(ColourOf(12, 3), kPopupPointer);
  EXPECT_EQ(LabelOf(12, 3), "x");
  EXPECT_EQ(ColourOf(11, 3), kPopupOdd);
  EXPECT_EQ(LabelOf(11, 3), "Shift");
  EXPECT_EQ(ColourOf(4, 4), kPopupOdd);
  EXPECT_EQ(LabelOf(4, 4), "z");
  EXPECT_EQ(LabelOf(5, 4), "a");
  EXPECT_EQ(LabelOf(7, 4), "c");
  EXPECT_EQ(LabelOf(8, 4), "v");
  EXPECT_EQ(ColourOf(8, 4), kPopupOdd);
  EXPECT_EQ(ColourOf(1, 3), 0x808080u) << "the left side's targets stay hidden";
  EXPECT_EQ(ColourOf(0, 3), 0x2E2E2Eu);
}

TEST_F(StandardKeyboardPaintTest, PageMenuWhileAStrokeFromTheSpaceBarIsHeld) {
  // The literals are split before a digit because a hex escape takes in all hex digits that follow
  // it.
  const char* labels[8] = {"PY3",
                           "\xd3\xa2"
                           "2",
                           "\xd3\xa2"
                           "1",
                           "\xc6\xb4"
                           "2",
                           "\xb1\xea",
                           "\xc6\xb4"
                           "1",
                           "\xd0\xce",
                           "\xca\xfd"};
  Move(3, 4);
  Press(3, 4);
  Paint();
  const int w = frame.CellWidth;
  // For W = 60 this is 75, so entry 1 starts at 135, the left bound the hit-test gives for column
  // 1 of row 3.
  const int left = w + w / 4;  // the row-3 stagger
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE(c);
    auto f = FillAt({c * w + left + w / 2, 3 * frame.CellHeight + 5});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->x, c * w + left);
    EXPECT_EQ(f->colour, c % 2 == 1 ? kPopupOdd : kPopupEven);
    bool found = false;
    for (const auto& t : canvas.texts)
      found = found || (t.x == f->x + 2 && t.text == labels[c - 1]);
    EXPECT_TRUE(found);
  }
  // Column 10 lies beyond the eight entries: the menu stays open and entry 4 keeps its plain
  // colour.
  Move(10, 3);
  Paint();
  EXPECT_EQ(FillAt({4 * w + left + 5, 3 * frame.CellHeight + 5})->colour, kPopupEven);
  Move(4, 3);
  Paint();
  EXPECT_EQ(FillAt({4 * w + left + 5, 3 * frame.CellHeight + 5})->colour, kPopupPointer);
  // One row above or below, the menu is gone although the space bar is still held, and the key's
  // base colour shows.
  for (auto [c, r] : {std::pair{4, 2}, {4, 4}}) {
    Move(c, r);
    Paint();
    EXPECT_EQ(FillAt({4 * w + left + 5, 3 * frame.CellHeight + 5})->colour, 0x646464u)
        << c << "," << r;
  }
}

TEST_F(StandardKeyboardPaintTest, FontsPerGroupAndInSmallCells) {
  struct Case {
    int width, height;
    int arial, courier, numberRow, arrows;
  };
  // Arial letter keys W/4 (W/2 in small cells), Courier W/6, the number row
  // W/4 always, the arrows W/6 (W/2 in small cells).
  const Case cases[] = {{59, 66, 14, 9, 14, 9}, {30, 66, 15, 5, 7, 15}, {59, 10, 29, 9, 14, 29}};
  // Either a narrow or a low cell counts as small. Width 59 gives 59/4 = 14 and 59/6 = 9; width 30
  // gives 30/2 = 15, 30/6 = 5 and 30/4 = 7; height 10 at width 59 gives 59/2 = 29 for letters and
  // arrows.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // The cell size is set directly, without resizing the window, so sizes can be tried that need
    // not match a window preset.
    frame.CellWidth = c.width;
    frame.CellHeight = c.height;
    frame.HitColumn = OFF_GRID;
    Paint();
    auto fontAt = [&](int col, int row) {
      Point p = At(col, row);
      for (const auto& t : canvas.texts) {
        auto f = FillAt(p);
        if (f && t.x == f->x + 2 && t.y == f->y) return t.font;
      }
      return Font{};
    };
    EXPECT_EQ(fontAt(1, 1), (Font{"Arial", c.height / 2, c.arial, 900}));
    EXPECT_EQ(fontAt(0, 0), (Font{"Courier New", c.height / 2, c.courier, 900}));
    EXPECT_EQ(fontAt(2, 0), (Font{"Courier New", c.height / 2, c.numberRow, 900}));
    EXPECT_EQ(fontAt(8, 4), (Font{"Arial", c.height / 2, c.arrows, 900}));
  }
}

}  // namespace
}  // namespace korvane
