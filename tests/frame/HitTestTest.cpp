// Client points to key cells and fine positions.
#include <gtest/gtest.h>

#include "tests/frame/RecordingFrame.h"

namespace korvane {
namespace {

// Checks how a client point turns into a key cell and into a finer position within the cells. The
// tests set the cell sizes, run a hit-test and compare the column and row it writes with values on
// both sides of an edge. A point past an edge gives OFF_GRID for that axis alone. Hit-testing
// reads the frame without changing it; storing the hit and refreshing the fine units are separate
// steps that come afterwards.
struct AxisCase {
  int v;
  int expected;
};

class HitTest : public ::testing::Test {
 protected:
  FrameFixture f;
};

// A cell owns its right and bottom edge: the index is (v - 1) / size, with 0 counted into cell 0.
// At width 100, x = 100 stays in column 0 and 101 opens column 1. Twelve columns end at 1200,
// seven rows at 350.
TEST_F(HitTest, CellColumnsAndRowsOf100By50Cells) {
  f.frame.CellWidth = 100;
  f.frame.CellHeight = 50;
  const AxisCase columns[] = {{0, 0},     {1, 0},     {100, 0},         {101, 1},      {200, 1},
                              {1200, 11}, {1199, 11}, {1201, OFF_GRID}, {-1, OFF_GRID}};
  for (const AxisCase& c : columns) {
    // No expected value is 77, so an output left unwritten fails the comparison.
    int column = 77, row = 77;
    f.frame.HitTestCell(column, row, c.v, 25);
    EXPECT_EQ(column, c.expected) << "x " << c.v;
    EXPECT_EQ(row, 0);
  }
  const AxisCase rows[] = {{0, 0},   {1, 0},          {50, 0},       {51, 1},
                           {350, 6}, {351, OFF_GRID}, {-5, OFF_GRID}};
  for (const AxisCase& c : rows) {
    int column = 77, row = 77;
    f.frame.HitTestCell(column, row, 150, c.v);
    EXPECT_EQ(row, c.expected) << "y " << c.v;
    EXPECT_EQ(column, 1);
  }
}

TEST_F(HitTest, RowsAndColumnsAreJudgedApart) {
  f.frame.CellWidth = 100;
  f.frame.CellHeight = 50;
  int column = 0, row = 0;
  f.frame.HitTestCell(column, row, 450, 400);  // below the grid, within its width
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, OFF_GRID);
  f.frame.HitTestCell(column, row, 5000, 30);
  EXPECT_EQ(column, OFF_GRID);
  EXPECT_EQ(row, 0);
}

TEST_F(HitTest, FinePositions) {
  // These stored units are stale. The hit-test takes 100 / 8 = 12 from the cell width, so x = 13
  // is column 1; the stored unit of 1 would make it 12.
  f.frame.FineUnitX = f.frame.FineUnitY = 1;
  f.frame.CellWidth = 100;  // unit 12
  f.frame.CellHeight = 50;  // unit 6
  // The 881 fine columns end at 881 * 12 = 10572; the 441 rows below end at 441 * 6.
  const AxisCase columns[] = {{0, 0},  {12, 0},      {13, 1},           {96, 7},
                              {97, 8}, {10572, 880}, {10573, OFF_GRID}, {-1, OFF_GRID}};
  for (const AxisCase& c : columns) {
    int column = 77, row = 77;
    f.frame.HitTestFine(column, row, c.v, 6);
    EXPECT_EQ(column, c.expected) << "x " << c.v;
    EXPECT_EQ(row, 0);
  }
  // The hit-test only classifies; the fine units follow the cells in their own step.
  EXPECT_EQ(f.frame.FineUnitX, 1);
  f.frame.UpdateFineUnits();
  EXPECT_EQ(f.frame.FineUnitX, 12);
  EXPECT_EQ(f.frame.FineUnitY, 6);
  const AxisCase rows[] = {{6, 0}, {7, 1}, {441 * 6, 440}, {441 * 6 + 1, OFF_GRID}};
  for (const AxisCase& c : rows) {
    int column = 77, row = 77;
    f.frame.HitTestFine(column, row, 1, c.v);
    EXPECT_EQ(row, c.expected) << "y " << c.v;
  }
}

TEST_F(HitTest, NarrowCellsHaveAFineUnitOfOne) {
  // 7 / 8 and 3 / 8 round down to 0, so the unit is held at a minimum of 1 and the column is x -
  // 1, up to x = 881.
  f.frame.CellWidth = 7;
  f.frame.CellHeight = 3;
  for (int x = 1; x <= 881; x += 40) {
    int column = 0, row = 0;
    f.frame.HitTestFine(column, row, x, 1);
    EXPECT_EQ(column, x - 1);
  }
  int column = 0, row = 0;
  f.frame.HitTestFine(column, row, 882, 1);
  EXPECT_EQ(column, OFF_GRID);
  f.frame.FineUnitX = f.frame.FineUnitY = 9;
  f.frame.UpdateFineUnits();
  EXPECT_EQ(f.frame.FineUnitX, 1);
  EXPECT_EQ(f.frame.FineUnitY, 1);
}

TEST_F(HitTest, FineColumnOfTheStockBar) {
  f.frame.FineUnitX = f.frame.FineUnitY = 1;
  f.frame.CellWidth = 80;  // unit 10
  f.frame.CellHeight = 40;
  int column = 0;
  int row = 123;
  // The bar has 2641 columns of 10 pixels, so 26410 is the end of column 2640. The huge y plays no
  // part.
  f.frame.HitTestFineColumn(column, row, 2641 * 10, 999999);
  EXPECT_EQ(column, 2640);
  EXPECT_EQ(row, 123);  // never written
  f.frame.HitTestFineColumn(column, row, 2641 * 10 + 1, 5);
  EXPECT_EQ(column, OFF_GRID);
  f.frame.HitTestFineColumn(column, row, 0, 5);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 123);
  EXPECT_EQ(f.frame.FineUnitX, 1);
  f.frame.UpdateFineUnits();
  EXPECT_EQ(f.frame.FineUnitX, 10);
  EXPECT_EQ(f.frame.FineUnitY, 5);
}

