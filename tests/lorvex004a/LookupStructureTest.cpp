// The structure of liblorvex004a: the export table, the generated key groups
// against the family's figures, the list blocks, and the pairing of every
// appended EntryCode with its own list.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/KeyTest.h"
#include "lorvex004a/Lorvex004a.h"
#include "lorvex004a/Tables.h"

namespace {

using lorvex004a::EntryRow;
using lorvex004a::GroupRow;
using lorvex004a::kExportCount;
using lorvex004a::kExports;

struct ExportFigures {
  int groups, entries, emptyLastSet, bothEmpty, firstSets, lastSets;  // -1: not checked
};

// Per export: key groups, entries, entries with an empty LastSet, entries with
// both sets empty, distinct FirstSets, distinct LastSets.
const ExportFigures kFigures[kExportCount] = {
    {15, 2756, 27, 0, 24, 132}, {15, 1981, 20, 0, 19, 133}, {12, 1637, 19, 2, 22, 128},
    {8, 91, 0, 0, 1, 61},       {12, 1552, 17, 0, -1, -1},  {17, 1836, 25, 0, -1, -1},
    {12, 1412, 8, 0, -1, -1},   {22, 2610, 39, 0, -1, -1},  {12, 1300, 12, 0, -1, -1},
    {17, 2566, 22, 0, -1, -1},  {18, 1711, 22, 0, -1, -1},  {18, 2847, 28, 0, -1, -1},
    {17, 3105, 29, 0, -1, -1},  {20, 2861, 40, 0, -1, -1},  {15, 2134, 30, 0, -1, -1}};

struct EntryView {
  std::string_view code, firstSet, lastSet;
  std::uint32_t listOffset;
};

EntryView View(const EntryRow& row) {
  std::string_view code(lorvex004a_codes + row.codeOffset, row.codeLength);
  return {code, code.substr(4, row.firstSetLength), code.substr(5u + row.firstSetLength, row.lastSetLength),
          row.listOffset};
}

bool HasGroupFile(int index) {
  return std::filesystem::exists(std::string(LORVEX004A_DATA_DIR "/") + kExports[index].stem + ".txt");
}

// Walks one list of NUL-terminated records up to its end record "FFFFF"
// (stored as plain text). Returns the byte after the end record's NUL, or
// nullptr when the walk would pass `limit`.
const char* WalkList(const char* list, const char* limit, int* records) {
  *records = 0;
  const char* p = list;
  while (p < limit) {
    const char* nul = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(limit - p)));
    if (!nul) return nullptr;
    std::string_view record(p, static_cast<size_t>(nul - p));
    if (record == "FFFFF") return nul + 1;
    if (record.empty() && p == list) return nullptr;  // a list never starts with an empty record
    ++*records;
    p = nul + 1;
  }
  return nullptr;
}

TEST(ExportTable, OrdinalsFollowTheNamesComparedWithoutCase) {
  std::vector<std::string> names;
  std::set<std::string> heads;
  for (int i = 0; i < kExportCount; ++i) {
    EXPECT_EQ(kExports[i].ordinal, i + 1);
    std::string name = kExports[i].name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    names.push_back(name);
    heads.insert(kExports[i].headCode);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 15u);
  EXPECT_EQ(heads.size(), 15u);
  EXPECT_STREQ(kExports[7].name, "get_ChineseData_p_H4_2_m004");
  EXPECT_STREQ(kExports[7].headCode, "4");
  EXPECT_STREQ(kExports[13].name, "get_ChineseData_p_O0_2_m004");
  EXPECT_STREQ(kExports[13].headCode, "0");
}

