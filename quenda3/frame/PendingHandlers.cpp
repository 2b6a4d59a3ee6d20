// The handlers of the pages that their own files do not define yet: for
// each, the least that the frame needs of it. When the file of a page defines
// one of these, it is removed from here.
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

constexpr COLORREF kPendingPageColour = 0xBCBCBC;

// A page whose painter is not built yet shows its background.
void FillPage(const CMainFrame& frame, Canvas& dc) {
  dc.FillSolidRect(0, 0, frame.WindowWidth, frame.WindowHeight, kPendingPageColour);
}

}  // namespace

// ---------------------------------------------------------------------------
// Special keyboard pages. Until the pages define their own, the hit-tests are
// the interval rule on each page's grid of equal cells.

void CMainFrame::HitTestKeypad(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, 4);
  column = AxisPosition(x, CellWidth, 6);
}

void CMainFrame::HitTestStockKeypad(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, 6);
  column = AxisPosition(x, CellWidth, 10);
}

void CMainFrame::HitTestRadicalCell(int& column, int& row, int x, int y) {
  row = AxisPosition(y, CellHeight, 3);
  column = AxisPosition(x, CellWidth, 10);
}

void CMainFrame::OnKeypadButtonDown(unsigned, Point) {}
void CMainFrame::OnKeypadButtonUp(unsigned, Point) {}
void CMainFrame::OnStockKeypadButtonDown(unsigned, Point) {}
void CMainFrame::OnStockKeypadButtonUp(unsigned, Point) {}
void CMainFrame::OnRadicalPageButtonDown(unsigned, Point) {}
void CMainFrame::OnRadicalPageButtonUp(unsigned, Point) {}
void CMainFrame::DoubleRadicalCode() {}
void CMainFrame::LoadDefaultStockList() {}

void CMainFrame::DrawKeypadPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawStockKeypadPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawRadicalPage(Canvas& dc) { FillPage(*this, dc); }

}  // namespace korvane
