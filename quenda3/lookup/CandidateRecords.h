// Candidate records of the dictionary libraries and their sorting by weight.
#pragma once

#include "quenda3/frame/FrameState.h"

namespace korvane::lookup {

void ParseCandidateRecord(const CString& record, CString& code, CString& readings, CString& word,
                          CString& weight, int& tabPosition);
void SortByWeight(CStringArray& entries);

}  // namespace korvane::lookup
