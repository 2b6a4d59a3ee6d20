// The generated tables of the seven libraries, read in place (the tables'
// objects are linked into this test) and through the loaded libraries: the
// export table's heads, the key groups and entries, the list blocks, every
// list walked to its end, and every entry reached with its own list.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/KeptLists.h"
#include "dictionary/RecordCodec.h"
#include "dictionary/WeightLetters.h"
#include "lorvex004a/FamilyTables.h"
#include "lorvex004a/KeyTest.h"
#include "tests/lorvexcn/Libraries.h"
#include "tests/support/DynamicSymbols.h"

// The prefixes match those of the LIBRARY_CASE rows at the end of the file; a library added there
// needs its symbols named here too.
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex001)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex002a)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex002b)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex003a)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex003b)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex004b)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex0056)

namespace {

using korvane::dictionary::Library;
using lorvex004a::FamilyTables;

// One test parameter: a library's tables together with the word length its records are checked
// against. PrintTo makes a failure show the library's name instead of the raw bytes of the struct.
struct LibraryCase {
  Library library;
  FamilyTables tables;
  std::size_t characters;  // word length served
  friend void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << korvane::dictionary::LibraryName(c.library);
  }
};

int Count(Library library) {
  return static_cast<int>(korvane::dictionary::LibraryExports(library).size());
}

#define LIBRARY_CASE(name, prefix, characters) \
  LibraryCase { Library::name, LORVEX_FAMILY_TABLES(prefix, Count(Library::name)), characters }

// The parts are views into the tables' code text, not copies, so they are valid for as long as the
// tables are.
struct EntryView {
  std::string_view code, firstSet, lastSet;
  std::uint32_t listOffset;
};

// An entry code is key head, '/', key tail, '^', FirstSet, '/', LastSet. FirstSet therefore starts
// at 4, and LastSet one past the slash that follows it. In "b/a^a/b" the FirstSet is the "a" at 4
// and, with its length of 1, the LastSet is the "b" at 5 + 1 = 6.
EntryView View(const FamilyTables& t, std::uint32_t index) {
  const lorvex004a::EntryRow& row = t.entries[index];
  std::string_view code(t.codes + row.codeOffset, row.codeLength);
  return {code, code.substr(4, row.firstSetLength),
          code.substr(5u + row.firstSetLength, row.lastSetLength), row.listOffset};
}

// The length is given because the two key characters are taken by count, not up to a terminator.
std::string KeyOf(const lorvex004a::GroupRow& g) { return std::string(g.lookupKey, 2); }

// The spelled letters of a key character.
std::string Spelled(char key) {
  // The digits stand for spellings of more than one letter or, for '5', for a final n, so key "b5"
  // is spelled "b" and "n". A character not listed spells itself.
  switch (key) {
    case '0':
      return "zh";
    case '3':
      return "ch";
    case '4':
      return "sh";
    case '2':
      return "ng";
    case '5':
      return "n";
  }
  return std::string(1, key);
}

class Tables : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(Tables, EachOrdinalServesItsHeadOfTheExportTableAndTheLibraryExportsNothingElse) {
  const LibraryCase& c = GetParam();
  const auto exports = korvane::dictionary::LibraryExports(c.library);
  ASSERT_EQ(static_cast<int>(exports.size()), c.tables.exportCount);
  for (int i = 0; i < c.tables.exportCount; ++i) {
    EXPECT_EQ(exports[i].ordinal, i + 1);
    EXPECT_EQ(std::string(1, c.tables.heads[i].headCode), exports[i].head) << exports[i].symbol;
    EXPECT_NE(lorvexcn::testing::ResolveExport(c.library, i + 1), nullptr) << exports[i].symbol;
  }
  // Heads of one library are distinct; the heads of the family's two
  // libraries together are the 26.
  std::vector<std::string> heads;
  for (const auto& e : exports) heads.push_back(e.head);
  std::sort(heads.begin(), heads.end());
  // After sorting, equal heads would be neighbours; unique returns the end only when it finds no
  // such pair.
  EXPECT_EQ(std::unique(heads.begin(), heads.end()), heads.end());

  std::set<std::string> symbols;
  for (const auto& e : exports) symbols.insert(e.symbol);
  // Comparing whole sets catches both directions: a listed export that the file lacks and a symbol
  // the file exports beyond the list.
  EXPECT_EQ(korvane::test::DefinedDynamicSymbols(lorvexcn::testing::LibraryPath(c.library)),
            symbols);
}

