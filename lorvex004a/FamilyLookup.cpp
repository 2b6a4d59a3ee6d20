#include "lorvex004a/FamilyLookup.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string_view>

#include "lorvex004a/KeyTest.h"

namespace lorvex004a {

namespace {

// Damaged tables are said once per library (each library links its own copy
// of this lookup); what they point to is skipped every time.
std::atomic<bool> g_damageReported{false};

void ReportDamage(const FamilyTables& tables, const char* what, std::uint64_t row) {
  if (g_damageReported.exchange(true)) return;
  Dl_info info{};
  const char* library = tables.library != nullptr ? tables.library : "a dictionary library";
  if (dladdr(tables.heads, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] != '\0')
    library = info.dli_fname;
  std::fprintf(stderr,
               "%s: %s %llu points outside the library's tables; the library is damaged, and "
               "what such rows point to is skipped\n",
               library, what, static_cast<unsigned long long>(row));
}

// The EntryCode of a row, when the row's offset and lengths lie inside the
// code pool and its sets inside the code ("HeadCode/KeyTail^FirstSet/LastSet").
bool EntryCodeOf(const FamilyTables& tables, const EntryRow& entry, std::string_view* code) {
  const std::uint64_t end = std::uint64_t{entry.codeOffset} + entry.codeLength;
  if (end > tables.codeBytes) return false;
  if (5u + std::uint64_t{entry.firstSetLength} + entry.lastSetLength > entry.codeLength)
    return false;
  *code = std::string_view(tables.codes + entry.codeOffset, entry.codeLength);
  return true;
}

void AppendMatch(const FamilyTables& tables, std::string_view code, const EntryRow& entry,
                 std::vector<std::string>* entryCodes, std::vector<const char*>* candidateLists) {
  entryCodes->emplace_back(code);
  // The caller pairs the two arrays by index: if the pointer cannot be
  // appended, the string appended for it goes again before the error leaves.
  try {
    candidateLists->push_back(tables.lists + entry.listOffset);
  } catch (...) {
    entryCodes->pop_back();
    throw;
  }
}

// The letters of one rest of a query as a table, for the set test of every
// entry of its key group: SetHolds(rest, set) without a search of the rest
// per entry.
class RestLetters {
 public:
  explicit RestLetters(std::string_view rest) : empty_(rest.empty()) {
    for (const char c : rest) in_[static_cast<unsigned char>(c)] = true;
  }
  bool SetHolds(std::string_view set) const {
    if (set.empty()) return empty_;
    for (const char c : set) {
      if (in_[static_cast<unsigned char>(c)]) return true;
    }
    return false;
  }

 private:
  bool empty_;
  bool in_[256] = {};
};

}  // namespace

void LookupFamily(const FamilyTables& tables, int exportIndex, const std::string* firstSyllableCode,
                  const std::string* lastSyllableCode, std::vector<std::string>* entryCodes,
                  std::vector<const char*>* candidateLists) {
  if (exportIndex < 0 || exportIndex >= tables.exportCount) return;
  if (static_cast<std::size_t>(exportIndex) >= tables.headRows) return;
  if (!firstSyllableCode || !lastSyllableCode || !entryCodes || !candidateLists) return;

  const HeadRow& head = tables.heads[exportIndex];
  // The HeadCode first: of the exports a query calls, one serves it.
  if (firstSyllableCode->empty() || (*firstSyllableCode)[0] != head.headCode) return;
  const QueryCut cut = CutCodes(*firstSyllableCode, *lastSyllableCode);

  const std::uint64_t groupsEnd = std::uint64_t{head.firstGroup} + head.groupCount;
  if (groupsEnd > tables.groupRows) {
    ReportDamage(tables, "the key groups of export", static_cast<std::uint64_t>(exportIndex) + 1);
    return;
  }
  for (std::uint64_t g = head.firstGroup; g < groupsEnd; ++g) {
    const GroupRow& group = tables.groups[g];
    if (cut.lookupKey != std::string_view(group.lookupKey, 2)) continue;
    const std::uint64_t entriesEnd = std::uint64_t{group.firstEntry} + group.entryCount;
    if (entriesEnd > tables.entryRows) {
      ReportDamage(tables, "the entries of key group", g);
      return;
    }
    // EntryMatches: the first set against the first rest, then the last set
    // against the last rest.
    const RestLetters firstRest(cut.firstRest);
    const RestLetters lastRest(cut.lastRest);
    for (std::uint64_t e = group.firstEntry; e < entriesEnd; ++e) {
      const EntryRow& entry = tables.entries[e];
      std::string_view code;
      if (!EntryCodeOf(tables, entry, &code) || entry.listOffset >= tables.listBytes) {
        ReportDamage(tables, "entry", e);
        continue;
      }
      const std::string_view firstSet = code.substr(4, entry.firstSetLength);
      const std::string_view lastSet = code.substr(5u + entry.firstSetLength, entry.lastSetLength);
      if (firstRest.SetHolds(firstSet) && lastRest.SetHolds(lastSet))
        AppendMatch(tables, code, entry, entryCodes, candidateLists);
    }
    return;
  }
}

}  // namespace lorvex004a
