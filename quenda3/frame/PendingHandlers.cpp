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
// Letter pages. Of the ten-column pages' keys only Zoom acts so far: the key
// at (A - 3, 0) and (A + 7, 0), A the anchor column, labelled at the press and
// acting when released on either of its cells; and of their page menu, a
// stroke from Space (8,4) to 拼2 (8,5) or 英2 (9,4).

namespace {

bool OnTenColumnZoomKey(const CMainFrame& frame) {
  return frame.HitRow == 0 &&
         (frame.HitColumn == frame.AnchorCell.column - 3 || frame.HitColumn == frame.AnchorCell.column + 7);
}

}  // namespace

void CMainFrame::StartPinyinTenColumnStroke(unsigned, Point) {}
void CMainFrame::StartEnglish1Stroke(unsigned, Point) {}

void CMainFrame::PickTenColumnLabel(unsigned, Point) {
  if (OnTenColumnZoomKey(*this)) PressedLabel = "Zoom";
  if (HitColumn == 8 && HitRow == 4) PressedLabel = "Space";
}

void CMainFrame::TrackPinyinStroke(unsigned, Point) {}
void CMainFrame::TrackEnglish1Stroke(unsigned, Point) {}
void CMainFrame::ReleasePinyinLetter(unsigned, Point) {}
void CMainFrame::ReleaseEnglish1Letter(unsigned, Point) {}

void CMainFrame::OnTenColumnButtonUp(unsigned, Point) {
  // A release on row 0 belongs to a bar shown there.
  if ((IsPage(English1Page) || IsPage(Pinyin1Page)) && (CandidateBarShown == 1 || WordBarShown == 1) && HitRow == 0) return;
  if (PressedLabel == "Zoom" && OnTenColumnZoomKey(*this)) {
    CurrentKey = ZoomKeyCode;
    CycleWindowSize();
  }
  bool toPinyin2 = HitColumn == 8 && HitRow == 5;
  bool toEnglish2 = HitColumn == 9 && HitRow == 4;
  if (PressedLabel == "Space" && (toPinyin2 || toEnglish2)) {
    CurrentKey = PageSwitchKeyCode;
    SetPage(toPinyin2 ? Pinyin2Page : English2Page);
    Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
  }
}

void CMainFrame::DrawPinyinTenColumnPage(Canvas& dc) { FillPage(*this, dc); }
void CMainFrame::DrawEnglish1Page(Canvas& dc) { FillPage(*this, dc); }

}  // namespace korvane