TEST_P(Tables, GroupsAndEntriesStandInByteOrderAndEachEntryIsTheRestsOfItsWords) {
  const FamilyTables& t = GetParam().tables;
  std::uint32_t nextGroup = 0;
  for (int i = 0; i < t.exportCount; ++i) {
    const lorvex004a::HeadRow& head = t.heads[i];
    // Heads must divide the group table without gaps or overlaps: each begins where the groups of
    // the one before ended. The final comparison with the group total shows that no group is left
    // over without a head.
    ASSERT_EQ(head.firstGroup, nextGroup);
    nextGroup += head.groupCount;
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const std::string key = KeyOf(t.groups[g]);
      EXPECT_EQ(key[0], head.headCode);
      // The comparison is strict, so a key that occurs twice under one head fails as well as one
      // out of order. The first group of a head has no predecessor to compare with.
      if (g > head.firstGroup) {
        EXPECT_LT(KeyOf(t.groups[g - 1]), key);
      }
      ASSERT_GT(t.groups[g].entryCount, 0u) << key;
      for (std::uint32_t e = 0; e < t.groups[g].entryCount; ++e) {
        const EntryView entry = View(t, t.groups[g].firstEntry + e);
        // View cuts the code by the stored lengths and MakeEntryCode joins the parts again. The
        // result equals the stored code only if the separators stand where View assumes them and
        // the lengths account for the whole code.
        EXPECT_EQ(entry.code, lorvex004a::MakeEntryCode(key, entry.firstSet, entry.lastSet));
        EXPECT_EQ(entry.code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789/^"),
                  std::string_view::npos);
        if (e > 0) {
          EXPECT_LT(View(t, t.groups[g].firstEntry + e - 1).code, entry.code);
        }
      }
    }
  }
  EXPECT_EQ(nextGroup, t.sizes->groups);
}

TEST_P(Tables, BlocksAreAlignedAndEveryListWalksToItsEndWhereTheNextBegins) {
  const FamilyTables& t = GetParam().tables;
  // The block starts below are computed as offsets from the beginning of the list data, so they
  // are aligned in memory only if that beginning is aligned too.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t.lists) % 4, 0u);
  std::uint32_t blockStart = 0;
  for (std::uint32_t g = 0; g < t.sizes->groups; ++g) {
    std::uint32_t next = blockStart;
    for (std::uint32_t e = 0; e < t.groups[g].entryCount; ++e) {
      const EntryView entry = View(t, t.groups[g].firstEntry + e);
      // Within a group the lists follow one another with no gap, so the end of one list is the
      // offset the next entry must hold.
      ASSERT_EQ(entry.listOffset, next) << entry.code;
      // The walk is limited to the bytes left in the data; a list without an end in that range
      // gives no length and fails here.
      const auto length = korvane::dictionary::ListLength(t.lists + next, t.sizes->listBytes - next,
                                                          korvane::dictionary::ListKind::Candidate);
      ASSERT_TRUE(length.has_value()) << entry.code << " runs past the list data";
      next += static_cast<std::uint32_t>(*length);
    }
    // Rounds up to the next multiple of 4: an end at 13 moves the next block to 16, and an end at
    // 16 stays. The bytes skipped must be zero.
    blockStart = (next + 3u) & ~3u;
    for (std::uint32_t pad = next; pad < blockStart; ++pad) ASSERT_EQ(t.lists[pad], '\0');
  }
  EXPECT_EQ(blockStart, t.sizes->listBytes);
}

