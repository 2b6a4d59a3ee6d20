// Word candidates by word length: exact and loose matches, character
// weights and the order of the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenda3/lookup/HanziTables.h"
#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::G;
using lookup_test::LookupTest;
using lookup_test::Query;
using lookup_test::U;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using WordCandidates = LookupTest;

const std::string kSymbol = "\xA3\xC1";  // Ａ: outside the hanzi rows, no reading

std::vector<std::string> Words(CMainFrame& f, const std::string& wordCode, int length,
                               const std::string& marked = "") {
  CString first;
  CString last;
  lookup::SplitFirstLast(wordCode, first, last);
  CStringArray result;
  LookupsOf(f).LookupWords(first, last, result, wordCode, marked, length);
  std::vector<std::string> out;
  for (const std::string& e : result) out.push_back(U(e));
  return out;
}

TEST_F(WordCandidates, CharacterWeightsOfTheFirstTwoCharacters) {
  ASSERT_EQ(CharWeightTable.At(0xB5, 0xC4), "7935");  // 的
  ASSERT_EQ(CharWeightTable.At(0xCA, 0xC7), "2618");  // 是
  struct Case {
    std::string word;
    std::string weight;
    long long total;
  };
  const Case cases[] = {
      {G("的是"), "10000", 20553},
      {G("的是不"), "1", 10554},          // a third character does not count
      {kSymbol + G("是"), "5", 2623},     // a symbol adds nothing
      {"\xD7\xFA" + G("是"), "5", 2623},  // nor an empty position
      {G("的") + "\xD7\xFA" + G("是"), "0", 10553},
      {G("的是"), "", 10553},
      {G("的是"), "x", 10553},
      {"ab", "3", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup::WeightWithCharWeights(c.word, c.weight), c.total)
        << U(c.word) << " " << c.weight;
  }
}

TEST_F(WordCandidates, ExactTwoCharacterMatchGetsTheCharacterWeights) {
  // de-Si: first key de, last key shi; the records read d e s h i.
  libraries.Add(2, "d/i^e/s",
                {"h" + G("的是") + "\tb", "h" + G("得失") + "\tL", "hx" + G("的时") + "\ta"});
  const std::vector<std::string> words = Words(f, "de-Si", 2);
  EXPECT_THAT(libraries.queries, ElementsAre(Query{2, "de", "shi"}));
  ASSERT_EQ(words.size(), 2u);  // the x of 的时 is foreign to deshi
  EXPECT_EQ(words[0].substr(0, words[0].find('\t')), "d-i-得失");
  EXPECT_EQ(words[1], "d-i-的是\t20553");
}

TEST_F(WordCandidates, LongerWordsKeepTheirWeightAndCarryTheirInnerReadings) {
  // ni-hao-ma: first key ni, last key ma; the record reads n i hao m a.
  libraries.Add(3, "n/a^i/m", {G("你好吗") + "\tL", "x" + G("你好么") + "\ta"});
  EXPECT_THAT(Words(f, "ni-hao-ma", 3), ElementsAre("n-hao-a-你好吗\t100000"));
}

// ZuaG five times: 30 letters, so a record may miss up to five of them.
const std::string kLongCode = "ZuaG-ZuaG-ZuaG-ZuaG-ZuaG";

void AddLongWords(lookup_test::FakeLibraries& libraries) {
  // Reads zh u z huang... ng: 26 of the code's letters in order, but not
  // every inner letter.
  const std::string code = "huangzhuangzhuangzhuang";
  const std::string word = G("壮") + kSymbol + kSymbol + kSymbol + G("壮");
  libraries.Add(5, "0/2^u/z",
                {code + word + "\tc", code + G("壮") + "\tc", code + "x" + word + "\tc"});
}

TEST_F(WordCandidates, LooseMatchOfALongCodeNeedsTheMarkerLettersAndTakesAQuarter) {
  AddLongWords(libraries);
  // Marker letters Z a G spell zhang, found in order.
  EXPECT_THAT(Words(f, kLongCode, 5, "Z$a#G$@@"),
              ElementsAre("zh-ng-" + U(G("壮") + kSymbol + kSymbol + kSymbol + G("壮")) + "\t250"));
  EXPECT_THAT(libraries.queries, ElementsAre(Query{5, "0uang", "zhua2"}));
  EXPECT_EQ(LookupsOf(f).MarkerLetters(), "ZaG");
}

TEST_F(WordCandidates, NoLooseMatchWithoutTheMarkerLetters) {
  AddLongWords(libraries);
  EXPECT_THAT(Words(f, kLongCode, 5, "b$@@"), IsEmpty());
  // One marker letter never sets its flag.
  EXPECT_THAT(Words(f, kLongCode, 5, "Z$@@"), IsEmpty());
}

TEST_F(WordCandidates, AFamilyThatFindsNothingLeavesTheListEmpty) {
  EXPECT_THAT(Words(f, "de-Si", 2), IsEmpty());
  EXPECT_THAT(Words(f, kLongCode, 5, "Z$a#G$@@"), IsEmpty());
  f.Composing().UseChineseLibraries(nullptr);
  EXPECT_THAT(Words(f, "de-Si", 2), IsEmpty());
}

}  // namespace
}  // namespace korvane
