// The candidate bar's lines: the merged candidates handed over as bar items
// (neighbouring duplicates dropped) and packed into lines of the page's
// limit, the line shown and the flips between lines.
#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/lookup/BarLines.h"
#include "quenda3/lookup/PhraseParts.h"

namespace korvane {

namespace {

// The word of a candidate item: the text before its last TAB.
CString ItemWord(const CString& item) {
  int tab = ReverseFind(item, '\t');
  return tab < 0 ? CString() : Left(item, tab);
}

}  // namespace

void StrokeComposer::PaginateCandidates(const CStringArray& items, CStringArray& lines,
                                        int lineLimit) {
  CStringArray words;
  words.reserve(items.size());
  for (const CString& item : items) words.push_back(ItemWord(item));
  lookup::PackLines(words, lines, lineLimit, false);
}

void StrokeComposer::FillCandidateBar(const CStringArray& entries, int lineLimit) {
  CStringArray items;
  items.reserve(entries.size());
  lookup::CollectCandidateWords(entries, items);
  if (items.empty()) {
    CandidateBar.clear();
  } else {
    PaginateCandidates(items, CandidateBar, lineLimit);
  }
  // Items without a word give no line; the bar shows only when it has one.
  CompositionState::CandidateBarShown = CandidateBar.empty() ? 0 : 1;
}

int StrokeComposer::ShownCandidateLine() const {
  if (CandidateBar.empty()) return -1;
  if (CandidateBarLine >= 0 && CandidateBarLine < static_cast<int>(CandidateBar.size()))
    return CandidateBarLine;
  return 0;
}

// Both flips start from the line shown, so an index left outside the bar
// cannot keep the bar on its first line.
void StrokeComposer::PreviousCandidateLine() {
  CandidateBarLine = lookup::PreviousLineIndex(ShownCandidateLine());
}

void StrokeComposer::NextCandidateLine() {
  int count = static_cast<int>(CandidateBar.size());
  CandidateBarLine = lookup::NextLineIndex(count == 0 ? 0 : ShownCandidateLine(), count);
}

void StrokeComposer::ShowCandidateBar() {
  if (!CandidateBar.empty()) CompositionState::CandidateBarShown = 1;
}

void StrokeComposer::PressCandidateBar() {
  if (CandidateBar.empty()) return;
  CompositionState::CandidateBarShown = 1;
  if (CandidateBar.size() == 1) CandidateBarLine = 0;
}

void StrokeComposer::DropCandidateBar() {
  CandidateBar.clear();
  CompositionState::CandidateBarShown = 0;
}

}  // namespace korvane
