#include "quenda3/pages/Pinyin1Page.h"

namespace korvane {

void Pinyin1Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  m.CompositionEdited = 0;
  StartPinyinTenColumnStroke(m, flags, point);
  PickTenColumnLabel(m, flags, point);
  m.OnCandidateBarButtonDown(flags, point);
  if (m.SymbolFace == 1) m.OnSymbolBarButtonDown(flags, point);
}

void Pinyin1Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  if (m.SymbolFace != 0) return;
  TrackPinyinStroke(m, flags, point);
  m.OnCandidateBarMouseMove(flags, point);
  m.OnSymbolBarMouseMove(flags, point);
}

void Pinyin1Page::Release(PageHost& m, unsigned flags, Point point) {
  if (!m.CandidateBar.empty()) m.CandidateBarShown = 1;
  ReleasePinyinLetter(m, flags, point);
  OnTenColumnButtonUp(m, flags, point);
  m.OnCandidateBarButtonUp(flags, point);
  if (m.SymbolFace == 1) m.OnSymbolBarButtonUp(flags, point);
}

void Pinyin1Page::Paint(FrameView& m, Canvas& dc) const { DrawPinyinTenColumnPage(m, dc); }

// From a page menu the page starts in Chinese; any switch but one in place
// shows its punctuation bar.
void Pinyin1Page::Enter(PageHost& m, PageSwitch how) {
  if (how == PageSwitch::Menu) m.ReturnToPinyin1 = 0;
  if (how != PageSwitch::InPlace) m.RebuildSymbolBar();
}

}  // namespace korvane
