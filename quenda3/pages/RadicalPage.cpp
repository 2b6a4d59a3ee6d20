// The radical page: 18 radical keys in columns 2-7 that type the key letters
// of the shape-code grid (shapecode/) for a shape-code input method in the
// receiving program, and twelve function keys in columns 0-1 and 8-9 that act
// at the press. A stroke from one radical key to another types both keys'
// letters; a tap types one; a stroke that leaves over the window frame types
// the pressed key's letter twice.
#include "quenda3/pages/RadicalPage.h"

#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/Palette.h"
#include "quenda3/pages/KeypadMenu.h"
#include "shapecode/KeyLetters.h"

namespace korvane {

namespace {

using namespace pads;

constexpr int kColumns = 10;
constexpr int kRows = 3;
constexpr int kFirstRadicalColumn = 2;
constexpr int kLastRadicalColumn = 7;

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

void RadicalPage::HitTestRadicalCell(FrameView& m, int& column, int& row, int x, int y) const {
  row = m.AxisPosition(y, m.CellHeight, kRows);
  column = m.AxisPosition(x, m.CellWidth, kColumns);
}

void RadicalPage::OnRadicalPageButtonDown(PageHost& m, unsigned, Point) {
  int column = m.HitColumn;
  int row = m.HitRow;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  if (IsRadicalCell(column, row)) {
    m.PadLabel = CString(1, shapecode::ImeKeyLetter(GridKey(column, row)));
    return;
  }
  switch (column * 10 + row) {
    case 0:  // Esc
      m.TapKey(kVkEscape, 0);
      break;
    case 10:  // 井开
      m.EchoCode(CString(shapecode::kSpecialKeyLetters));
      break;
    case 80:  // Back
      m.TapKey(kVkBack, 0);
      break;
    case 90:  // PgUp
      m.TapKey(kVkPrior, 0);
      break;
    case 1:  // 数: the keypad, on its navigation face
      m.ShowPage(PageId::Keypad, PageSwitch::Menu);
      break;
    case 11:  // SP: the release decides
      m.PadLabel = kSpaceLabel;
      break;
    case 81:
      m.CycleWindowSize();
      break;
    case 91:  // PgDn
      m.TapKey(kVkNext, 0);
      break;
    case 2:  // Cr↑
      m.KeyChord(kVkControl, kVkShift);
      break;
    case 12:  // Ent
      m.TapKey(kVkReturn, 0);
      break;
    case 82:  // ,
      m.TapKey(kVkOemComma, 0);
      break;
    case 92:
      m.ShowPage(PageId::PinyinPY3, PageSwitch::Menu);
      break;
    default:
      break;
  }
}

void RadicalPage::OnRadicalPageButtonUp(PageHost& m, unsigned flags, Point point) {
  int column = m.HitColumn;
  int row = m.HitRow;
  if (m.PadLabel == kSpaceLabel) {
    auto at = [&](int c, int r) { return column == c && row == r; };
    if (at(1, 1)) {
      m.TapKey(kVkSpace, 0);
    } else if (at(0, 2)) {
      m.ShowPage(PageId::Pinyin1, PageSwitch::Menu);
    } else if (at(0, 0)) {
      m.ShowPage(PageId::English1, PageSwitch::Menu);
    } else if (at(1, 0)) {
      m.ShowPage(PageId::English2, PageSwitch::Menu);
    } else if (at(2, 0)) {
      m.ShowPage(PageId::Pinyin2, PageSwitch::Menu);
      m.OnMouseMove(flags, point);
    } else if (at(2, 1)) {
      // The standard keyboard takes the pointer's cell before the window
      // returns home.
      m.ShowPage(PageId::StandardKeyboard);
      m.OnMouseMove(flags, point);
      m.Host.MoveWindow(m.WindowX, m.WindowY, m.WindowWidth, m.WindowHeight, true);
    } else if (at(2, 2) || at(0, 1)) {
      m.ShowPage(PageId::Keypad, PageSwitch::Menu);
    }
    return;
  }

  if (row < 0 || row >= kRows) return;
  int radicalColumn = ReleaseRadicalColumn(column);
  if (radicalColumn < 0) return;
  CString released(1, shapecode::ImeKeyLetter(GridKey(radicalColumn, row)));
  m.RadicalLetters = m.PadLabel == released ? released : m.PadLabel + released;
  m.EchoCode(m.RadicalLetters);
}

void RadicalPage::DoubleRadicalCode(PageHost& m) {
  // Only a stroke from a radical key has a letter to double.
  if (m.PadLabel.size() != 1) return;
  m.StartKey = m.PadLabel;
  m.RadicalLetters = m.PadLabel + m.PadLabel;
  m.EchoCodeRef(m.RadicalLetters);
}

void RadicalPage::DrawRadicalPage(FrameView& m, Canvas& dc) const {
  const Font font{"Courier New", m.CellHeight >> 1, m.CellWidth >> 2, 900};
  const Font narrow{"Courier New", m.CellHeight >> 1, m.CellWidth / 5, 900};
  dc.SelectFont(font);
  dc.FillSolidRect(0, 0, m.WindowWidth, 4 * m.CellHeight, kGrey);

  auto at = [&](int c, int r) { return m.PointerOn(c, r); };
  // A cell with two labels, drawn by the pair painters, which take the
  // labels of a whole row.
  auto drawPair = [&](int c, int r, const CString* labels, COLORREF fill, COLORREF text,
                      bool shifted) {
    CString row[2 * kColumns];
    row[2 * c] = labels[0];
    row[2 * c + 1] = labels[1];
    if (shifted) {
      m.DrawKeyCellPairShifted(0, fill, text, c, r, dc, row[0]);
    } else {
      m.DrawKeyCellPair(0, fill, text, c, r, dc, row[0]);
    }
  };

  // The radical keys. In row 2 the dark colour of the outer radical columns
  // wins over the pointer colour.
  for (int c = kFirstRadicalColumn; c <= kLastRadicalColumn; ++c) {
    for (int r = 0; r < kRows; ++r) {
      bool even = (c + r) % 2 == 0;
      COLORREF fill = even ? kLightGrey : kWhite;
      COLORREF text = even ? kBlack : kDarkGreenText;
      bool dark = c == kFirstRadicalColumn || c == kLastRadicalColumn;
      if (r == 2 && at(c, r)) fill = kPointerHighlight;
      if (dark) {
        fill = kDarkKey;
        text = kWhite;
      }
      if (r != 2 && at(c, r)) fill = kPointerHighlight;
      drawPair(c, r, RadicalKeyLabels(c, r), fill, text, false);
    }
  }

  // The function keys.
  for (int c : {0, 1, 8, 9}) {
    for (int r = 0; r < kRows; ++r) {
      bool even = (c + r) % 2 == 0;
      COLORREF fill = at(c, r) ? kPointerHighlight : even ? kTeal : kGreen;
      m.DrawKeyCell(0, 0, fill, even ? kBlack : kDarkGreenText, c, r, dc, FunctionLabel(c, r));
    }
  }

  // 井开 on (1,0), narrower.
  dc.SelectFont(narrow);
  drawPair(1, 0, H197, at(1, 0) ? kPointerHighlight : kLightGrey, kBlack, true);
  dc.SelectFont(font);

  // The mirror keys of a held radical stroke.
  if (m.RadicalStrokeArmed == 1 && m.AnchorCell.column >= kFirstRadicalColumn &&
      m.AnchorCell.column <= kLastRadicalColumn) {
    for (int c : {0, 1, 8, 9}) {
      dc.SelectFont(c == 1 ? narrow : font);
      for (int r = 0; r < kRows; ++r) {
        bool even = (c + r) % 2 == 0;
        COLORREF fill = at(c, r) ? kPointerHighlight : even ? kFinalsGreen : kFinalsYellow;
        drawPair(c, r, MirrorLabels(c, r), fill, even ? kDarkGreenText : kBlack, false);
      }
    }
    dc.SelectFont(font);
  }

  // The page menu of a held stroke from SP.
  if (m.PadLabel == kSpaceLabel && m.ButtonDown == 1 &&
      (at(1, 1) || (m.PointerMoved == 1 &&
                    (m.HitColumn == 2 || at(1, 0) || at(0, 1) || at(0, 0) || at(0, 2))))) {
    auto menuCell = [&](int c, int r, const CString& label, bool olive) {
      COLORREF fill = at(c, r) ? kPointerHighlight : olive ? kTeal : kGreen;
      m.DrawKeyCell(0, 0, fill, olive ? kBlack : kDarkGreenText, c, r, dc, label);
    };
    menuCell(0, 2, H88, true);   // 拼1
    menuCell(0, 0, H205, true);  // 英1
    menuCell(1, 0, H78, false);  // 英2
    menuCell(2, 0, H84, true);   // 拼2
    menuCell(2, 1, H82, false);  // 标
    drawPair(3, 1, RadicalKeyLabels(3, 1), at(3, 1) ? kPointerHighlight : kLightGrey, kBlack,
             false);
    menuCell(2, 2, H80, true);  // 数
  }
}

CellSize RadicalPage::CellSizeFor(FrameView&, int clientWidth, int clientHeight) const {
  return {clientWidth / 10, clientHeight / 3};
}

void RadicalPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  HitTestRadicalCell(m, hit.column, hit.row, point.x, point.y);
}

void RadicalPage::Press(PageHost& m, unsigned flags, Point point) {
  m.AnchorCell = {m.HitColumn, m.HitRow};
  if ((m.HitColumn == 1 && m.HitRow == 1) || (m.HitColumn >= 2 && m.HitColumn <= 7))
    m.RadicalStrokeArmed = 1;
  OnRadicalPageButtonDown(m, flags, point);
}

void RadicalPage::Release(PageHost& m, unsigned flags, Point point) {
  if (m.RadicalStrokeArmed == 1) OnRadicalPageButtonUp(m, flags, point);
}

void RadicalPage::PointerLeft(PageHost& m) {
  if (m.RadicalStrokeArmed != 1) return;
  DoubleRadicalCode(m);
  m.RadicalStrokeArmed = 0;
  m.Host.Invalidate();
}

void RadicalPage::Paint(FrameView& m, Canvas& dc) const { DrawRadicalPage(m, dc); }

}  // namespace korvane