// What a record of a list gives back: its code letters are the word's
// syllables joined by "-", one per character, and hold every letter of the
// entry's sets and of the spelled key; one weight letter; most weighty first.
TEST_P(Tables, EveryRecordCarriesTheWholePinyinOfItsWordAndComesMostWeightyFirst) {
  const LibraryCase& c = GetParam();
  const FamilyTables& t = c.tables;
  std::size_t records = 0;
  for (std::uint32_t g = 0; g < t.sizes->groups; ++g) {
    const std::string key = KeyOf(t.groups[g]);
    for (std::uint32_t e = 0; e < t.groups[g].entryCount; ++e) {
      const EntryView entry = View(t, t.groups[g].firstEntry + e);
      std::vector<std::string> texts;
      // The record texts come back with the entry code in front: entry code, '^', pinyin, word,
      // tab, weight letter. The checks below take them apart in that order.
      korvane::dictionary::ReadCandidateList(
          t.lists + entry.listOffset, t.sizes->listBytes - entry.listOffset, entry.code, &texts);
      ASSERT_FALSE(texts.empty()) << entry.code;
      long previous = -1;
      for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_EQ(text.compare(0, entry.code.size() + 1, std::string(entry.code) + "^"), 0);
        const std::size_t codeStart = entry.code.size() + 1;
        // The pinyin is ASCII and the first byte of a GBK character is 0x80 or above, so the first
        // such byte marks where the word begins.
        std::size_t high = codeStart;
        while (high < text.size() && static_cast<unsigned char>(text[high]) < 0x80) ++high;
        const std::string code = text.substr(codeStart, high - codeStart);
        const std::size_t tab = text.rfind('\t');
        ASSERT_NE(tab, std::string::npos);
        ASSERT_EQ(tab - high, 2 * c.characters);  // the word: two bytes a character
        // One dash fewer than characters: "zhong-guo" has one for its two characters.
        EXPECT_EQ(static_cast<std::size_t>(std::count(code.begin(), code.end(), '-')),
                  c.characters - 1);
        ASSERT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos);
        const std::string letters = std::string(entry.firstSet) + std::string(entry.lastSet) +
                                    Spelled(key[0]) + Spelled(key[1]);
        // Only the presence of a letter is tested, not its place or how often it occurs. For entry
        // "b/5^ai/ba" the letters are "ai", "ba", "b" and "n", and "bai-ban" holds them all.
        for (char letter : letters) EXPECT_NE(code.find(letter), std::string::npos) << letter;
        const std::string weight = text.substr(tab + 1);
        ASSERT_EQ(weight.size(), 1u);
        const std::string_view value = korvane::dictionary::WeightLetterValue(weight[0]);
        ASSERT_FALSE(value.empty());
        const long v = std::stol(std::string(value));
        // A previous of -1 marks the first record of a list, which has nothing to be compared
        // with. Equal weights may follow one another.
        if (previous >= 0) {
          EXPECT_LE(v, previous);
        }
        previous = v;
        ++records;
      }
    }
  }
  EXPECT_GT(records, 0u);
}

// Codes that reach one entry: the head and the FirstSet as first code, the
// LastSet and the key tail as last code.
TEST_P(Tables, EveryEntryIsAppendedWithItsOwnListByTheLoadedLibrary) {
  const LibraryCase& c = GetParam();
  const FamilyTables& t = c.tables;
  std::map<std::string_view, std::uint32_t> offsetOf;
  for (std::uint32_t e = 0; e < t.sizes->entries; ++e)
    offsetOf[View(t, e).code] = View(t, e).listOffset;
  // Taken from the first list returned, by subtracting that entry's offset. Later lists must then
  // lie at this base plus their own offsets, which ties them all to one block of data.
  const char* base = nullptr;  // the loaded library's own list data
  std::size_t reached = 0;
  std::vector<std::string> codes;
  std::vector<const char*> lists;
  for (int i = 0; i < t.exportCount; ++i) {
    ChineseDataLookup* lookup = lorvexcn::testing::ResolveExport(c.library, i + 1);
    ASSERT_NE(lookup, nullptr);
    const lorvex004a::HeadRow& head = t.heads[i];
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const std::string key = KeyOf(t.groups[g]);
      for (std::uint32_t e = 0; e < t.groups[g].entryCount; ++e) {
        const EntryView entry = View(t, t.groups[g].firstEntry + e);
        // Turns the entry back into the two codes of a query. "b/5^ai/ba" gives first code "bai"
        // and last code "ba5"; the key tail comes last because it stands for the ending.
        const std::string first = key.substr(0, 1) + std::string(entry.firstSet);
        const std::string last = std::string(entry.lastSet) + key.substr(1, 1);
        codes.clear();
        lists.clear();
        lookup(&first, &last, &codes, &lists);
        ASSERT_EQ(codes.size(), lists.size());
        // The same pair of codes may also reach other entries, so the entry is searched for among
        // the results rather than expected alone. Its position then picks the list, since codes
        // and lists run in parallel.
        const auto own = std::find(codes.begin(), codes.end(), entry.code);
        ASSERT_NE(own, codes.end())
            << entry.code << " is not reached by " << first << " + " << last;
        const char* list = lists[static_cast<std::size_t>(own - codes.begin())];
        if (base == nullptr) base = list - entry.listOffset;
        ASSERT_EQ(list, base + entry.listOffset)
            << entry.code << " is paired with another entry's list";
        ++reached;
      }
    }
  }
  EXPECT_EQ(reached, t.sizes->entries);
  ASSERT_NE(base, nullptr);
  // The loaded library holds the same list data as the tables read here.
  EXPECT_EQ(std::memcmp(base, t.lists, t.sizes->listBytes), 0);
}

