#include "quenda3/pages/Pinyin1Page.h"

#include "quenda3/pages/TenColumnBoard.h"

namespace korvane {

void Pinyin1Page::Press(PageHost& m, unsigned flags, Point point) {
  AnchorOnPress(m);
  m.Composing().ClearEdited();
  StartPinyinTenColumnStroke(m, flags, point);
  PickTenColumnLabel(m, flags, point);
  m.Bars().OnCandidateBarButtonDown();
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonDown();
}

void Pinyin1Page::Move(PageHost& m, unsigned flags, Point point) {
  AnchorOnMove(m);
  if (m.SymbolFace != 0) return;
  TrackPinyinStroke(m, flags, point);
  m.Bars().OnCandidateBarMouseMove();
  m.Bars().OnSymbolBarMouseMove();
}

void Pinyin1Page::Release(PageHost& m, unsigned flags, Point point) {
  m.Composing().ShowCandidateBar();
  ReleasePinyinLetter(m, flags, point);
  OnTenColumnButtonUp(m, flags, point);
  m.Bars().OnCandidateBarButtonUp();
  if (m.SymbolFace == 1) m.Bars().OnSymbolBarButtonUp();
}

// The bars of the page, 40 bytes a line; the symbol bar shows punctuation.
PageTraits Pinyin1Page::Traits() const {
  return {.candidateLineLimit = 40, .itemLineLimit = 40, .symbols = SymbolSource::Punctuation};
}

std::string_view Pinyin1Page::StandardKeyLabel() const {
  return ten_column::kStandardChineseKey;
}

// The language key: English, to come back here after a word.
void Pinyin1Page::SwitchLanguage(PageHost& m) const {
  m.ReturnToPinyin1 = 1;
  m.ShowPage(PageId::English1, PageSwitch::Key);
}

void Pinyin1Page::Paint(FrameView& m, Canvas& dc) const { DrawPinyinTenColumnPage(m, dc); }

// From a page menu the page starts in Chinese; any switch but one in place
// shows its punctuation bar.
void Pinyin1Page::Enter(PageHost& m, PageSwitch how) {
  if (how == PageSwitch::Menu) m.ReturnToPinyin1 = 0;
  if (how != PageSwitch::InPlace) m.Bars().RebuildSymbolBar();
}

}  // namespace korvane
