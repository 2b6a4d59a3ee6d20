// The page menu of the two keypads and the painting they share.
#include "quenda3/pages/KeypadMenu.h"

#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/Palette.h"

namespace korvane {

namespace pads {

namespace {

// Each cell occurs once, so a lookup has one answer. Cell (0, 2) has no entry because
// OnKeypadButtonUp types a space for a release there before it asks for a menu page.
const MenuCell kMenu[] = {
    {0, 3, PageId::Pinyin1, H88, kTeal, kBlack},             // 拼1
    {0, 1, PageId::StandardKeyboard, H82, kTeal, kBlack},    // 标
    {1, 0, PageId::English2, H78, kTeal, kBlack},            // 英2
    {1, 2, PageId::PinyinPY3, H79, kTeal, kBlack},           // PY3
    {0, 0, PageId::English1, H205, kGreen, kDarkGreenText},  // 英1
    {1, 1, PageId::Pinyin2, H84, kGreen, kDarkGreenText},    // 拼2
    {1, 3, PageId::Radical, H81, kGreen, kDarkGreenText},    // 形
};

}  // namespace

const MenuCell* KeypadMenuCells(int& count) {
  count = static_cast<int>(std::size(kMenu));
  return kMenu;
}

const MenuCell* KeypadMenuCellAt(int column, int row) {
  for (const MenuCell& cell : kMenu) {
    if (cell.column == column && cell.row == row) return &cell;
  }
  return nullptr;
}

Font KeypadFont(int cellWidth, int cellHeight) {
  // Integer division: a cell of 80 by 60 gives width 10 and height 30; at 30 by 60 the width is
  // 15, at 31 by 60 it is 3.
  int width = (cellWidth <= 30 || cellHeight <= 10) ? cellWidth / 2 : cellWidth / 8;
  return Font{"Courier New", cellHeight / 2, width, 900};
}

}  // namespace pads

bool pads::OpenKeypadMenuPage(PageHost& m, int column, int row) {
  // A release on any other cell, or off the grid, finds no entry and leaves the page as it is.
  const pads::MenuCell* cell = pads::KeypadMenuCellAt(column, row);
  if (cell == nullptr) return false;
  m.ShowPage(cell->page, PageSwitch::Menu);
  return true;
}

void pads::PaintKeypadKeys(FrameView& m, Canvas& dc, int columns, int rows, const CString& labels) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      bool even = (column + row) % 2 == 0;
      COLORREF fill = even ? kLightGrey : kWhite;
      COLORREF text = even ? kBlack : kDarkGreenText;
      if (column == 0 || column == columns - 1) {
        fill = kDarkKey;
        text = kWhite;
      }
      // Tested last, so the pointer colour also wins over the dark outer columns; their text stays
      // white.
      if (column == m.HitColumn && row == m.HitRow) fill = kPointerHighlight;
      // `labels` stands for the first entry of a whole table, so callers must pass element 0 of an
      // array with columns x rows labels.
      m.DrawKeyCellFromGrid(0, columns, fill, text, column, row, dc, labels);
    }
  }
}

void pads::PaintKeypadPageMenu(FrameView& m, Canvas& dc) {
  int count = 0;
  const pads::MenuCell* cells = pads::KeypadMenuCells(count);
  for (int k = 0; k < count; ++k) {
    const pads::MenuCell& cell = cells[k];
    bool under = m.PointerOn(cell.column, cell.row);
    m.DrawKeyCell(0, 0, under ? kPointerHighlight : cell.fill, cell.text, cell.column, cell.row, dc,
                  cell.label);
  }
}

}  // namespace korvane
