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

void CMainFrame::HitTestStandardKeyboard(int& column, int& row, int x, int y) {
  int rows = (StandardComposeChinese == 1 || StandardComposeEnglish == 1) ? 6 : 5;
  row = AxisPosition(y, CellHeight, rows);
  column = AxisPosition(x, CellWidth, 17);
}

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

const uint16_t CMainFrame::VkLayoutTable[2][80] = {};

void CMainFrame::OnStandardKeyboardButtonDown(unsigned, Point, const uint16_t*) {}
void CMainFrame::OnStandardKeyboardButtonUp(unsigned, Point) {}
void CMainFrame::OnKeypadButtonDown(unsigned, Point) {}
void CMainFrame::OnKeypadButtonUp(unsigned, Point) {}
void CMainFrame::OnStockKeypadButtonDown(unsigned, Point) {}
void CMainFrame::OnStockKeypadButtonUp(unsigned, Point) {}
void CMainFrame::OnRadicalPageButtonDown(unsigned, Point) {}
void CMainFrame::OnRadicalPageButtonUp(unsigned, Point) {}
void CMainFrame::DoubleRadicalCode() {}
void CMainFrame::LoadDefaultStockList() {}

void CMainFrame::DrawStandardKeyboardPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawKeypadPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawStockKeypadPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawRadicalPage(Canvas& dc) { FillPage(*this, dc); }

// ---------------------------------------------------------------------------
// Letter pages. Of the ten-column pages' keys only Zoom acts so far: the key
// at (A - 3, 0) and (A + 7, 0), A the anchor column, labelled at the press and
// acting when released on either of its cells.

namespace {

bool OnTenColumnZoomKey(const CMainFrame& frame) {
  return frame.HitRow == 0 &&
         (frame.HitColumn == frame.AnchorCell.column - 3 || frame.HitColumn == frame.AnchorCell.column + 7);
}

}  // namespace

void CMainFrame::StartPinyinTenColumnStroke(unsigned, Point) {}
void CMainFrame::StartPinyin2Stroke(unsigned, Point) {}
void CMainFrame::StartEnglish2Stroke(unsigned, Point) {}
void CMainFrame::StartEnglish1Stroke(unsigned, Point) {}

void CMainFrame::PickTenColumnLabel(unsigned, Point) {
  if (OnTenColumnZoomKey(*this)) PressedLabel = "Zoom";
}

void CMainFrame::PickPinyin2Label(unsigned, Point) {}
void CMainFrame::PickEnglish2Label(unsigned, Point) {}
void CMainFrame::TrackPinyinStroke(unsigned, Point) {}
void CMainFrame::TrackEnglish1Stroke(unsigned, Point) {}
void CMainFrame::TrackPinyin2Stroke(unsigned, Point) {}
void CMainFrame::TrackEnglish2Stroke(unsigned, Point) {}
void CMainFrame::ReleasePinyinLetter(unsigned, Point) {}
void CMainFrame::ReleaseEnglish2Letter(unsigned, Point) {}
void CMainFrame::ReleaseEnglish1Letter(unsigned, Point) {}

void CMainFrame::OnTenColumnButtonUp(unsigned, Point) {
  // A release on row 0 belongs to a bar shown there.
  if ((IsPage(English1Page) || IsPage(Pinyin1Page)) && (CandidateBarShown == 1 || WordBarShown == 1) && HitRow == 0) return;
  if (PressedLabel == "Zoom" && OnTenColumnZoomKey(*this)) {
    CurrentKey = ZoomKeyCode;
    CycleWindowSize();
  }
}

void CMainFrame::OnPinyin2ButtonUp() {}
void CMainFrame::OnEnglish2ButtonUp() {}

void CMainFrame::DrawPinyinTenColumnPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawPinyin2Page(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawEnglish2Page(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawEnglish1Page(Canvas& dc) { FillPage(*this, dc); }

}  // namespace korvane
