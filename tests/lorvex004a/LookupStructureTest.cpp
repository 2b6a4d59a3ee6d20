// The structure of liblorvex004a: the export table, the generated key groups
// against the family's figures, the list blocks, and the pairing of every
// appended EntryCode with its own list.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/RecordCodec.h"
#include "lorvex004a/KeyTest.h"
#include "lorvex004a/Tables.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "tests/lorvex004a/LibraryByOrdinal.h"
#include "tests/support/DynamicSymbols.h"

namespace {

using lorvex004a::EntryRow;
using lorvex004a::GroupRow;
using lorvex004a::kExportCount;
using lorvex004a::testing::Lookup;

// Plain auto deduces a value, not a reference, so calls such as Exports()[i].head read from a
// temporary that lasts only to the end of the full expression. Code that needs an element for
// longer keeps the result in a local first, as the export table test does.
auto Exports() {
  return korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
}

// Only firstSets and lastSets may hold -1, because the test compares those two behind a check for
// >= 0. The other four figures are compared unconditionally, so -1 there would fail.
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

// The three views point into lorvex004a_codes and own nothing, so they stay usable after the
// EntryView itself is gone. listOffset counts bytes from the start of lorvex004a_lists.
struct EntryView {
  std::string_view code, firstSet, lastSet;
  std::uint32_t listOffset;
};

// Cuts an EntryCode by the lengths in its row rather than by searching for separators. In
// "l/i^ai/ma" the first four bytes are the key part, the FirstSet "ai" starts at 4, and the
// LastSet starts at 5 + 2 = 7, past the slash. With an empty LastSet, as in "l/a^i/", the start 5
// + 1 = 6 equals the code's length, which substr still accepts and answers with an empty view.
EntryView View(const EntryRow& row) {
  std::string_view code(lorvex004a_codes + row.codeOffset, row.codeLength);
  return {code, code.substr(4, row.firstSetLength),
          code.substr(5u + row.firstSetLength, row.lastSetLength), row.listOffset};
}

// Looks at the disk when the test runs, whereas the tables it is used to judge are already built.
// Both must therefore come from the same set of data files.
bool HasGroupFile(int index) {
  return std::filesystem::exists(std::string(LORVEX004A_DATA_DIR "/") +
                                 lorvex004a::gen::GroupFileStem(Exports()[index].head) + ".txt");
}

// Walks one list as the program's reader does, up to its end record. Returns
// the byte after the end record's NUL, or nullptr when the walk would pass
// `limit` first.
const char* WalkList(const char* list, const char* limit) {
  // `list` must not lie beyond `limit`: the difference is cast to an unsigned size and would wrap
  // to a huge bound.
  auto length = korvane::dictionary::ListLength(list, static_cast<std::size_t>(limit - list),
                                                korvane::dictionary::ListKind::Candidate);
  return length ? list + *length : nullptr;
}

TEST(ExportTable, EachOrdinalServesItsHeadAndTheLibraryExportsNothingElse) {
  auto exports = Exports();
  ASSERT_EQ(exports.size(), static_cast<std::size_t>(kExportCount));
  void* handle = lorvex004a::testing::LibraryHandle();
  for (int i = 0; i < kExportCount; ++i) {
    EXPECT_EQ(exports[i].ordinal, i + 1);
    EXPECT_EQ(std::string(1, lorvex004a_heads[i].headCode), exports[i].head) << exports[i].symbol;
    EXPECT_NE(dlsym(handle, exports[i].symbol), nullptr) << exports[i].symbol;
  }
  EXPECT_EQ(dlsym(handle, "lorvex004a_entries"), nullptr);

  // Comparing whole sets catches a missing symbol as well as an extra one, which the dlsym calls
  // above could not do for names they don't ask about.
  std::set<std::string> expected;
  for (const auto& e : exports) expected.insert(e.symbol);
  EXPECT_EQ(korvane::test::DefinedDynamicSymbols(LORVEX004A_LIBRARY), expected);
}

TEST(KeyGroups, EachExportHoldsTheFamilysFigures) {
  for (int i = 0; i < kExportCount; ++i) {
    SCOPED_TRACE(Exports()[i].symbol);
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
        // Empty sets are left out of the distinct counts; entries that have them are counted by
        // emptyLast and bothEmpty instead.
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
    // Starts empty for each export, so the first key passes the strict comparison. Being strict,
    // that comparison also rules out a key that occurs twice under one head.
    std::string previousKey;
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const GroupRow& group = lorvex004a_groups[g];
      // The length is given explicitly, so the key is read as exactly two bytes without relying on
      // a terminating NUL.
      std::string key(group.lookupKey, 2);
      SCOPED_TRACE(key);
      EXPECT_EQ(key.substr(0, 1), Exports()[i].head);
      EXPECT_LT(previousKey, key);
      previousKey = key;
      std::string_view previousCode;
      for (std::uint32_t e = 0; e < group.entryCount; ++e) {
        EntryView entry = View(lorvex004a_entries[group.firstEntry + e]);
        EXPECT_EQ(entry.code, lorvex004a::MakeEntryCode(key, entry.firstSet, entry.lastSet));
        // A LastSet may stand only beside a non-empty FirstSet, so an entry with an empty FirstSet
        // has both sets empty.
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
      // `next` is the end of the data walked so far, so a smaller offset needs no second walk.
      // With offsets 0, 10, 0 and lists of 10 and 6 bytes, `next` goes to 10, then 16, and the
      // third entry is skipped.
      if (entry.listOffset < next) continue;  // a list shared with an earlier entry
      // Must stop the test rather than just record a failure, since the positions expected
      // afterwards are all derived from this one.
      ASSERT_EQ(entry.listOffset, next) << entry.code;
      const char* after = WalkList(lists + entry.listOffset, end);
      ASSERT_NE(after, nullptr) << entry.code << " runs past the list data";
      next = static_cast<std::uint32_t>(after - lists);
    }
    EXPECT_EQ(expectedBlockStart % 4, 0u);
    // Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16. At most three padding bytes
    // result, and the last block's padding counts towards listBytes too.
    expectedBlockStart = (next + 3u) & ~3u;
    for (std::uint32_t pad = next; pad < expectedBlockStart; ++pad) EXPECT_EQ(lists[pad], '\0');
  }
  EXPECT_EQ(expectedBlockStart, lorvex004a_sizes.listBytes);
}

// Codes that reach one entry: the head and the FirstSet as first code, the
// LastSet and the key tail as last code.
std::pair<std::string, std::string> CodesFor(std::string_view key, const EntryView& entry) {
  // For key "li" and the sets "ai" and "ma" this gives "lai" and "mai". An empty LastSet leaves
  // the key's second character alone as the last code.
  return {std::string(key.substr(0, 1)) + std::string(entry.firstSet),
          std::string(entry.lastSet) + std::string(key.substr(1, 1))};
}

TEST(CandidateLists, EveryEntryIsAppendedWithItsOwnListAndItWalksToItsEnd) {
  // Offsets come from the tables linked into the test, while the list pointers come from the
  // library, so the two can be compared only relative to a base address.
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
        Lookup(i + 1)(&first, &last, &codes, &lists);
        ASSERT_EQ(codes.size(), lists.size());
        bool found = false;
        for (size_t k = 0; k < codes.size(); ++k) {
          ASSERT_NE(lists[k], nullptr);
          auto it = offsetOf.find(codes[k]);
          ASSERT_NE(it, offsetOf.end()) << codes[k];
          // The first appended pair fixes the base, and all later pairs must agree with it. A
          // wrong first pairing therefore shows up as soon as a correctly paired entry with a
          // different displacement follows.
          if (!base) base = lists[k] - it->second;
          ASSERT_EQ(lists[k], base + it->second)
              << codes[k] << " is paired with another entry's list";
          // A query may append several entries, so the wanted one is looked for among them instead
          // of being expected at a fixed index.
          found = found || codes[k] == entry.code;
        }
        ASSERT_TRUE(found) << entry.code << " is not reached by " << first << " + " << last;
        const char* list = lists[std::find(codes.begin(), codes.end(), entry.code) - codes.begin()];
        ASSERT_NE(WalkList(list, base + lorvex004a_sizes.listBytes), nullptr) << entry.code;
        ++reached;
      }
    }
  }
  // Entries are reached here through the heads' group ranges, so one that lies in no head's range
  // would leave this count short.
  EXPECT_EQ(reached, lorvex004a_sizes.entries);
}

