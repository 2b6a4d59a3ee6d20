// The composition reset of the frame, as far as the lookups need it until
// the frame's own composition state takes its place.
#include "quenda3/frame/MainFrame.h"

namespace korvane {

void CMainFrame::ResetComposition() {
  Composition.clear();
  for (CStringArray& list : SyllableCandidates) list.clear();
  for (CStringArray& list : WordCandidates) list.clear();
  KeyRuns.clear();
  CandidateBar.clear();
  WordBar.clear();
  PickedParts.clear();
  Host.SetCaption("");
  CandidateBarShown = 0;
  WordBarShown = 0;
  CandidateBarLine = 0;
}

}  // namespace korvane