TEST_F(HitTest, EveryPageUsesItsOwnHitTests) {
  struct Case {
    PageId page;
    const char* cellTest;  // nullptr: the shared cell test
    bool fineRow;          // the fine row is written
    bool fineColumn;
  };
  const Case cases[] = {
      {PageId::StandardKeyboard, "HitTestStandardKeyboard", true, true},
      {PageId::Keypad, "HitTestKeypad", false, false},
      {PageId::StockKeypad, "HitTestStockKeypad", false, true},
      {PageId::Radical, "HitTestRadicalCell", false, false},
      {PageId::PinyinPY3, nullptr, true, true},
      {PageId::Pinyin2, nullptr, true, true},
      {PageId::English2, nullptr, true, true},
      {PageId::English1, nullptr, true, true},
      {PageId::Pinyin1, nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    f.ShowPage(c.page);
    f.frame.calls.clear();
    // A position the page does not test comes back with the frame's stored value, so -99 survives
    // there.
    f.frame.HitColumn = f.frame.HitRow = f.frame.FineColumn = f.frame.FineRow = -99;
    f.frame.CellWidth += 8;  // a fine unit that no step has taken yet
    const FrameStateCopy before(f.frame);
    PageHit hit = f.frame.HitTestPage({61, 61});
    EXPECT_TRUE(FrameStateCopy(f.frame) == before) << "a hit-test changed the frame";
    if (c.cellTest != nullptr) {
      EXPECT_EQ(f.frame.calls, std::vector<std::string>{c.cellTest});
    } else {
      EXPECT_TRUE(f.frame.calls.empty());
    }
    EXPECT_NE(hit.column, -99);
    EXPECT_NE(hit.row, -99);
    EXPECT_EQ(hit.fineRow != -99, c.fineRow);
    EXPECT_EQ(hit.fineColumn != -99, c.fineColumn);

    // The event's step stores the hit and, where fine positions count, the fine units.
    f.frame.calls.clear();
    f.frame.TrackPointer({61, 61});
    EXPECT_EQ(f.frame.HitColumn, hit.column);
    EXPECT_EQ(f.frame.HitRow, hit.row);
    EXPECT_EQ(f.frame.FineColumn, hit.fineColumn);
    EXPECT_EQ(f.frame.FineRow, hit.fineRow);
    // The wider cell raised the unit by one, so equality means that TrackPointer refreshed it.
    EXPECT_EQ(f.frame.FineUnitX == FineUnitOf(f.frame.CellWidth), c.fineColumn);
  }
}

}  // namespace
}  // namespace korvane
