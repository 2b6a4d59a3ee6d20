// The stock keypad page: two rows of eight keys, twelve of them typing a
// fixed amount and Enter, over the stock bar on row 2 (quenda3/lookup), which
// types the code or the name of a stock quick list entry.
#include "quenda3/pages/StockKeypadPage.h"

#include "quenda3/frame/KeyLabelTables.h"
#include "quenda3/frame/Palette.h"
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

void StockKeypadPage::HitTestStockKeypad(FrameView& m, int& column, int& row, int x, int y) const {
  row = m.AxisPosition(y, m.CellHeight, 6);
  column = m.AxisPosition(x, m.CellWidth, 10);
}

void StockKeypadPage::OnStockKeypadButtonDown(PageHost& m, unsigned, Point) {
  if (!InKeys(m.HitColumn, m.HitRow)) return;
  if (m.HitColumn == 0 && m.HitRow == 0) {
    m.TapKey(kVkBack, 0);
    return;
  }
  const CString& label = H142[m.HitColumn + kColumns * m.HitRow];
  if (label == "SP ") {
    m.PadLabel = kSpaceLabel;
  } else if (label == "Enter") {
    m.PadLabel = kEnterLabel;
  } else {
    m.PadLabel = label;
  }
}

void StockKeypadPage::OnStockKeypadButtonUp(PageHost& m, unsigned, Point) {
  int column = m.HitColumn;
  int row = m.HitRow;
  if (InKeys(column, row)) {
    int cell = column + kColumns * row;
    if (kAmounts[cell] != nullptr && H142[cell] == m.PadLabel) {
      m.TypeDigits(kAmounts[cell]);
      m.TapKey(kVkReturn, 0);
      return;
    }
  }
  if (m.PadLabel == kZoomLabel && column == 7 && row == 0) {
    m.CycleWindowSize();
  } else if (m.PadLabel == kEnterLabel && column == 7 && row == 1) {
    m.TapKey(kVkReturn, 0);
  } else if (m.PadLabel == kSpaceLabel) {
    OpenKeypadMenuPage(m, column, row);
  }
}

void StockKeypadPage::DrawStockKeypadPage(FrameView& m, Canvas& dc) const {
  dc.SelectFont(KeypadFont(m.CellWidth, m.CellHeight));
  dc.FillSolidRect(0, 0, m.WindowWidth, 6 * m.CellHeight, kGrey);

  PaintKeypadKeys(m, dc, kColumns, kKeyRows, H142[0]);

  auto at = [&](int c, int r) { return m.PointerOn(c, r); };
  if (m.PadLabel == kSpaceLabel && m.ButtonDown == 1 &&
      (at(0, 1) ||
       (m.PointerMoved == 1 && (m.HitColumn == 1 || at(0, 0) || at(0, 1) || at(0, 2))))) {
    PaintKeypadPageMenu(m, dc);
  }
}

CellSize StockKeypadPage::CellSizeFor(FrameView&, int clientWidth, int clientHeight) const {
  int width = clientWidth >> 3;
  if (width <= 15) width += 1;
  return {width, clientHeight / 3};
}

void StockKeypadPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  HitTestStockKeypad(m, hit.column, hit.row, point.x, point.y);
  m.HitTestFineColumn(hit.fineColumn, hit.fineRow, point.x, point.y);
}

void StockKeypadPage::Press(PageHost& m, unsigned flags, Point point) {
  m.AnchorCell = {m.HitColumn, m.HitRow};
  OnStockKeypadButtonDown(m, flags, point);
  m.Bars().OnStockBarButtonDown();
}

void StockKeypadPage::Move(PageHost& m, unsigned, Point) {
  if (m.SymbolFace == 0) m.Bars().OnStockBarMouseMove();
}

void StockKeypadPage::Release(PageHost& m, unsigned flags, Point point) {
  OnStockKeypadButtonUp(m, flags, point);
  m.Bars().OnStockBarButtonUp();
}

void StockKeypadPage::Paint(FrameView& m, Canvas& dc) const {
  DrawStockKeypadPage(m, dc);
  m.Bars().PaintStockBar(dc);
}

// The stock bar shows the stock list; from a page menu it starts on its
// first line (the line index is shared with the other bars).
void StockKeypadPage::Enter(PageHost& m, PageSwitch how) {
  m.Bars().RebuildSymbolBar();
  if (how == PageSwitch::Menu) m.Bars().RewindItemLine();
}

}  // namespace korvane
