// Stroke recording on pages 拼2 and 英2 through the window's dispatch: arming,
// start values, pressed labels, the codes and trace of the moves, the anchor
// column, and the release step of page 英2.
#include <gtest/gtest.h>

#include "tests/pages/eleven_column/ElevenColumnFixture.h"
#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane {
namespace {

// Checks what a press stores and what each following move adds to a stroke. A press decides
// whether the stroke is armed and sets the start key, the pressed label and the anchor column.
// Each move of an armed stroke on the letter face then appends one code, read relative to the
// anchor in the finals rows, and one trace sample. The two fixtures run the same kind of steps on
// pages 拼2 and 英2, whose arming rules and letter maps differ.
class Pinyin2StrokeTest : public ::testing::Test {
 protected:
  ElevenColumnFixture f{PageId::Pinyin2};
  CMainFrame& m = f.frame;
};

TEST_F(Pinyin2StrokeTest, MovesRecordOneCodeAndOneSampleEach) {
  f.Press(3, 2);
  EXPECT_EQ(m.StrokeArmed, 1);
  EXPECT_EQ(m.StartKey, "d");
  EXPECT_EQ(m.PressedLabel, "");
  // Repeated moves inside one cell count separately, so three of them give "ddd". The Shift cell
  // has no letter and gives 0.
  f.Move(3, 2);
  f.Move(3, 2);
  f.Move(3, 2);
  f.Move(0, 2);
  EXPECT_EQ(m.StrokeCode, "ddd0");
  // 93 x 66 cells: fine units of 11 and 8 pixels; the middle of (3,2) is
  // fine (29, 20), of (0,2) fine (4, 20).
  EXPECT_EQ(m.StrokeTraceX, "29292904");
  // Each sample takes two digits. For (3,2) the middle is x = 3 * 93 + 46 = 325 and y = 2 * 66 +
  // 33 = 165, so 325 / 11 gives 29 and 165 / 8 gives 20. The 4 of column 0 is padded to "04".
  EXPECT_EQ(m.StrokeTraceY, "20202020");
}

TEST_F(Pinyin2StrokeTest, FinalsRowsCodeAroundTheAnchorColumn) {
  // A press on a side key of rows 0-1 arms the stroke without a start letter
  // and puts the anchor column at 4.
  m.AnchorCell = {9, 2};
  // The anchor of 9 set before must not survive this press.
  f.Press(0, 0);
  EXPECT_EQ(m.StrokeArmed, 1);
  EXPECT_EQ(m.StartKey, "");
  EXPECT_EQ(m.PressedLabel, "!");
  EXPECT_EQ(m.AnchorCell.column, 4);
  for (auto [c, r] : {std::pair{7, 0}, {1, 1}, {8, 4}, {1, 4}, {6, 0}, {2, 4}}) f.Move(c, r);
  // Read from anchor 4: (7,0) is three columns to the right and gives o, (6,0) two to the right
  // gives V, and (2,4) two to the left gives H. Cell (1,4) has no final there and gives 0.
  EXPECT_EQ(m.StrokeCode, "oNe0VH");
}

TEST_F(Pinyin2StrokeTest, ShiftAndRowFourArmNothing) {
  for (auto [c, r] : {std::pair{0, 2}, {3, 4}, {9, 4}}) {
    f.Press(c, r);
    EXPECT_EQ(m.StrokeArmed, 0) << c << "," << r;
    f.Move(4, 2);
    f.Move(5, 3);
    EXPECT_EQ(m.StrokeCode, "") << c << "," << r;
    // Ends the press so that the next cell starts from a released button.
    f.Release(5, 3);
  }
}

TEST_F(Pinyin2StrokeTest, StartValuesTakeTheLatchedCase) {
  m.ShiftLatch = 1;
  f.Press(2, 0);
  EXPECT_EQ(m.StartKey, "NG");
  f.Release(2, 0);
  m.ShiftLatch = 0;
  m.CapsState = 1;
  f.Press(6, 0);
  // This final has no upper-case form, so Caps Lock leaves it unchanged, while "ng" became "NG"
  // above.
  EXPECT_EQ(m.StartKey, eleven::kFinalUeR);
}

TEST_F(Pinyin2StrokeTest, SymbolFaceKeepsConsonantStartsAndLabels) {
  m.SymbolFace = 1;
  f.Press(3, 3);
  EXPECT_EQ(m.StrokeArmed, 1);
  // The consonant is stored as the start even though the symbol face is shown.
  EXPECT_EQ(m.StartKey, "c");
  f.Release(3, 3);
  m.FnLatch = 1;
  f.Press(4, 0);
  EXPECT_EQ(m.PressedLabel, "F11");
  EXPECT_EQ(m.StartKey, "");
}

TEST_F(Pinyin2StrokeTest, PressOnTheLetterFaceKeepsTheAnchorWithinTheFinals) {
  // On the letter face the anchor is limited to columns 2 to 7: a press in column 0 gives 2, in
  // column 10 gives 7, and column 5 stays. On the symbol face the pressed column is taken as it
  // is.
  struct Case {
    int column, row, face, anchor;
  } const cases[] = {{0, 3, 0, 2}, {10, 2, 0, 7}, {5, 3, 0, 5}, {0, 3, 1, 0}, {10, 2, 1, 10}};
  for (const Case& c : cases) {
    m.SymbolFace = c.face;
    f.Press(c.column, c.row);
    EXPECT_EQ(m.AnchorCell.column, c.anchor) << c.column << "," << c.row << " face " << c.face;
    f.Release(c.column, c.row);
  }
}

class English2StrokeTest : public ::testing::Test {
 protected:
  ElevenColumnFixture f{PageId::English2};
  CMainFrame& m = f.frame;
};

TEST_F(English2StrokeTest, LetterMapAroundTheAnchorColumn) {
  f.Press(7, 1);
  EXPECT_EQ(m.StartKey, "o");
  EXPECT_EQ(m.StrokeArmed, 1);
  EXPECT_EQ(m.PressedLabel, "");
  for (auto [c, r] :
       {std::pair{2, 1}, {3, 1}, {4, 1}, {7, 1}, {2, 4}, {6, 4}, {5, 3}, {0, 2}, {8, 0}})
    f.Move(c, r);
  // Nine moves give nine codes; the last two cells, (0,2) and (8,0), carry no letter and give 0.
  EXPECT_EQ(m.StrokeCode, "oaeoueh00");
  // Two digits for each of the nine moves, including those coded 0.
  EXPECT_EQ(m.StrokeTraceX.size(), 18u);
}

TEST_F(English2StrokeTest, SideKeysAndShiftArmNothing) {
  m.ShiftLatch = 1;
  f.Press(0, 2);
  EXPECT_EQ(m.PressedLabel, "Shift");
  EXPECT_EQ(m.StrokeArmed, 0);
  f.Move(3, 2);
  EXPECT_EQ(m.StrokeCode, "");
  f.Release(3, 2);
  f.Press(0, 0);
  // Unlike on page 拼2, a side key of row 0 does not arm a stroke here.
  EXPECT_EQ(m.StrokeArmed, 0);
  EXPECT_EQ(m.PressedLabel, "!");
}

TEST_F(English2StrokeTest, SymbolFacePressArmsButRecordsNothing) {
  m.SymbolFace = 1;
  f.Press(3, 0);
  EXPECT_EQ(m.PressedLabel, "|");
  // Arming alone is not enough to record: the move below adds no code while the symbol face is
  // shown.
  EXPECT_EQ(m.StrokeArmed, 1);
  EXPECT_EQ(m.StartKey, "");
  f.Move(4, 2);
  EXPECT_EQ(m.StrokeCode, "");
}

TEST_F(English2StrokeTest, ReleasePastTwelveCellsIsOffTheGrid) {
  m.HitColumn = 5;
  // Called directly with a chosen point. An x of exactly 12 cell widths still leaves the hit
  // column alone; one pixel more, or any x below 0 such as -1, sets it to OFF_GRID.
  m.PageAs<ElevenColumnPage>(PageId::English2).ReleaseEnglish2Letter(m, 0, {12 * m.CellWidth, 10});
  EXPECT_EQ(m.HitColumn, 5);
  m.PageAs<ElevenColumnPage>(PageId::English2)
      .ReleaseEnglish2Letter(m, 0, {12 * m.CellWidth + 1, 10});
  EXPECT_EQ(m.HitColumn, OFF_GRID);
  // Put back to 5 so that the next check sees a fresh change to OFF_GRID.
  m.HitColumn = 5;
  m.PageAs<ElevenColumnPage>(PageId::English2).ReleaseEnglish2Letter(m, 0, {-1, 10});
  EXPECT_EQ(m.HitColumn, OFF_GRID);
}

}  // namespace
}  // namespace korvane
