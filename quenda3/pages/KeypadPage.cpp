// The numeric keypad page: 5 columns by 4 rows with a digit face and a
// navigation face. A digit dragged to an outer column types the digit with
// the zeros of an amount unit (亿, 万, 千, 百), and Enter too while
// UnitEnterMode is set.
#include "quenda3/pages/KeypadPage.h"

#include <string>

#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/Palette.h"
#include "quenda3/pages/KeypadMenu.h"

namespace korvane {

namespace {

using namespace pads;

constexpr int kColumns = 5;
constexpr int kRows = 4;

// The key sent at the press, cell by cell (column + 5 x row); 0 for none.
constexpr uint16_t kDigitFacePress[kColumns * kRows] = {
    0,       0, 0,          0, kVkDivide,    //
    kVkBack, 0, 0,          0, kVkMultiply,  //
    0,       0, 0,          0, kVkSubtract,  //
    0,       0, kVkDecimal, 0, kVkAdd,
};
constexpr uint16_t kNavigationFacePress[kColumns * kRows] = {
    0,       kVkHome, kVkUp,   kVkPrior,  kVkEscape,  //
    kVkBack, kVkLeft, 0,       kVkRight,  0,          //
    0,       0,       kVkDown, kVkNext,   0,          //
    0,       kVkEnd,  0,       kVkReturn, 0,
};

// The amount units by release row: the zeros appended and the two labels.
struct AmountUnit {
  const char* zeros;
  const CString& label;
  const CString& enterLabel;
};
const AmountUnit kUnits[kRows] = {
    {"00000000", H213, H217},  // 亿
    {"0000", H212, H216},      // 万
    {"000", H211, H215},       // 千
    {"00", H210, H214},        // 百
};

bool InKeys(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

const CString* FaceLabels(int numFace) { return numFace == 1 ? H141 : H143; }

// The digit of a one-digit label, or -1.
int DigitOf(const CString& label) {
  if (label.size() != 1 || label[0] < '0' || label[0] > '9') return -1;
  return label[0] - '0';
}

bool IsDigitKeyCell(int column, int row) {
  return (column >= 1 && column <= 3 && row >= 0 && row <= 2) || (column == 1 && row == 3);
}

}  // namespace

void KeypadPage::HitTestKeypad(FrameView& m, int& column, int& row, int x, int y) const {
  row = m.AxisPosition(y, m.CellHeight, kRows);
  column = m.AxisPosition(x, m.CellWidth, kColumns + 1);
}

void KeypadPage::OnKeypadButtonDown(PageHost& m, unsigned, Point) {
  if (!InKeys(m.HitColumn, m.HitRow)) return;
  int cell = m.HitColumn + kColumns * m.HitRow;
  const CString& label = FaceLabels(m.KeypadNumFace)[cell];
  m.PadLabel = label == "SP " ? CString(kSpaceLabel) : label;

  if (label == "Num") {
    m.KeypadNumFace = m.KeypadNumFace == 1 ? 0 : 1;
    return;
  }
  if (label == "Zoom") {
    m.CycleWindowSize();
    return;
  }
  if (m.KeypadNumFace != 1 && label == H143[9]) {  // 股
    m.ShowPage(PageId::StockKeypad, PageSwitch::Menu);
    return;
  }
  uint16_t key = (m.KeypadNumFace == 1 ? kDigitFacePress : kNavigationFacePress)[cell];
  if (key != 0) m.TapKey(key, 0);
}

void KeypadPage::OnKeypadButtonUp(PageHost& m, unsigned, Point) {
  int column = m.HitColumn;
  int row = m.HitRow;
  bool inKeys = InKeys(column, row);
  int digit = DigitOf(m.PadLabel);

  // A digit released on its own key.
  if (m.KeypadNumFace == 1 && digit >= 0 && inKeys && H141[column + kColumns * row] == m.PadLabel) {
    m.TapKey(static_cast<uint16_t>(kVkNumpad0 + digit), 0);
    return;
  }
  if (m.KeypadNumFace == 1 && m.PadLabel == "Enter" && column == 3 && row == 3) {
    m.TapKey(kVkReturn, 0);
    return;
  }
  // A digit dragged to an amount unit.
  if (digit >= 0 && (column == 0 || column == 4) && row >= 0 && row < kRows) {
    m.TypeDigits(m.PadLabel + kUnits[row].zeros);
    if (m.UnitEnterMode != 0) m.TapKey(kVkReturn, 0);
    return;
  }
  if (m.PadLabel == "Enter" && column == 3 && row == 2) {
    m.UnitEnterMode = ~m.UnitEnterMode;
    return;
  }
  if (m.PadLabel == kSpaceLabel) {
    if (column == 0 && row == 2) {
      m.TapKey(kVkSpace, 0);
    } else {
      OpenKeypadMenuPage(m, column, row);
    }
  }
}

void KeypadPage::DrawKeypadPage(FrameView& m, Canvas& dc) const {
  dc.SelectFont(KeypadFont(m.CellWidth, m.CellHeight));
  dc.FillSolidRect(0, 0, m.WindowWidth, kRows * m.CellHeight + 10, kGrey);

  PaintKeypadKeys(m, dc, kColumns, kRows, FaceLabels(m.KeypadNumFace)[0]);

  auto at = [&](int c, int r) { return m.PointerOn(c, r); };

  if (m.PadLabel == kSpaceLabel && m.ButtonDown == 1 &&
      (at(0, 2) ||
       (m.PointerMoved == 1 && (m.HitColumn == 1 || at(0, 0) || at(0, 1) || at(0, 3))))) {
    PaintKeypadPageMenu(m, dc);
  }

  if (m.PadLabel == "Enter" && m.ButtonDown == 1 &&
      (at(3, 3) || (m.PointerMoved == 1 && at(3, 2)))) {
    m.DrawKeyCell(0, 0, kGreen, kDarkGreenText, 3, 2, dc, H87);  // +回车
  }

  if (m.ButtonDown == 1 && m.KeypadNumFace == 1 && DigitOf(m.PadLabel) >= 0 &&
      (IsDigitKeyCell(m.HitColumn, m.HitRow) ||
       (m.PointerMoved == 1 && IsDigitKeyCell(m.AnchorCell.column, m.AnchorCell.row)))) {
    for (int row = 0; row < kRows; ++row) {
      const CString& label = m.UnitEnterMode != 0 ? kUnits[row].enterLabel : kUnits[row].label;
      bool olive = row % 2 == 0;
      for (int column : {0, kColumns - 1}) {
        COLORREF fill = at(column, row) ? kPointerHighlight : (olive ? kTeal : kGreen);
        m.DrawKeyCell(0, 0, fill, olive ? kBlack : kDarkGreenText, column, row, dc, label);
      }
    }
  }
}

CellSize KeypadPage::CellSizeFor(FrameView&, int clientWidth, int clientHeight) const {
  return {clientWidth / 5, clientHeight >> 2};
}

void KeypadPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  HitTestKeypad(m, hit.column, hit.row, point.x, point.y);
}

void KeypadPage::Press(PageHost& m, unsigned flags, Point point) {
  m.AnchorCell = {m.HitColumn, m.HitRow};
  OnKeypadButtonDown(m, flags, point);
}

void KeypadPage::Release(PageHost& m, unsigned flags, Point point) {
  OnKeypadButtonUp(m, flags, point);
}

void KeypadPage::Paint(FrameView& m, Canvas& dc) const { DrawKeypadPage(m, dc); }

// From a page menu the keypad starts on its digit face.
void KeypadPage::Enter(PageHost& m, PageSwitch how) {
  if (how == PageSwitch::Menu) m.KeypadNumFace = 0;
}

}  // namespace korvane
