// The stock keypad page: two rows of eight keys, twelve of them typing a
// fixed amount and Enter, over the stock bar on row 2 (quenda3/lookup), which
// types the code or the name of a stock quick list entry.
#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/pages/KeypadMenu.h"

namespace korvane {

namespace {

using namespace pads;

constexpr int kColumns = 8;
constexpr int kKeyRows = 2;

// What each key types, cell by cell (column + 8 x row); null for the keys
// that type no amount.
constexpr const char* kAmounts[kColumns * kKeyRows] = {
    nullptr, "1000",  "2000",  "3000",  "5000",   "8000",    "10000",    nullptr,  //
    nullptr, "20000", "30000", "50000", "100000", "1000000", "10000000", nullptr,
};

constexpr const char* kZoomLabel = "Zoom";
// The stock keypad's Enter stores a label of its own, so that the
// keypad's Enter rules never read it.
constexpr const char* kEnterLabel = "entstr";

bool InKeys(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kKeyRows;
}

}  // namespace

void CMainFrame::HitTestStockKeypad(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, 6);
  column = AxisPosition(x, CellWidth, 10);
}

void CMainFrame::OnStockKeypadButtonDown(unsigned, Point) {
  if (!InKeys(HitColumn, HitRow)) return;
  if (HitColumn == 0 && HitRow == 0) {
    TapKey(kVkBack, 0);
    return;
  }
  const CString& label = H142[HitColumn + kColumns * HitRow];
  if (label == "SP ") {
    PadLabel = kSpaceLabel;
  } else if (label == "Enter") {
    PadLabel = kEnterLabel;
  } else {
    PadLabel = label;
  }
}

void CMainFrame::OnStockKeypadButtonUp(unsigned, Point) {
  int column = HitColumn;
  int row = HitRow;
  if (InKeys(column, row)) {
    int cell = column + kColumns * row;
    if (kAmounts[cell] != nullptr && H142[cell] == PadLabel) {
      TypeDigits(kAmounts[cell]);
      TapKey(kVkReturn, 0);
      return;
    }
  }
  if (PadLabel == kZoomLabel && column == 7 && row == 0) {
    CycleWindowSize();
  } else if (PadLabel == kEnterLabel && column == 7 && row == 1) {
    TapKey(kVkReturn, 0);
  } else if (PadLabel == kSpaceLabel) {
    OpenKeypadMenuPage(column, row);
  }
}

void CMainFrame::DrawStockKeypadPage(Canvas& dc) {
  dc.SelectFont(KeypadFont(CellWidth, CellHeight));
  dc.FillSolidRect(0, 0, WindowWidth, 6 * CellHeight, kBackground);

  PaintKeypadKeys(dc, kColumns, kKeyRows, H142[0]);

  auto at = [&](int c, int r) { return PointerOn(c, r); };
  if (PadLabel == kSpaceLabel && ButtonDown == 1 &&
      (at(0, 1) || (PointerMoved == 1 && (HitColumn == 1 || at(0, 0) || at(0, 1) || at(0, 2))))) {
    PaintKeypadPageMenu(dc);
  }
}

}  // namespace korvane
