// The radical page: 18 radical keys in columns 2-7 that type the key letters
// of the shape-code grid (shapecode/) for a shape-code input method in the
// receiving program, and twelve function keys in columns 0-1 and 8-9 that act
// at the press. A stroke from one radical key to another types both keys'
// letters; a tap types one; a stroke that leaves over the window frame types
// the pressed key's letter twice.
#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/pages/KeypadMenu.h"
#include "shapecode/KeyLetters.h"

namespace korvane {

namespace {

using namespace pads;

constexpr int kColumns = 10;
constexpr int kRows = 3;
constexpr int kFirstRadicalColumn = 2;
constexpr int kLastRadicalColumn = 7;

constexpr COLORREF kMirrorGreen = 0x40FF00;
constexpr COLORREF kMirrorYellow = 0xFFFF00;

bool IsRadicalCell(int column, int row) {
  return column >= kFirstRadicalColumn && column <= kLastRadicalColumn && row >= 0 && row < kRows;
}

// The key of the shape-code grid on a radical cell.
shapecode::Key GridKey(int column, int row) { return {column - kFirstRadicalColumn, row}; }

// The radical column that a release column counts as: columns 2-7 as
// themselves, the outer columns as the radical columns of the other side.
// -1 for a column outside the grid.
int ReleaseRadicalColumn(int column) {
  switch (column) {
    case 0:
      return 7;
    case 1:
      return 6;
    case 8:
      return 3;
    case 9:
      return 2;
    default:
      return column >= kFirstRadicalColumn && column <= kLastRadicalColumn ? column : -1;
  }
}

// The upper and lower labels of the radical key on (column, row), columns 2-7.
const CString* RadicalKeyLabels(int column, int row) {
  static const CString* const rows[kRows] = {H182, H183, H184};
  return rows[row] + 2 * (column - kFirstRadicalColumn);
}

// The labels of the mirror key on an outer cell (columns 0, 1, 8, 9).
const CString* MirrorLabels(int column, int row) {
  static const CString* const mirrors[4][kRows] = {
      {H194, H195, H196},  // column 0: copies of column 7
      {H191, H192, H193},  // column 1: copies of column 6
      {H185, H186, H187},  // column 8: copies of column 3
      {H188, H189, H190},  // column 9: copies of column 2
  };
  int side = column == 0 ? 0 : column == 1 ? 1 : column == 8 ? 2 : 3;
  return mirrors[side][row];
}

// The function key label on an outer cell.
const CString& FunctionLabel(int column, int row) {
  return column <= 1 ? H198[2 * row + column] : H199[2 * row + column - 8];
}

}  // namespace

void CMainFrame::HitTestRadicalCell(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, kRows);
  column = AxisPosition(x, CellWidth, kColumns);
}

void CMainFrame::OnRadicalPageButtonDown(unsigned, Point) {
  int column = HitColumn;
  int row = HitRow;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  if (IsRadicalCell(column, row)) {
    PadLabel = CString(1, shapecode::ImeKeyLetter(GridKey(column, row)));
    return;
  }
  switch (column * 10 + row) {
    case 0:  // Esc
      TapKey(kVkEscape, 0);
      break;
    case 10:  // 井开
      EchoCode(CString(shapecode::kSpecialKeyLetters));
      break;
    case 80:  // Back
      TapKey(kVkBack, 0);
      break;
    case 90:  // PgUp
      TapKey(kVkPrior, 0);
      break;
    case 1:  // 数: the keypad, on its navigation face
      SwitchPageFromMenu(KeypadPage);
      break;
    case 11:  // SP: the release decides
      PadLabel = kSpaceLabel;
      break;
    case 81:
      CycleWindowSize();
      break;
    case 91:  // PgDn
      TapKey(kVkNext, 0);
      break;
    case 2:  // Cr↑
      KeyChord(kVkControl, kVkShift);
      break;
    case 12:  // Ent
      TapKey(kVkReturn, 0);
      break;
    case 82:  // ,
      TapKey(kVkOemComma, 0);
      break;
    case 92:
      SwitchPageFromMenu(PinyinPY3Page);
      break;
    default:
      break;
  }
}

void CMainFrame::OnRadicalPageButtonUp(unsigned flags, Point point) {
  int column = HitColumn;
  int row = HitRow;
  if (PadLabel == kSpaceLabel) {
    auto at = [&](int c, int r) { return column == c && row == r; };
    if (at(1, 1)) {
      TapKey(kVkSpace, 0);
    } else if (at(0, 2)) {
      SwitchPageFromMenu(Pinyin1Page);
    } else if (at(0, 0)) {
      SwitchPageFromMenu(English1Page);
    } else if (at(1, 0)) {
      SwitchPageFromMenu(English2Page);
    } else if (at(2, 0)) {
      SwitchPageFromMenu(Pinyin2Page);
      OnMouseMove(flags, point);
    } else if (at(2, 1)) {
      // The standard keyboard takes the pointer's cell before the window
      // returns home.
      SetPage(StandardKeyboardPage);
      OnMouseMove(flags, point);
      Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
    } else if (at(2, 2) || at(0, 1)) {
      SwitchPageFromMenu(KeypadPage);
    }
    return;
  }

  if (row < 0 || row >= kRows) return;
  int radicalColumn = ReleaseRadicalColumn(column);
  if (radicalColumn < 0) return;
  CString released(1, shapecode::ImeKeyLetter(GridKey(radicalColumn, row)));
  RadicalLetters = PadLabel == released ? released : PadLabel + released;
  EchoCode(RadicalLetters);
}

