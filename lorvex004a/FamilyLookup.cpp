#include "lorvex004a/FamilyLookup.h"

#include <string_view>

#include "lorvex004a/KeyTest.h"

namespace lorvex004a {

namespace {

void AppendMatch(const FamilyTables& tables, const EntryRow& entry,
                 std::vector<std::string>* entryCodes, std::vector<const char*>* candidateLists) {
  entryCodes->emplace_back(tables.codes + entry.codeOffset, entry.codeLength);
  // The caller pairs the two arrays by index: if the pointer cannot be
  // appended, the string appended for it goes again before the error leaves.
  try {
    candidateLists->push_back(tables.lists + entry.listOffset);
  } catch (...) {
    entryCodes->pop_back();
    throw;
  }
}

}  // namespace

void LookupFamily(const FamilyTables& tables, int exportIndex, const std::string* firstSyllableCode,
                  const std::string* lastSyllableCode, std::vector<std::string>* entryCodes,
                  std::vector<const char*>* candidateLists) {
  if (exportIndex < 0 || exportIndex >= tables.exportCount) return;
  if (!firstSyllableCode || !lastSyllableCode || !entryCodes || !candidateLists) return;

  const HeadRow& head = tables.heads[exportIndex];
  const QueryCut cut = CutCodes(*firstSyllableCode, *lastSyllableCode);
  if (cut.headCode != std::string_view(&head.headCode, 1)) return;

  for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
    const GroupRow& group = tables.groups[g];
    if (cut.lookupKey != std::string_view(group.lookupKey, 2)) continue;
    for (std::uint32_t e = group.firstEntry; e < group.firstEntry + group.entryCount; ++e) {
      const EntryRow& entry = tables.entries[e];
      const std::string_view code(tables.codes + entry.codeOffset, entry.codeLength);
      const std::string_view firstSet = code.substr(4, entry.firstSetLength);
      const std::string_view lastSet = code.substr(5u + entry.firstSetLength, entry.lastSetLength);
      if (EntryMatches(cut, firstSet, lastSet))
        AppendMatch(tables, entry, entryCodes, candidateLists);
    }
    return;
  }
}

}  // namespace lorvex004a
