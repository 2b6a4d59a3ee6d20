// The match filters of the candidate lookups; 1 or 0.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

int HasForeignLetter(const CString& text, const CString& code);
int InnerLettersInOrder(const CString& code, const CString& text);
void CodeLettersInOrder(const CString& text, const CString& code, int& count, int& flag);
// CodeLettersInOrder's flag alone: it stops once the flag is set or can no
// longer be.
bool CodeLettersMatch(const CString& text, const CString& code);
// A marker string of L letters sets the flag when min(L, 24) of them are
// found in order (L >= 2).
void MarkerLettersInOrder(const CString& text, const CString& markers, int& count, int& flag);

}  // namespace korvane::lookup
