// The parts of a phrase picked piece by piece, and the words of entries.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

void MergePickedParts(const CStringArray& parts, CString& text, int& length, int& count);
// Whether the picks already hold a character for every syllable of the
// composition: a further pick that does not complete it adds nothing to
// type, and is not kept.
bool PicksCoverComposition(const CStringArray& parts, const CString& composition);
void CollectCandidateWords(const CStringArray& entries, CStringArray& items);

}  // namespace korvane::lookup
