// The candidate bar: row 0 of pages 拼2 and 拼1. It shows one line of the
// Chinese candidates at a time; a drag along the row flips lines, a press and
// a release at the same fine column pick the word under them. The lines are
// the composer's; the bar draws them, picks from them and has the composer
// flip them. Also the band of the picked prefix and its lengths.
#include "common/ByteString.h"
#include "quenda3/bars/BarColours.h"
#include "quenda3/bars/BarItems.h"
#include "quenda3/bars/CompositionBars.h"
#include "quenda3/frame/Palette.h"

namespace korvane {

void CompositionBars::PaintCandidateBar(Canvas& dc) const {
  DrawCandidateBar(bars::kCandidateBarColours.background, bars::kCandidateBarColours.text, dc,
                   Lines().CandidateLines());
}

void CompositionBars::DrawCandidateBar(COLORREF background, COLORREF text, Canvas& dc,
                                       const CStringArray& lines) const {
  const PageHost& m = Host();
  dc.SelectFont(m.BarFont(2 * m.FineUnitX));
  if (lines.empty()) return;
  int count = static_cast<int>(lines.size());
  const int index = Lines().CandidateLineIndex();
  bool selected = index >= 0 && index < count;
  int shown = selected ? index : 0;
  int pressByte = CandidateBarPressByte(CandidateBarPressColumn);

  m.FillTopRowBand(dc);
  int unit = 2 * m.FineUnitX;
  DrawPickedPrefixBar(dc, unit);

  CString line = lines[shown];
  if (selected && count > 1 && shown != count - 1 && index > 1) line += '>';
  if (Len(line) <= 1) return;
  dc.SetTextColor(text);
  DrawBarCharacters(dc, line, m.CellHeight / 128, 2 * m.FineUnitX, 1, pressByte, true, background);
}

int CompositionBars::CandidateBarPressByte(int fineColumn) const {
  const PageHost& m = Host();
  return bars::PressByte(CandidateBarPressRow == 0 && m.HitRow == 0, fineColumn, 2);
}

void CompositionBars::OnCandidateBarButtonDown() {
  PageHost& m = Host();
  if (m.HitRow == 0) {
    CandidateBarPressRow = 0;
    CandidateBarPressColumn = m.FineColumn;
    Lines().PressCandidateBar();
    return;
  }
  // The Shift key (or the face key in its place) keeps them: column 0 of
  // the page's Shift row.
  if (m.HitColumn == 0 && m.HitRow == m.ShownTraits().shiftRow) return;
  Lines().DropCandidateBar();
}

void CompositionBars::OnCandidateBarMouseMove() {
  if (Host().HitRow != 0) Lines().RewindCandidateLine();
}

void CompositionBars::OnCandidateBarButtonUp() {
  PageHost& m = Host();
  ComposedLines& composed = Lines();
  const int lineLimit = m.ShownTraits().candidateLineLimit;
  const int direction = bars::ReleaseDirection(m.FineColumn, CandidateBarPressColumn);
  if (m.HitRow != 0) {
    composed.ContinueEditedPhrase(lineLimit);
  } else if (direction < 0) {
    composed.PreviousCandidateLine();
  } else if (direction > 0) {
    composed.NextCandidateLine();
  } else {
    int byte = CandidateBarPressByte(m.FineColumn);
    const CStringArray& lines = composed.CandidateLines();
    CString picked;
    // The pick reads the line that the bar shows.
    if (byte != -1 && !lines.empty()) {
      picked = bars::TrimBlanks(bars::PickBarItem(byte, lines, composed.ShownCandidateLine()));
    }
    if (!picked.empty() && picked != ">" &&
        composed.Pick(picked, lineLimit) == PickOutcome::CompletesPhrase) {
      m.TypeText(picked);
      m.ResetComposition();
      m.CompletePhrase();
    }
  }
  m.EndShiftLatchAfterBarRelease();
}

void CompositionBars::DrawPickedPrefixBar(Canvas& dc, int& unit) const {
  int total = 0;
  int first = 0;
  GetTotalItemLength(Lines().Picks(), total);
  GetFirstItemLength(Lines().CandidateLines(), first);
  if (total <= 0) return;
  int width = total * unit;
  if (first > 0) width = (first < total ? first : total) * unit;
  dc.FillSolidRect(0, 0, width, Host().CellHeight + 1, kPickedPrefix);
}

void CompositionBars::GetTotalItemLength(const CStringArray& items, int& length) const {
  length = 0;
  for (const CString& item : items) length += Len(item);
}

void CompositionBars::GetFirstItemLength(const CStringArray& items, int& length) const {
  length = 0;
  if (items.empty()) return;
  int blank = Find(items[0], ' ');
  length = Len(bars::TrimBlanks(Left(items[0], blank)));
}

}  // namespace korvane
