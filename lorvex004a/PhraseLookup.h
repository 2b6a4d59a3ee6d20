// The lookup that every export of liblorvex004a runs over its own key groups.
#pragma once

#include <string>
#include <vector>

namespace lorvex004a {

// Appends, for every entry of the export (index = ordinal - 1) that the two
// codes satisfy, its EntryCode to entryCodes and its candidate list to
// candidateLists, at the same index. Only appends; a null argument appends
// nothing.
void LookupPhrases(int exportIndex, const std::string* firstSyllableCode,
                   const std::string* lastSyllableCode, std::vector<std::string>* entryCodes,
                   std::vector<const char*>* candidateLists);

}  // namespace lorvex004a
