// Candidate records of the dictionary libraries and their sorting by weight.
#pragma once

#include <cstdint>
#include <vector>

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

void ParseCandidateRecord(const CString& record, CString& code, CString& readings, CString& word,
                          CString& weight, int& tabPosition);
// Entries by weight, greatest first: each entry's weight (the text after its
// last TAB) padded with zeros to kWeightKeyWidth, TAB and the entry, compared
// as whole byte strings.
void SortByWeight(CStringArray& entries);
// The indexes of the entries in that order.
std::vector<uint32_t> WeightOrder(const CStringArray& entries);

}  // namespace korvane::lookup
