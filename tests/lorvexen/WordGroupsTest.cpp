// The generator's grouping: which words go into which list, in what order,
// what is left out and counted, and the one-word lists of pairs without words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "lorvexen/generator/WordGroups.h"

namespace korvane::lorvexen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Needs two upper-case letters, which PairIndex() turns into the slot. The reference points into
// groups and lasts only as long as it does. Pairs without a list of their own, such as IJ and BQ,
// have a slot too, an empty one.
const std::vector<std::string>& ListOf(const WordGroups& groups, const char* pair) {
  return groups.lists[static_cast<std::size_t>(PairIndex(pair[0], pair[1]))];
}

TEST(WordGroups, PairTableHas649KeysAnd648Lists) {
  int keys = 0;
  std::set<int> lists;
  for (int pair = 0; pair < kPairs; ++pair) {
    // The two functions must agree on every index: a pair has a list exactly when ListPairOf()
    // gives an index that is not negative.
    EXPECT_EQ(PairHasList(pair), ListPairOf(pair) >= 0) << PairName(pair);
    if (PairHasList(pair)) ++keys;
    // IJ adds the index of II again, so the set stays one smaller than the number of keys.
    if (ListPairOf(pair) >= 0) lists.insert(ListPairOf(pair));
  }
  EXPECT_EQ(keys, 649);
  EXPECT_EQ(lists.size(), 648u);
  EXPECT_EQ(ListPairOf(PairIndex('I', 'J')), PairIndex('I', 'I'));
  for (const char* pair : {"BQ", "EJ", "XB", "XK", "YZ", "ZW"})
    EXPECT_FALSE(PairHasList(PairIndex(pair[0], pair[1]))) << pair;
  // Indexes just outside the range 0 to kPairs - 1 must answer false.
  EXPECT_FALSE(PairHasList(-1));
  EXPECT_FALSE(PairHasList(kPairs));
}

// A lower rank means a commoner word. Under HO the ranks come out as 10, 20, 35, 35, 80, with halo
// before hippo on the tie; under DT three words share rank 10 and dog's't follows with 40.
TEST(WordGroups, ListsOrderCommonWordsFirstThenAlphabetically) {
  const std::vector<RankedWord> table = {
      {"HALO", 35},  {"HO", 80},  {"HERO", 20},  {"HIPPO", 35}, {"HELLO", 50},
      {"HELLO", 10}, {"DOT", 10}, {"DONUT", 10}, {"DON'T", 10}, {"DOG'S'T", 40},
  };
  const WordGroups groups = GroupWords(table);
  // HELLO keeps its best rank; equal ranks go alphabetically, the apostrophe
  // before the letters.
  EXPECT_THAT(ListOf(groups, "HO"), ElementsAre("hello", "hero", "halo", "hippo", "ho"));
  EXPECT_THAT(ListOf(groups, "DT"), ElementsAre("don't", "donut", "dot", "dog's't"));
  EXPECT_EQ(groups.leftOut.duplicate, 1u);
  // Ten rows less the second HELLO: five words under HO and four under DT. The table count below
  // still includes the repeated row.
  EXPECT_EQ(groups.heldWords, 9u);
  EXPECT_EQ(groups.tableWords, table.size());
}

// Each of the 13 rows ends in one place: 2 + 1 + 5 + 2 + 1 = 11 are left out under a single reason
// and 2 are held. The five under otherCharacter are the two with an apostrophe at an end, the byte
// outside A-Z, the blank and the lower-case word.
TEST(WordGroups, WordsNoListCanHoldAreLeftOutAndCounted) {
  const std::vector<RankedWord> table = {
      {"A", 10},                            // one letter
      {"I", 10},                            // one letter
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 80},   // 26 letters: held
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZZ", 80},  // 27: too long
      {"'TIS", 50},                         // apostrophe at an end
      {"JAMES'", 50},                       // likewise
      {"CAF\xC3\x89", 50},                  // a byte outside A-Z
      {"HE LLO", 50},                       // a blank
      {"hello", 50},                        // lower case
      {"BOQ", 80},                          // pair without a list
      {"ZW", 80},                           // likewise
      {"IRAQJ", 80},                        // IJ, answered by the list of II
      {"IRAQI", 50},                        // II: held
  };
  const WordGroups groups = GroupWords(table);
  const LeftOut& out = groups.leftOut;
  EXPECT_EQ(out.oneLetter, 2u);
  EXPECT_EQ(out.tooLong, 1u);
  EXPECT_EQ(out.otherCharacter, 5u);
  EXPECT_EQ(out.pairWithoutList, 2u);
  EXPECT_EQ(out.sharedPair, 1u);
  EXPECT_EQ(out.Total(), 11u);
  EXPECT_EQ(groups.heldWords, 2u);
  EXPECT_THAT(ListOf(groups, "AZ"), ElementsAre("abcdefghijklmnopqrstuvwxyz"));
  EXPECT_THAT(ListOf(groups, "II"), ElementsAre("iraqi"));
  // A pair that owns no list stays empty; it does not get the word of its key letters that an
  // owning pair without words receives.
  EXPECT_THAT(ListOf(groups, "IJ"), SizeIs(0));
  EXPECT_THAT(ListOf(groups, "BQ"), SizeIs(0));
}

// HELLO fills HO and WORLD fills WD, so 648 - 2 = 646 lists are left to be filled with their own
// two letters.
TEST(WordGroups, PairWithoutWordsGetsTheWordOfItsKeyLetters) {
  const std::vector<RankedWord> table = {{"HELLO", 10}, {"WORLD", 10}};
  const WordGroups groups = GroupWords(table);
  EXPECT_THAT(groups.filledPairs, SizeIs(646));
  EXPECT_THAT(ListOf(groups, "FV"), ElementsAre("fv"));
  EXPECT_THAT(ListOf(groups, "AA"), ElementsAre("aa"));
  EXPECT_THAT(ListOf(groups, "II"), ElementsAre("ii"));
  EXPECT_THAT(ListOf(groups, "HO"), ElementsAre("hello"));
  for (int pair : groups.filledPairs) {
    // A filled pair must own its list. This rules out IJ, which maps to II, and the pairs without
    // a list, which map to a negative index.
    EXPECT_EQ(ListPairOf(pair), pair) << PairName(pair);
    EXPECT_NE(PairName(pair), "HO");
  }
  // The filled-in words are not counted as held; only the two from the table are.
  EXPECT_EQ(groups.heldWords, 2u);
}

TEST(WordTable, ReadsRowsAndReportsMalformedOnes) {
  std::istringstream in(
      "# word\trank\n"
      "HELLO\t10\r\n"
      "\n"
      "WORLD 10\n"
      "QUEUE\t\n"
      "\t10\n"
      "ABC\t1x\n"
      "DON'T\t20\n");
  std::vector<std::string> problems;
  const std::vector<RankedWord> table = ReadWordTable(in, &problems);
  ASSERT_THAT(table, SizeIs(2));
  EXPECT_EQ(table[0].word, "HELLO");
  EXPECT_EQ(table[0].rank, 10);
  EXPECT_EQ(table[1].word, "DON'T");
  EXPECT_EQ(table[1].rank, 20);
  ASSERT_THAT(problems, SizeIs(4));
  EXPECT_THAT(problems[0], HasSubstr("line 4"));
  EXPECT_THAT(problems[1], HasSubstr("line 5"));
  EXPECT_THAT(problems[2], HasSubstr("line 6"));
  EXPECT_THAT(problems[3], HasSubstr("line 7"));
}

}  // namespace
}  // namespace korvane::lorvexen
