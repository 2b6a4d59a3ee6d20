// The candidate bar: row 0 of pages 拼2 and 拼1. It shows one line of the
// Chinese candidates at a time; a drag along the row flips lines, a press and
// a release at the same fine column pick the word under them.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"
#include "quenda3/lookup/PhraseContinuation.h"

namespace korvane {

namespace {

// The word of a candidate item: the text before its last TAB.
CString ItemWord(const CString& item) {
  int tab = ReverseFind(item, '\t');
  return tab < 0 ? CString() : Left(item, tab);
}

}  // namespace

void CMainFrame::PaginateCandidates(const CStringArray& items, CStringArray& lines) const {
  const int limit = ShownTraits().candidateLineLimit;
  CStringArray words;
  words.reserve(items.size());
  for (const CString& item : items) words.push_back(ItemWord(item));
  bars::PackLines(words, lines, limit, false);
}

void CMainFrame::PaintCandidateBar(Canvas& dc) const {
  DrawCandidateBar(bars::kCandidateBarColours.background, bars::kCandidateBarColours.text, dc,
                   CandidateBar);
}

int CMainFrame::ShownCandidateLine() const {
  if (CandidateBar.empty()) return -1;
  if (CandidateBarLine >= 0 && CandidateBarLine < static_cast<int>(CandidateBar.size()))
    return CandidateBarLine;
  return 0;
}

void CMainFrame::DrawCandidateBar(COLORREF background, COLORREF text, Canvas& dc,
                                  const CStringArray& lines) const {
  dc.SelectFont(BarFont(2 * FineUnitX));
  if (lines.empty()) return;
  int count = static_cast<int>(lines.size());
  bool selected = CandidateBarLine >= 0 && CandidateBarLine < count;
  int shown = selected ? CandidateBarLine : 0;
  int pressByte = CandidateBarPressByte(CandidateBarPressColumn);

  FillTopRowBand(dc);
  int unit = 2 * FineUnitX;
  DrawPickedPrefixBar(dc, unit);

  CString line = lines[shown];
  if (selected && count > 1 && shown != count - 1 && CandidateBarLine > 1) line += '>';
  if (Len(line) <= 1) return;
  dc.SetTextColor(text);
  DrawBarCharacters(dc, line, CellHeight / 128, 2 * FineUnitX, 1, pressByte, true, background);
}

int CMainFrame::CandidateBarPressByte(int fineColumn) const {
  return bars::PressByte(CandidateBarPressRow == 0 && HitRow == 0, fineColumn, 2);
}

void CMainFrame::OnCandidateBarButtonDown(unsigned, Point) {
  if (HitRow == 0) {
    CandidateBarPressRow = 0;
    CandidateBarPressColumn = FineColumn;
    if (!CandidateBar.empty()) {
      CandidateBarShown = 1;
      if (CandidateBar.size() == 1) CandidateBarLine = 0;
    }
    return;
  }
  // The key at column 0 of row 4 (Shift, or the "!@#" face key) keeps them.
  if (HitColumn == 0 && HitRow == 4) return;
  CandidateBar.clear();
  CandidateBarShown = 0;
}

void CMainFrame::OnCandidateBarMouseMove(unsigned, Point) {
  if (HitRow != 0) CandidateBarLine = 0;
}

void CMainFrame::OnCandidateBarButtonUp(unsigned, Point) {
  const int direction = bars::ReleaseDirection(FineColumn, CandidateBarPressColumn);
  if (HitRow != 0) {
    if (CompositionEdited == 1) ContinuePhrase(PickedParts);
  } else if (direction < 0) {
    PreviousCandidateLine();
  } else if (direction > 0) {
    NextCandidateLine();
  } else {
    int byte = CandidateBarPressByte(FineColumn);
    CString picked;
    // The pick reads the line that the bar shows.
    if (byte != -1 && !CandidateBar.empty()) {
      picked = bars::TrimBlanks(bars::PickBarItem(byte, CandidateBar, ShownCandidateLine()));
    }
    if (!picked.empty() && picked != ">") {
      if (IsPhraseComplete(CandidateBar, picked)) {
        TypeText(picked);
        if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
        ResetComposition();
        if (ReturnToEnglish1 == 1) {
          ReturnToEnglish1 = 0;
          ShowPage(PageId::English1, PageSwitch::Key);
        }
      } else if (!lookup::PicksCoverComposition(PickedParts, Composition)) {
        PickedParts.push_back(picked);
        ContinuePhrase(PickedParts);
      }
    }
  }
  EndShiftLatchAfterBarRelease();
}

// Both flips start from the line shown, so an index left outside the bar
// cannot keep the bar on its first line.
void CMainFrame::PreviousCandidateLine() {
  CandidateBarLine = bars::PreviousLineIndex(ShownCandidateLine());
}

void CMainFrame::NextCandidateLine() {
  int count = static_cast<int>(CandidateBar.size());
  CandidateBarLine = bars::NextLineIndex(count == 0 ? 0 : ShownCandidateLine(), count);
}

}  // namespace korvane