TEST(ExportTable, TheLibraryExportsTheFifteenNamesAndNothingElse) {
  void* handle = dlopen(LORVEX004A_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (int i = 0; i < kExportCount; ++i)
    EXPECT_EQ(dlsym(handle, kExports[i].name), reinterpret_cast<void*>(lorvex004a::kLookupByOrdinal[i]))
        << kExports[i].name;
  EXPECT_EQ(dlsym(handle, "lorvex004a_entries"), nullptr);
  dlclose(handle);

  FILE* nm = popen("nm -D --defined-only " LORVEX004A_LIBRARY " 2>/dev/null", "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> defined;
  char line[512];
  while (std::fgets(line, sizeof line, nm)) {
    std::string text(line);
    auto space = text.find_last_of(' ');
    std::string name = text.substr(space + 1);
    name.erase(name.find_last_not_of("\r\n") + 1);
    defined.insert(name);
  }
  int status = pclose(nm);
  if (status != 0 || defined.empty()) GTEST_SKIP() << "nm is not available";
  std::set<std::string> expected;
  for (const auto& e : kExports) expected.insert(e.name);
  EXPECT_EQ(defined, expected);
}

TEST(KeyGroups, EachExportHoldsTheFamilysFigures) {
  for (int i = 0; i < kExportCount; ++i) {
    SCOPED_TRACE(kExports[i].name);
    const auto& head = lorvex004a_heads[i];
    if (!HasGroupFile(i)) {
      EXPECT_EQ(head.groupCount, 0u) << "an export without its data file answers nothing";
      continue;
    }
    const ExportFigures& want = kFigures[i];
    int entries = 0, emptyLast = 0, bothEmpty = 0;
    std::set<std::string_view> firstSets, lastSets;
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      for (std::uint32_t e = 0; e < lorvex004a_groups[g].entryCount; ++e) {
        EntryView entry = View(lorvex004a_entries[lorvex004a_groups[g].firstEntry + e]);
        ++entries;
        if (entry.lastSet.empty()) ++emptyLast;
        if (entry.lastSet.empty() && entry.firstSet.empty()) ++bothEmpty;
        if (!entry.firstSet.empty()) firstSets.insert(entry.firstSet);
        if (!entry.lastSet.empty()) lastSets.insert(entry.lastSet);
      }
    }
    EXPECT_EQ(static_cast<int>(head.groupCount), want.groups);
    EXPECT_EQ(entries, want.entries);
    EXPECT_EQ(emptyLast, want.emptyLastSet);
    EXPECT_EQ(bothEmpty, want.bothEmpty);
    if (want.firstSets >= 0) {
      EXPECT_EQ(static_cast<int>(firstSets.size()), want.firstSets);
    }
    if (want.lastSets >= 0) {
      EXPECT_EQ(static_cast<int>(lastSets.size()), want.lastSets);
    }
  }
}

TEST(KeyGroups, KeysAndEntriesStandInByteOrderAndSpellTheirEntryCodes) {
  for (int i = 0; i < kExportCount; ++i) {
    const auto& head = lorvex004a_heads[i];
    std::string previousKey;
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const GroupRow& group = lorvex004a_groups[g];
      std::string key(group.lookupKey, 2);
      SCOPED_TRACE(key);
      EXPECT_EQ(key.substr(0, 1), kExports[i].headCode);
      EXPECT_LT(previousKey, key);
      previousKey = key;
      std::string_view previousCode;
      for (std::uint32_t e = 0; e < group.entryCount; ++e) {
        EntryView entry = View(lorvex004a_entries[group.firstEntry + e]);
        EXPECT_EQ(entry.code, lorvex004a::MakeEntryCode(key, entry.firstSet, entry.lastSet));
        EXPECT_FALSE(entry.firstSet.empty() && !entry.lastSet.empty()) << entry.code;
        EXPECT_LT(previousCode, entry.code);
        previousCode = entry.code;
      }
    }
  }
}

TEST(CandidateLists, BlocksAreAlignedAndEveryListEndsWhereTheNextBegins) {
  const char* lists = lorvex004a_lists;
  const char* end = lists + lorvex004a_sizes.listBytes;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lists) % 4, 0u);
  std::uint32_t expectedBlockStart = 0;
  for (std::uint32_t g = 0; g < lorvex004a_sizes.groups; ++g) {
    const GroupRow& group = lorvex004a_groups[g];
    SCOPED_TRACE(std::string(group.lookupKey, 2));
    std::uint32_t next = expectedBlockStart;
    for (std::uint32_t e = 0; e < group.entryCount; ++e) {
      EntryView entry = View(lorvex004a_entries[group.firstEntry + e]);
      if (entry.listOffset < next) continue;  // a list shared with an earlier entry
      ASSERT_EQ(entry.listOffset, next) << entry.code;
      int records = 0;
      const char* after = WalkList(lists + entry.listOffset, end, &records);
      ASSERT_NE(after, nullptr) << entry.code << " runs past the list data";
      next = static_cast<std::uint32_t>(after - lists);
    }
    EXPECT_EQ(expectedBlockStart % 4, 0u);
    expectedBlockStart = (next + 3u) & ~3u;
    for (std::uint32_t pad = next; pad < expectedBlockStart; ++pad) EXPECT_EQ(lists[pad], '\0');
  }
  EXPECT_EQ(expectedBlockStart, lorvex004a_sizes.listBytes);
}

