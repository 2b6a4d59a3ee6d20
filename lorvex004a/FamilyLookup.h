// The lookup of the phrase lookup family, over the tables of one library.
#pragma once

#include <string>
#include <vector>

#include "lorvex004a/FamilyTables.h"

namespace lorvex004a {

// Appends, for every entry of the export (index = ordinal - 1) that the two
// codes satisfy, its EntryCode to entryCodes and its candidate list to
// candidateLists, at the same index. Only appends; a null argument or an
// index outside the tables appends nothing.
void LookupFamily(const FamilyTables& tables, int exportIndex, const std::string* firstSyllableCode,
                  const std::string* lastSyllableCode, std::vector<std::string>* entryCodes,
                  std::vector<const char*>* candidateLists);

}  // namespace lorvex004a
