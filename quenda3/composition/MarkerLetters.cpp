// The marker letters that the frame's lookups collect over a composition.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/TextSteps.h"

namespace korvane {

void CMainFrame::AppendMarkerLetters(const CString& marked) {
  if (MarkerLettersHeld) return;
  // The pair at p - 2 is looked at from p = 2 on, so the pair at the last
  // even position never is.
  for (size_t p = 2; p < marked.size(); p += 2) {
    const char mark = marked[p - 1];
    if (mark == '#' || mark == '^' || mark == '$' || mark == '*') MarkerLetters += marked[p - 2];
  }
}

}  // namespace korvane
