// liblorvex004a: the four-syllable phrase lookups for the HeadCodes l ... z.
// Each export appends, for every entry of its key groups that the first- and
// last-syllable codes satisfy, the EntryCode and a pointer to the entry's
// candidate list (constant data of the library, valid while it is loaded).
#pragma once

#include <string>
#include <vector>

#include "lorvex004a/ExportTable.h"

namespace lorvex004a {
using PhraseLookupFunction = void(const std::string* firstSyllableCode,
                                  const std::string* lastSyllableCode,
                                  std::vector<std::string>* entryCodes,
                                  std::vector<const char*>* candidateLists);
}

#define LORVEX004A_DECLARE_EXPORT(ordinal, name, head, stem) \
  lorvex004a::PhraseLookupFunction name;
extern "C" {
LORVEX004A_EXPORTS(LORVEX004A_DECLARE_EXPORT)
}
#undef LORVEX004A_DECLARE_EXPORT

namespace lorvex004a {
// The exports by ordinal: kLookupByOrdinal[ordinal - 1].
#define LORVEX004A_EXPORT_ADDRESS(ordinal, name, head, stem) &::name,
inline PhraseLookupFunction* const kLookupByOrdinal[kExportCount] = {
    LORVEX004A_EXPORTS(LORVEX004A_EXPORT_ADDRESS)};
#undef LORVEX004A_EXPORT_ADDRESS
}  // namespace lorvex004a
