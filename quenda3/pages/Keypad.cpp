// The numeric keypad page: 5 columns by 4 rows with a digit face and a
// navigation face. A digit dragged to an outer column types the digit with
// the zeros of an amount unit (亿, 万, 千, 百), and Enter too while
// UnitEnterMode is set.
#include <string>

#include "quenda3/frame/KeyLabelTables.h"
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

void CMainFrame::HitTestKeypad(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, kRows);
  column = AxisPosition(x, CellWidth, kColumns + 1);
}

void CMainFrame::OnKeypadButtonDown(unsigned, Point) {
  if (!InKeys(HitColumn, HitRow)) return;
  int cell = HitColumn + kColumns * HitRow;
  const CString& label = FaceLabels(KeypadNumFace)[cell];
  PadLabel = label == "SP " ? CString(kSpaceLabel) : label;

  if (label == "Num") {
    KeypadNumFace = KeypadNumFace == 1 ? 0 : 1;
    return;
  }
  if (label == "Zoom") {
    CycleWindowSize();
    return;
  }
  if (KeypadNumFace != 1 && label == H143[9]) {  // 股
    SwitchPageFromMenu(StockKeypadPage);
    return;
  }
  uint16_t key = (KeypadNumFace == 1 ? kDigitFacePress : kNavigationFacePress)[cell];
  if (key != 0) TapKey(key, 0);
}

void CMainFrame::OnKeypadButtonUp(unsigned, Point) {
  int column = HitColumn;
  int row = HitRow;
  bool inKeys = InKeys(column, row);
  int digit = DigitOf(PadLabel);

  // A digit released on its own key.
  if (KeypadNumFace == 1 && digit >= 0 && inKeys && H141[column + kColumns * row] == PadLabel) {
    TapKey(static_cast<uint16_t>(kVkNumpad0 + digit), 0);
    return;
  }
  if (KeypadNumFace == 1 && PadLabel == "Enter" && column == 3 && row == 3) {
    TapKey(kVkReturn, 0);
    return;
  }
  // A digit dragged to an amount unit.
  if (digit >= 0 && (column == 0 || column == 4) && row >= 0 && row < kRows) {
    TypeDigits(PadLabel + kUnits[row].zeros);
    if (UnitEnterMode != 0) TapKey(kVkReturn, 0);
    return;
  }
  if (PadLabel == "Enter" && column == 3 && row == 2) {
    UnitEnterMode = ~UnitEnterMode;
    return;
  }
  if (PadLabel == kSpaceLabel) {
    if (column == 0 && row == 2) {
      TapKey(kVkSpace, 0);
    } else {
      OpenKeypadMenuPage(column, row);
    }
  }
}

void CMainFrame::DrawKeypadPage(Canvas& dc) {
  dc.SelectFont(KeypadFont(CellWidth, CellHeight));
  dc.FillSolidRect(0, 0, WindowWidth, kRows * CellHeight + 10, kBackground);

  PaintKeypadKeys(dc, kColumns, kRows, FaceLabels(KeypadNumFace)[0]);

  auto at = [&](int c, int r) { return PointerOn(c, r); };

  if (PadLabel == kSpaceLabel && ButtonDown == 1 &&
      (at(0, 2) || (PointerMoved == 1 && (HitColumn == 1 || at(0, 0) || at(0, 1) || at(0, 3))))) {
    PaintKeypadPageMenu(dc);
  }

  if (PadLabel == "Enter" && ButtonDown == 1 && (at(3, 3) || (PointerMoved == 1 && at(3, 2)))) {
    DrawKeyCell(0, 0, kPopupGreen, kTextGreen, 3, 2, dc, H87);  // +回车
  }

  if (ButtonDown == 1 && KeypadNumFace == 1 && DigitOf(PadLabel) >= 0 &&
      (IsDigitKeyCell(HitColumn, HitRow) ||
       (PointerMoved == 1 && IsDigitKeyCell(AnchorCell.column, AnchorCell.row)))) {
    for (int row = 0; row < kRows; ++row) {
      const CString& label = UnitEnterMode != 0 ? kUnits[row].enterLabel : kUnits[row].label;
      bool olive = row % 2 == 0;
      for (int column : {0, kColumns - 1}) {
        COLORREF fill = at(column, row) ? kUnderPointer : (olive ? kPopupOlive : kPopupGreen);
        DrawKeyCell(0, 0, fill, olive ? kTextBlack : kTextGreen, column, row, dc, label);
      }
    }
  }
}

}  // namespace korvane
