/*
 * Passes press, move and release on the eleven-column pinyin board first to the stroke steps and
 * then to the candidate bar's own handlers.
 */
#include "quenda3/pages/Pinyin2Page.h"

namespace korvane {

void Pinyin2Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  m.Composing().ClearEdited();
  StartPinyin2Stroke(m, flags, point);
  PickPinyin2Label(m, flags, point);
  m.Bars().OnCandidateBarButtonDown();
}

void Pinyin2Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  // The anchor follows a move even with the button up; recording needs it held.
  if (m.ButtonDown != 1) return;
  TrackPinyin2Stroke(m, flags, point);
  m.Bars().OnCandidateBarMouseMove();
}

void Pinyin2Page::Release(PageHost& m, unsigned flags, Point point) {
  m.Composing().ShowCandidateBar();
  ReleasePinyinLetter(m, flags, point);
  OnPinyin2ButtonUp(m);
  m.Bars().OnCandidateBarButtonUp();
}

void Pinyin2Page::Paint(FrameView& m, Canvas& dc) const { DrawPinyin2Page(m, dc); }

}  // namespace korvane
