// The syllable tables, one per final group: each keeps a trial spelling it
// knows, corrects one it knows a correction of, and empties any other.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::pinyin {

void CheckSyllableA(CString& trial);
void CheckSyllableE(CString& trial);
void CheckSyllableOu(CString& trial);
void CheckSyllableO(CString& trial);
void CheckSyllableAi(CString& trial);
void CheckSyllableN(CString& trial);
void CheckSyllableNg(CString& trial);
void CheckSyllableOther(CString& trial);

}  // namespace korvane::pinyin
