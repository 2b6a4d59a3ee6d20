// The weights of the characters of a word, for the word lookups.
#pragma once

#include "quenda3/frame/FrameState.h"

namespace korvane::lookup {

void AddCharWeights(const CString& wordAndWeight, CString& out);
void ListCharWeights(const CString& word, CString& out);

}  // namespace korvane::lookup
