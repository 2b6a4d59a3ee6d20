// Cutting a composition into syllables and a code into the two parts that
// the dictionary lookups take, and the letter classes that tell initials
// from finals. The classes take one character; the empty string belongs to
// none.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

void SplitSyllables(const CString& code, SyllableStrings& syllables);
void SplitFirstLast(const CString& code, CString& first, CString& last);
void SplitSingleLetter(const CString& code, CString& first, CString& last);
bool IsInitialLetter(const CString& letter);
bool IsFinalCodeLetter(const CString& letter);
bool IsFinalLetter(const CString& letter);
bool IsLowerVowel(const CString& letter);
bool IsNasalLetter(const CString& letter);

}  // namespace korvane::lookup
