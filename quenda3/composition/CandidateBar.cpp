// The candidate bar: row 0 of pages 拼2 and 拼1. It shows one line of the
// Chinese candidates at a time; a drag along the row flips lines, a press and
// a release at the same fine column pick the word under them. The lines are
// the composer's; the bar draws them, picks from them and has the composer
// flip them. Also the lengths of the picked-prefix band.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

void CMainFrame::PaintCandidateBar(Canvas& dc) const {
  DrawCandidateBar(bars::kCandidateBarColours.background, bars::kCandidateBarColours.text, dc,
                   composer_.CandidateLines());
}

void CMainFrame::DrawCandidateBar(COLORREF background, COLORREF text, Canvas& dc,
                                  const CStringArray& lines) const {
  dc.SelectFont(BarFont(2 * FineUnitX));
  if (lines.empty()) return;
  int count = static_cast<int>(lines.size());
  const int index = composer_.CandidateLineIndex();
  bool selected = index >= 0 && index < count;
  int shown = selected ? index : 0;
  int pressByte = CandidateBarPressByte(CandidateBarPressColumn);

  FillTopRowBand(dc);
  int unit = 2 * FineUnitX;
  DrawPickedPrefixBar(dc, unit);

  CString line = lines[shown];
  if (selected && count > 1 && shown != count - 1 && index > 1) line += '>';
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
    composer_.PressCandidateBar();
    return;
  }
  // The key at column 0 of row 4 (Shift, or the "!@#" face key) keeps them.
  if (HitColumn == 0 && HitRow == 4) return;
  composer_.DropCandidateBar();
}

void CMainFrame::OnCandidateBarMouseMove(unsigned, Point) {
  if (HitRow != 0) composer_.RewindCandidateLine();
}

void CMainFrame::OnCandidateBarButtonUp(unsigned, Point) {
  const int direction = bars::ReleaseDirection(FineColumn, CandidateBarPressColumn);
  if (HitRow != 0) {
    composer_.ContinueEditedPhrase();
  } else if (direction < 0) {
    composer_.PreviousCandidateLine();
  } else if (direction > 0) {
    composer_.NextCandidateLine();
  } else {
    int byte = CandidateBarPressByte(FineColumn);
    const CStringArray& lines = composer_.CandidateLines();
    CString picked;
    // The pick reads the line that the bar shows.
    if (byte != -1 && !lines.empty()) {
      picked = bars::TrimBlanks(bars::PickBarItem(byte, lines, composer_.ShownCandidateLine()));
    }
    if (!picked.empty() && picked != ">") {
      if (composer_.IsPhraseComplete(lines, picked)) {
        TypeText(picked);
        if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
        ResetComposition();
        if (ReturnToEnglish1 == 1) {
          ReturnToEnglish1 = 0;
          ShowPage(PageId::English1, PageSwitch::Key);
        }
      } else {
        composer_.AddPickedPart(picked);
      }
    }
  }
  EndShiftLatchAfterBarRelease();
}

void CMainFrame::GetTotalItemLength(const CStringArray& items, int& length) const {
  length = 0;
  for (const CString& item : items) length += Len(item);
}

void CMainFrame::GetFirstItemLength(const CStringArray& items, int& length) const {
  length = 0;
  if (items.empty()) return;
  int blank = Find(items[0], ' ');
  length = Len(bars::TrimBlanks(Left(items[0], blank)));
}

}  // namespace korvane