// Codes that reach one entry: the head and the FirstSet as first code, the
// LastSet and the key tail as last code.
std::pair<std::string, std::string> CodesFor(std::string_view key, const EntryView& entry) {
  return {std::string(key.substr(0, 1)) + std::string(entry.firstSet),
          std::string(entry.lastSet) + std::string(key.substr(1, 1))};
}

TEST(CandidateLists, EveryEntryIsAppendedWithItsOwnListAndItWalksToItsEnd) {
  std::map<std::string_view, std::uint32_t> offsetOf;
  for (std::uint32_t e = 0; e < lorvex004a_sizes.entries; ++e) {
    EntryView entry = View(lorvex004a_entries[e]);
    offsetOf[entry.code] = entry.listOffset;
  }
  const char* base = nullptr;  // the library's own list data
  size_t reached = 0;
  for (int i = 0; i < kExportCount; ++i) {
    const auto& head = lorvex004a_heads[i];
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const GroupRow& group = lorvex004a_groups[g];
      std::string_view key(group.lookupKey, 2);
      for (std::uint32_t e = 0; e < group.entryCount; ++e) {
        EntryView entry = View(lorvex004a_entries[group.firstEntry + e]);
        auto [first, last] = CodesFor(key, entry);
        std::vector<std::string> codes;
        std::vector<const char*> lists;
        lorvex004a::kLookupByOrdinal[i](&first, &last, &codes, &lists);
        ASSERT_EQ(codes.size(), lists.size());
        bool found = false;
        for (size_t k = 0; k < codes.size(); ++k) {
          ASSERT_NE(lists[k], nullptr);
          auto it = offsetOf.find(codes[k]);
          ASSERT_NE(it, offsetOf.end()) << codes[k];
          if (!base) base = lists[k] - it->second;
          ASSERT_EQ(lists[k], base + it->second) << codes[k] << " is paired with another entry's list";
          found = found || codes[k] == entry.code;
        }
        ASSERT_TRUE(found) << entry.code << " is not reached by " << first << " + " << last;
        int records = 0;
        const char* list = lists[std::find(codes.begin(), codes.end(), entry.code) - codes.begin()];
        ASSERT_NE(WalkList(list, base + lorvex004a_sizes.listBytes, &records), nullptr) << entry.code;
        ++reached;
      }
    }
  }
  EXPECT_EQ(reached, lorvex004a_sizes.entries);
}

TEST(CandidateLists, AListStopsBeforeTheListThatFollowsItInTheData) {
  std::vector<std::string> codes;
  std::vector<const char*> lists;
  const std::string first = "nian", last = "4", first2 = "na", last2 = "ba5";
  lorvex004a::kLookupByOrdinal[2](&first, &last, &codes, &lists);
  lorvex004a::kLookupByOrdinal[2](&first2, &last2, &codes, &lists);
  ASSERT_GE(codes.size(), 2u);
  ASSERT_EQ(codes[0], "n/4^ian/");
  auto next = std::find(codes.begin(), codes.end(), "n/5^a/ba");
  ASSERT_NE(next, codes.end());
  const char* following = lists[static_cast<size_t>(next - codes.begin())];
  int records = 0;
  const char* end = WalkList(lists[0], following + 4096, &records);
  ASSERT_NE(end, nullptr);
  EXPECT_LE(end, following);
  EXPECT_GE(end + 3, following);  // at most the padding up to the next block lies between
}

}  // namespace
