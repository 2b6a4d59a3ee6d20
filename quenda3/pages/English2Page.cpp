/*
 * Runs a stroke on the English board from press to release, passing each event first to the
 * inherited board steps and then to the word bar.
 */
#include "quenda3/pages/English2Page.h"

namespace korvane {

void English2Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  StartEnglish2Stroke(m, flags, point);
  PickEnglish2Label(m, flags, point);
  m.Bars().OnWordBarButtonDown();
  if (m.HitRow != 0) m.Composing().ShowWordBar(false);
}

void English2Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  if (m.SymbolFace != 0) return;
  TrackEnglish2Stroke(m, flags, point);
  m.Bars().OnWordBarMouseMove();
}

void English2Page::Release(PageHost& m, unsigned flags, Point point) {
  m.Composing().ShowWordBar(true);
  // Goes before the key actions so that they run with HitColumn already OFF_GRID when the release
  // lies off the board.
  ReleaseEnglish2Letter(m, flags, point);
  OnEnglish2ButtonUp(m);
  m.Bars().OnWordBarButtonUp();
}

void English2Page::Paint(FrameView& m, Canvas& dc) const { DrawEnglish2Page(m, dc); }

}  // namespace korvane
