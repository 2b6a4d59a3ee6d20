// The letter tests of the English ranking.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

int HasMissingChar(CString* word, CString* letters);
void MatchInOrder(CString* word, CString* sure, int* matched, int* all);

}  // namespace korvane::lookup
