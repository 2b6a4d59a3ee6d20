// The parts of a phrase picked piece by piece, and the words of entries.
#pragma once

#include "quenda3/frame/FrameState.h"

namespace korvane::lookup {

void MergePickedParts(const CStringArray& parts, CString& text, int& length, int& count);
void CollectCandidateWords(const CStringArray& entries, CStringArray& items);

}  // namespace korvane::lookup