void CMainFrame::DoubleRadicalCode() {
  // Only a stroke from a radical key has a letter to double.
  if (PadLabel.size() != 1) return;
  StartKey = PadLabel;
  RadicalLetters = PadLabel + PadLabel;
  EchoCodeRef(RadicalLetters);
}

void CMainFrame::DrawRadicalPage(Canvas& dc) {
  const Font font{"Courier New", CellHeight >> 1, CellWidth >> 2, 900};
  const Font narrow{"Courier New", CellHeight >> 1, CellWidth / 5, 900};
  dc.SelectFont(font);
  dc.FillSolidRect(0, 0, WindowWidth, 4 * CellHeight, kBackground);

  auto at = [&](int c, int r) { return PointerOn(c, r); };
  // A cell with two labels, drawn by the pair painters, which take the
  // labels of a whole row.
  auto drawPair = [&](int c, int r, const CString* labels, COLORREF fill, COLORREF text,
                      bool shifted) {
    CString row[2 * kColumns];
    row[2 * c] = labels[0];
    row[2 * c + 1] = labels[1];
    if (shifted) {
      DrawKeyCellPairShifted(0, fill, text, c, r, dc, row[0]);
    } else {
      DrawKeyCellPair(0, fill, text, c, r, dc, row[0]);
    }
  };

  // The radical keys. In row 2 the dark colour of the outer radical columns
  // wins over the pointer colour.
  for (int c = kFirstRadicalColumn; c <= kLastRadicalColumn; ++c) {
    for (int r = 0; r < kRows; ++r) {
      bool even = (c + r) % 2 == 0;
      COLORREF fill = even ? kKeyGrey : kKeyWhite;
      COLORREF text = even ? kTextBlack : kTextGreen;
      bool dark = c == kFirstRadicalColumn || c == kLastRadicalColumn;
      if (r == 2 && at(c, r)) fill = kUnderPointer;
      if (dark) {
        fill = kKeyDark;
        text = kTextWhite;
      }
      if (r != 2 && at(c, r)) fill = kUnderPointer;
      drawPair(c, r, RadicalKeyLabels(c, r), fill, text, false);
    }
  }

  // The function keys.
  for (int c : {0, 1, 8, 9}) {
    for (int r = 0; r < kRows; ++r) {
      bool even = (c + r) % 2 == 0;
      COLORREF fill = at(c, r) ? kUnderPointer : even ? kPopupOlive : kPopupGreen;
      DrawKeyCell(0, 0, fill, even ? kTextBlack : kTextGreen, c, r, dc, FunctionLabel(c, r));
    }
  }

  // 井开 on (1,0), narrower.
  dc.SelectFont(narrow);
  drawPair(1, 0, H197, at(1, 0) ? kUnderPointer : kKeyGrey, kTextBlack, true);
  dc.SelectFont(font);

  // The mirror keys of a held radical stroke.
  if (RadicalStrokeArmed == 1 && AnchorCell.column >= kFirstRadicalColumn &&
      AnchorCell.column <= kLastRadicalColumn) {
    for (int c : {0, 1, 8, 9}) {
      dc.SelectFont(c == 1 ? narrow : font);
      for (int r = 0; r < kRows; ++r) {
        bool even = (c + r) % 2 == 0;
        COLORREF fill = at(c, r) ? kUnderPointer : even ? kMirrorGreen : kMirrorYellow;
        drawPair(c, r, MirrorLabels(c, r), fill, even ? kTextGreen : kTextBlack, false);
      }
    }
    dc.SelectFont(font);
  }

  // The page menu of a held stroke from SP.
  if (PadLabel == kSpaceLabel && ButtonDown == 1 &&
      (at(1, 1) ||
       (PointerMoved == 1 && (HitColumn == 2 || at(1, 0) || at(0, 1) || at(0, 0) || at(0, 2))))) {
    auto menuCell = [&](int c, int r, const CString& label, bool olive) {
      COLORREF fill = at(c, r) ? kUnderPointer : olive ? kPopupOlive : kPopupGreen;
      DrawKeyCell(0, 0, fill, olive ? kTextBlack : kTextGreen, c, r, dc, label);
    };
    menuCell(0, 2, H88, true);   // 拼1
    menuCell(0, 0, H205, true);  // 英1
    menuCell(1, 0, H78, false);  // 英2
    menuCell(2, 0, H84, true);   // 拼2
    menuCell(2, 1, H82, false);  // 标
    drawPair(3, 1, RadicalKeyLabels(3, 1), at(3, 1) ? kUnderPointer : kKeyGrey, kTextBlack, false);
    menuCell(2, 2, H80, true);  // 数
  }
}

}  // namespace korvane