// Every list of the library read through the kept lists, as a lookup would:
// the first time (decoded whole and kept) and again from what is kept, with
// and without a letter test, gives the records of the in-order reader.
TEST_P(Tables, EveryListReadsFromWhatIsKeptAsItReadsInOrder) {
  using korvane::dictionary::CandidateRecordBuffer;
  const FamilyTables& t = GetParam().tables;
  // Shared by both passes and all the tests below, so what the first read of a list keeps serves
  // the later ones.
  korvane::dictionary::KeptCandidateLists kept;
  // Letters of the entry's own code, and those of "zhong": some records
  // refused, some kept.
  const auto testOf = [](std::string_view code) {
    korvane::dictionary::CodeLetterTest test;
    test.from = 4;
    // The separators and the dash are allowed along with the letters, so a record is not refused
    // for the marks its code is built with. The cast keeps the array index from being negative.
    for (const char c : std::string(code) + "zhong-/^")
      test.allowed[static_cast<unsigned char>(c)] = true;
    return test;
  };
  std::size_t refused = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t e = 0; e < t.entryRows; ++e) {
      const EntryView entry = View(t, e);
      const char* list = t.lists + entry.listOffset;
      const std::size_t available = t.listBytes - entry.listOffset;
      // Declared outside the inner loop because the buffers hold a pointer to it while they are
      // filled.
      const korvane::dictionary::CodeLetterTest test = testOf(entry.code);
      // Untested, tested, and tested from the first record on.
      for (const int tests : {0, 1, 2}) {
        const bool tested = tests > 0;
        CandidateRecordBuffer inOrder;
        CandidateRecordBuffer fromKept;
        // Both buffers get identical settings, so a difference in the records can only come from
        // the way the list was read.
        if (tested) inOrder.refuseLetters = fromKept.refuseLetters = &test;
        inOrder.testFirstRecord = fromKept.testFirstRecord = tests == 2;
        ASSERT_TRUE(korvane::dictionary::ReadCandidateList(list, available, entry.code, &inOrder));
        ASSERT_TRUE(kept.Read(
            list, entry.code, [&] { return available; }, &fromKept));
        ASSERT_EQ(fromKept.size(), inOrder.size()) << entry.code << " pass " << pass;
        for (std::size_t r = 0; r < inOrder.size(); ++r)
          ASSERT_EQ(fromKept[r], inOrder[r]) << entry.code << " pass " << pass;
        // Counted for one setting in one pass, so a refused record is not counted again on later
        // reads. The untested read gives the full size: if 10 records shrink to 7, 3 are added.
        if (tests == 1 && pass == 0) {
          CandidateRecordBuffer all;
          korvane::dictionary::ReadCandidateList(list, available, entry.code, &all);
          refused += all.size() - inOrder.size();
        }
      }
    }
  }
  // Each list is read six times, three settings in two passes, yet must be kept just once.
  EXPECT_EQ(kept.Lists(), t.entryRows);
  EXPECT_GT(refused, 0u) << "the letter test refuses nothing: it tests nothing";
}

INSTANTIATE_TEST_SUITE_P(Libraries, Tables,
                         ::testing::Values(LIBRARY_CASE(Lorvex001, lorvex001, 1),
                                           LIBRARY_CASE(Lorvex002b, lorvex002b, 2),
                                           LIBRARY_CASE(Lorvex002a, lorvex002a, 2),
                                           LIBRARY_CASE(Lorvex003b, lorvex003b, 3),
                                           LIBRARY_CASE(Lorvex003a, lorvex003a, 3),
                                           LIBRARY_CASE(Lorvex004b, lorvex004b, 4),
                                           LIBRARY_CASE(Lorvex0056, lorvex0056, 5)),
                         [](const auto& info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the cases and hold only characters that GoogleTest accepts there.
                           return std::string(korvane::dictionary::LibraryName(info.param.library));
                         });

TEST(Exports, ALibraryHoldsNoneOfTheTablesOrOtherLibrariesExportsByName) {
  for (const char* path : {LORVEX001_LIBRARY, LORVEX004B_LIBRARY}) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // A search through the handle covers that library and its dependencies, not the test program,
    // so the tables linked into this test cannot answer for it. Each name is absent from both
    // files, whether it is a table or another library's export.
    for (const char* name : {"lorvex001_lists", "lorvex004b_entries", "get_ChineseData_p_aa_5_m004",
                             "get_ChineseData_p_mm_5_m002a", "get_EnglishData_p_EN"})
      EXPECT_EQ(dlsym(handle, name), nullptr) << path << ": " << name;
    dlclose(handle);
  }
}

}  // namespace
