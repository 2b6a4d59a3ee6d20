// The hand-over of the merged candidates to the candidate bar. The bar owns
// this step (items, pagination into lines); until it lands, every distinct
// neighbouring entry gives one line holding its word and a blank.
#include "quenda3/frame/MainFrame.h"

namespace korvane {

void CMainFrame::FillCandidateBar(const CStringArray& entries) {
  CandidateBar.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i] == entries[i - 1]) continue;
    const CString& entry = entries[i];
    size_t word = 0;
    while (word < entry.size() && static_cast<unsigned char>(entry[word]) < 0x80) ++word;
    const size_t tab = entry.rfind('\t');
    if (word >= entry.size() || tab == CString::npos || tab < word) continue;
    CandidateBar.push_back(entry.substr(word, tab - word) + ' ');
  }
  CandidateBarShown = CandidateBar.empty() ? 0 : 1;
}

}  // namespace korvane
