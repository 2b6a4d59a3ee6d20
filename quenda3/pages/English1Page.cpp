#include "quenda3/pages/English1Page.h"

#include "quenda3/pages/TenColumnBoard.h"

namespace korvane {

void English1Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  StartEnglish1Stroke(m, flags, point);
  PickTenColumnLabel(m, flags, point);
  m.Bars().OnWordBarButtonDown();
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonDown();
  if (m.HitRow != 0) m.Composing().ShowWordBar(false);
}

void English1Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  if (m.SymbolFace != 0) return;
  TrackEnglish1Stroke(m, flags, point);
  m.Bars().OnWordBarMouseMove();
  m.Bars().OnSymbolBarMouseMove();
}

void English1Page::Release(PageHost& m, unsigned flags, Point point) {
  m.Composing().ShowWordBar(true);
  ReleaseEnglish1Letter(m, flags, point);
  OnTenColumnButtonUp(m, flags, point);
  m.Bars().OnWordBarButtonUp();
  // The symbol bar's release puts the shared line index back to the first
  // line off its row: on the letter face it would undo every turn of the
  // word bar's lines.
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonUp();
}

// The bars of the page, 40 bytes a line; the symbol bar shows maths.
PageTraits English1Page::Traits() const {
  return {.candidateLineLimit = 40, .itemLineLimit = 40, .symbols = SymbolSource::Maths};
}

std::string_view English1Page::StandardKeyLabel() const {
  return ten_column::kStandardEnglishKey;
}

// The language key: pinyin, to come back here after a pick.
void English1Page::SwitchLanguage(PageHost& m) const {
  m.ReturnToEnglish1 = 1;
  m.ShowPage(PageId::Pinyin1, PageSwitch::Key);
}

void English1Page::Paint(FrameView& m, Canvas& dc) const { DrawEnglish1Page(m, dc); }

// From a page menu the page returns to English; any switch but one in place
// shows its maths symbol bar.
void English1Page::Enter(PageHost& m, PageSwitch how) {
  if (how == PageSwitch::Menu) m.ReturnToEnglish1 = 1;
  if (how != PageSwitch::InPlace) m.Bars().RebuildSymbolBar();
}

}  // namespace korvane