TEST(CandidateLists, AListStopsBeforeTheListThatFollowsItInTheData) {
  std::vector<std::string> codes;
  std::vector<const char*> lists;
  // The first pair spells "n/4^ian/" and the second "n/5^a/ba", entries of two different key
  // groups under the head n.
  const std::string first = "nian", last = "4", first2 = "na", last2 = "ba5";
  Lookup(3)(&first, &last, &codes, &lists);
  // Appends to the same vectors, so the first query's results keep their places and index 0 still
  // belongs to "nian" + "4".
  Lookup(3)(&first2, &last2, &codes, &lists);
  ASSERT_GE(codes.size(), 2u);
  ASSERT_EQ(codes[0], "n/4^ian/");
  auto next = std::find(codes.begin(), codes.end(), "n/5^a/ba");
  ASSERT_NE(next, codes.end());
  const char* following = lists[static_cast<size_t>(next - codes.begin())];
  // The limit reaches past the following list on purpose: a walk that misses its end record can
  // then return a position beyond `following`, which the comparison below reports.
  const char* end = WalkList(lists[0], following + 4096);
  ASSERT_NE(end, nullptr);
  EXPECT_LE(end, following);
  EXPECT_GE(end + 3, following);  // at most the padding up to the next block lies between
}

}  // namespace
