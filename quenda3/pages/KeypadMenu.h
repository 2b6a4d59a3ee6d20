// What the numeric keypad, the stock keypad and the radical page share: their
// palette, and the page menu that a stroke from the keypads' "SP " key opens.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/VirtualKeys.h"
#include "quenda3/frame/PageHost.h"
#include "quenda3/frame/Palette.h"

namespace korvane::pads {

// The palette of the pads.

// The label a press on "SP " stores in PadLabel.
inline constexpr const char* kSpaceLabel = "Space";

// One cell of the keypads' page menu: released on it, a stroke from "SP "
// opens `page`.
struct MenuCell {
  int column;
  int row;
  PageId page;
  const CString& label;
  COLORREF fill;
  COLORREF text;
};

// The seven cells, in the order the pop-up draws them.
const MenuCell* KeypadMenuCells(int& count);
// The page that the menu cell (column, row) opens, or nullptr.
const MenuCell* KeypadMenuCellAt(int column, int row);

// The keypads' font: "Courier New", weight 900, half a cell high, an eighth
// of a cell wide (half a cell on very small cells).
Font KeypadFont(int cellWidth, int cellHeight);

// A stroke from "SP " released on (column, row) opens the page of that menu
// cell; false when the cell is no menu cell.
bool OpenKeypadMenuPage(PageHost& m, int column, int row);
// The keys of a keypad, `labels` row by row: grey and white by turns, the
// outer columns dark, the key under the pointer marked.
void PaintKeypadKeys(FrameView& m, Canvas& dc, int columns, int rows, const CString& labels);
// The seven menu cells over the keys, the one under the pointer marked.
void PaintKeypadPageMenu(FrameView& m, Canvas& dc);

}  // namespace korvane::pads
