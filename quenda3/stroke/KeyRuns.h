// Key runs: a key that the pointer crossed or rested on shows up in the
// stroke code as a run of its letter.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::pinyin {

// 1 when the stroke has a code, or started on a letter key (startKey).
int IsCodePending(const CString& startKey, const CString& code);
// Appends the stored runs of code (first character not '0', at least two
// characters) and their lengths; average and longest get 0 when none is
// stored. May rewrite code and startKey (retroflex marking) and append the
// pendingFinals that the tracker set aside.
void SplitKeyRuns(CString& startKey, const CString& pendingFinals, int& average, int& longest,
                  CString& code, CStringArray& runs, CUIntArray& lengths);

}  // namespace korvane::pinyin
