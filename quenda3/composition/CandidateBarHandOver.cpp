// The hand-over of the merged candidates to the candidate bar: the entries
// become bar items (neighbouring duplicates dropped) and the items the lines
// of the bar.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/PhraseContinuation.h"

namespace korvane {

void CMainFrame::FillCandidateBar(const CStringArray& entries) {
  CStringArray items;
  items.reserve(entries.size());
  lookup::CollectCandidateWords(entries, items);
  if (items.empty()) {
    CandidateBar.clear();
  } else {
    PaginateCandidates(items, CandidateBar);
  }
  // Items without a word give no line; the bar shows only when it has one.
  CandidateBarShown = CandidateBar.empty() ? 0 : 1;
}

}  // namespace korvane
