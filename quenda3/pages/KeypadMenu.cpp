// The page menu of the two keypads and the painting they share.
#include "quenda3/pages/KeypadMenu.h"

#include "quenda3/frame/KeyLabelTables.h"

namespace korvane {

namespace pads {

namespace {

const MenuCell kMenu[] = {
    {0, 3, Pinyin1Page, H88, kPopupOlive, kTextBlack},           // 拼1
    {0, 1, StandardKeyboardPage, H82, kPopupOlive, kTextBlack},  // 标
    {1, 0, English2Page, H78, kPopupOlive, kTextBlack},          // 英2
    {1, 2, PinyinPY3Page, H79, kPopupOlive, kTextBlack},         // PY3
    {0, 0, English1Page, H205, kPopupGreen, kTextGreen},         // 英1
    {1, 1, Pinyin2Page, H84, kPopupGreen, kTextGreen},           // 拼2
    {1, 3, RadicalPage, H81, kPopupGreen, kTextGreen},           // 形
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
  int width = (cellWidth <= 30 || cellHeight <= 10) ? cellWidth / 2 : cellWidth / 8;
  return Font{"Courier New", cellHeight / 2, width, 900};
}

}  // namespace pads

bool CMainFrame::OpenKeypadMenuPage(int column, int row) {
  const pads::MenuCell* cell = pads::KeypadMenuCellAt(column, row);
  if (cell == nullptr) return false;
  SwitchPageFromMenu(cell->page);
  return true;
}

void CMainFrame::PaintKeypadKeys(Canvas& dc, int columns, int rows, const CString& labels) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      bool even = (column + row) % 2 == 0;
      COLORREF fill = even ? pads::kKeyGrey : pads::kKeyWhite;
      COLORREF text = even ? pads::kTextBlack : pads::kTextGreen;
      if (column == 0 || column == columns - 1) {
        fill = pads::kKeyDark;
        text = pads::kTextWhite;
      }
      if (column == HitColumn && row == HitRow) fill = pads::kUnderPointer;
      DrawKeyCellFromGrid(0, columns, fill, text, column, row, dc, labels);
    }
  }
}

void CMainFrame::PaintKeypadPageMenu(Canvas& dc) {
  int count = 0;
  const pads::MenuCell* cells = pads::KeypadMenuCells(count);
  for (int k = 0; k < count; ++k) {
    const pads::MenuCell& cell = cells[k];
    bool under = PointerOn(cell.column, cell.row);
    DrawKeyCell(0, 0, under ? pads::kUnderPointer : cell.fill, cell.text, cell.column, cell.row, dc,
                cell.label);
  }
}

}  // namespace korvane
