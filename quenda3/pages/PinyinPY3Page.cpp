/*
 * Runs pinyin strokes on the ten-column board with the candidate bar kept hidden, and hands
 * presses and releases to the symbol bar only on symbol face 1.
 */
#include "quenda3/pages/PinyinPY3Page.h"

namespace korvane {

void PinyinPY3Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  m.Composing().ClearEdited();
  StartPinyinTenColumnStroke(m, flags, point);
  PickTenColumnLabel(m, flags, point);
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonDown();
}

void PinyinPY3Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  // Off the letter face a move stops here, so no stroke is tracked.
  if (m.SymbolFace != 0) return;
  m.Composing().HideCandidateBar();
  TrackPinyinStroke(m, flags, point);
  m.Bars().OnSymbolBarMouseMove();
}

void PinyinPY3Page::Release(PageHost& m, unsigned flags, Point point) {
  m.Composing().HideCandidateBar();
  ReleasePinyinLetter(m, flags, point);
  OnTenColumnButtonUp(m, flags, point);
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonUp();
}

void PinyinPY3Page::Paint(FrameView& m, Canvas& dc) const { DrawPinyinTenColumnPage(m, dc); }

}  // namespace korvane
