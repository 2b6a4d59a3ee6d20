// The two exports of the built liblorvexen: the pair table, the ordinal
// ranges, and the words that find no list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/lorvexen/LibraryUnderTest.h"
#include "dictionary/DataLookup.h"

namespace korvane::lorvexen {
namespace {

using test::AllPairs;
using test::Export;
using test::HasNoList;
using test::ListOf;
using test::PairList;

// The order of the entries counts as well as their content: ordinal 1 comes first and ordinal 2
// second, the same pairing that Export() uses to pick a function.
TEST(EnglishLookup, ExportsAreTheTwoOrdinalsOfTheTable) {
  const auto exports = dictionary::LibraryExports(dictionary::Library::LorvexEN);
  // Stops the test here on a wrong size, since the lines below index both entries.
  ASSERT_EQ(exports.size(), 2u);
  EXPECT_EQ(exports[0].ordinal, 1);
  EXPECT_STREQ(exports[0].symbol, "get_EnglishData_p_EN");
  EXPECT_EQ(exports[1].ordinal, 2);
  EXPECT_STREQ(exports[1].symbol, "get_EnglishData_p_EN2");
}

// Of the 26 * 26 = 676 pairs, 27 have no list, which leaves 649 keys. IJ answers with the address
// that II already gave, so the set of addresses ends at 648.
TEST(EnglishLookup, EveryPairBut27HasAListAndIIAndIJShareOne) {
  std::set<const char*> lists;
  int keys = 0;
  const char* previous = nullptr;
  for (const std::string& pair : AllPairs()) {
    const char* list = PairList(pair);
    if (HasNoList(pair)) {
      EXPECT_EQ(list, nullptr) << pair;
      continue;
    }
    ASSERT_NE(list, nullptr) << pair;
    ++keys;
    lists.insert(list);
    // IJ has already been counted and inserted, which adds a key but no new address. It must skip
    // the order check, because an address equal to the previous one would fail EXPECT_GT; IK is
    // then compared with II.
    if (pair == "IJ") {
      EXPECT_EQ(list, PairList("II"));
      continue;
    }
    // The lists lie in the order of their pairs.
    if (previous != nullptr) {
      EXPECT_GT(list, previous) << pair;
    }
    previous = list;
  }
  EXPECT_EQ(keys, 649);
  EXPECT_EQ(lists.size(), 648u);
}

// ListOf() gives the address -1 when a call appends nothing, so a null here also shows that the
// wrong ordinal still appended one element.
TEST(EnglishLookup, EachOrdinalAnswersOnlyItsFirstLetters) {
  for (const std::string& pair : AllPairs()) {
    const int other = pair[0] <= 'J' ? 2 : 1;
    EXPECT_EQ(ListOf(other, pair), nullptr) << pair << " through ordinal " << other;
  }
}

struct Case {
  const char* name;
  std::string word;
  int ordinal;
  // Null covers both reasons for a miss: a pair without a list, and a word the chosen ordinal does
  // not serve.
  const char* pair;  // whose list the word gets; null: a null element
};

// The expected address comes from the library's own answer to the two-letter pair, so a row shows
// that a word is reduced to the right pair: ABCQ must give the same address as AQ. The GBK rows
// need more than a look at the last byte: A 81 41 ends in the byte of 'A' and still gets null.
TEST(EnglishLookup, WordsAnswerWithTheListOfTheirFirstAndLastLetter) {
  const Case cases[] = {
      {"empty word, ordinal 1", "", 1, nullptr},
      {"empty word, ordinal 2", "", 2, nullptr},
      {"one letter A", "A", 1, "AA"},
      {"K through ordinal 1", "K", 1, nullptr},
      {"K through ordinal 2", "K", 2, "KK"},
      {"only first and last count", "ABCQ", 1, "AQ"},
      {"pair without a list", "BQ", 1, nullptr},
      {"longer word of a pair without a list", "BOQ", 1, nullptr},
      {"II", "II", 1, "II"},
      {"IJ shares the list of II", "IJ", 1, "II"},
      {"a word ending in J after I", "IRAQJ", 1, "II"},
      {"lower case", "ab", 1, nullptr},
      {"lower case last letter", "Ab", 1, nullptr},
      {"lower case first letter", "aB", 1, nullptr},
      {"lower case, ordinal 2", "ab", 2, nullptr},
      {"lower case last letter, ordinal 2", "Kb", 2, nullptr},
      {"KA through ordinal 1", "KA", 1, nullptr},
      {"KA through ordinal 2", "KA", 2, "KA"},
      {"HELLO", "HELLO", 1, "HO"},
      {"WORLD", "WORLD", 2, "WD"},
      {"crossed letters in lower case", "HelO", 1, "HO"},
      {"last character a digit", "A1", 1, nullptr},
      {"trailing blank", "AB ", 1, nullptr},
      {"last character a two-byte GBK character", "A\xB0\xA1", 1, nullptr},
      {"GBK character whose second byte is 'A'", "A\x81\x41", 1, nullptr},
      {"GBK character whose second byte is 'Z'", "K\xB0\x5A", 2, nullptr},
      {"letter after a GBK character", "A\xB0\xA1Z", 1, "AZ"},
      {"first character a GBK character",
       "\xC1\xCB"
       "A",
       1, nullptr},
  };
  for (const Case& c : cases) {
    const char* expected = c.pair == nullptr ? nullptr : PairList(c.pair);
    if (c.pair != nullptr) {
      // Without this stop, a row that names a pair would pass when both the pair and the word
      // found nothing.
      ASSERT_NE(expected, nullptr) << c.name;
    }
    // A used array: exactly one element is appended and the others stay.
    const char* sentinel = "earlier";
    std::vector<const char*> lists = {sentinel};
    // The call gets the address of this copy, and the comparison with c.word at the end shows that
    // the lookup left the word as it was.
    const std::string word = c.word;
    Export(c.ordinal)(&word, &lists);
    ASSERT_EQ(lists.size(), 2u) << c.name;
    EXPECT_EQ(lists[0], sentinel) << c.name;
    EXPECT_EQ(lists[1], expected) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
  }
}

// A miss takes a place in the array too, so element n belongs to call n. WORLD misses through
// ordinal 1 because W comes after J, BQ has no list, and the second HELLO appends the same address
// again.
TEST(EnglishLookup, CallsOnOneArrayAppendInCallOrder) {
  std::vector<const char*> lists;
  const std::string hello = "HELLO";
  const std::string world = "WORLD";
  const std::string bq = "BQ";
  get_EnglishData_p_EN(&hello, &lists);
  get_EnglishData_p_EN(&world, &lists);
  get_EnglishData_p_EN2(&world, &lists);
  get_EnglishData_p_EN(&bq, &lists);
  get_EnglishData_p_EN(&hello, &lists);
  EXPECT_THAT(lists, ::testing::ElementsAre(PairList("HO"), nullptr, PairList("WD"), nullptr,
                                            PairList("HO")));
}

}  // namespace
}  // namespace korvane::lorvexen
