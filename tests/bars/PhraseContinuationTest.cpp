// Phrase continuation: the completion test, the merge of the picks, the bar
// that continues them, candidate entries into items, and the two lengths of
// the picked-prefix band.
#include <gtest/gtest.h>

#include "tests/bars/BarFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

std::string Joined(const CStringArray& lines) {
  std::string all;
  for (const std::string& line : lines) all += U(line);
  return all;
}

// ---------------------------------------------------------------------------
// Completion.

struct CompletionCase {
  const char* composition;
  std::vector<int> listsWithEntries;
  bool barHasLines;
  const char* picked;
  bool complete;
};

TEST(IsPhraseComplete, LevelOrSyllableCount) {
  const CompletionCase cases[] = {
      {"ni", {0}, true, "你", true},
      {"ni", {0}, false, "你", false},  // an empty bar completes nothing
      {"a-b-c", {0, 1, 2}, true, "中国", false},
      {"a-b-c", {0, 1, 2}, true, "中国人", true},
      // Lists left by a longer composition raise the level; the count still holds.
      {"ni-hao", {0, 1, 2, 3}, true, "你好", true},
      {"ni-hao", {0, 1, 2, 3}, true, "你", false},
      // Only the first syllable's list: the level is 2.
      {"ni-hao-ma", {0}, true, "你", true},
      // No list at all: the syllable count alone decides.
      {"ni-hao", {}, true, "你好", true},
      {"ni-hao", {}, true, "你", false},
      {"a-b-c-d-e-f-g-h-i-j-k-l",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       true,
       "一二三四五六七八九十百",
       false},
      {"a-b-c-d-e-f-g-h-i-j-k-l",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       true,
       "一二三四五六七八九十百千",
       true},
  };
  for (const CompletionCase& c : cases) {
    BarFixture f;
    Composed(f.frame).Composition = c.composition;
    for (int k : c.listsWithEntries)
      GatheredOf(f.frame).KeepSyllables(k, {G("x-字\t1")});
    CStringArray bar;
    if (c.barHasLines) bar.push_back(G("字 "));
    EXPECT_EQ(StepsOf(f.frame).IsPhraseComplete(bar, G(c.picked)), c.complete)
        << c.composition << " " << c.picked;
  }
}

// ---------------------------------------------------------------------------
// Merging.

struct MergeCase {
  std::vector<std::string> parts;
  const char* text;
  int count;
};

TEST(MergePickedParts, APartThatRepeatsTheTextSoFarReplacesIt) {
  const MergeCase cases[] = {
      {{"中国", "中国人"}, "中国人", 2},       {{"中国", "人"}, "中国人", 2},
      {{"中国人", "中国"}, "中国人中国", 2},   {{"中", "中"}, "中中", 2},
      {{"中", "中国", "中国人"}, "中国人", 3}, {{}, "", 0},
  };
  for (const MergeCase& c : cases) {
    BarFixture f;
    CString text = "stale";
    int length = -1;
    int count = -1;
    lookup::MergePickedParts(G(c.parts), text, length, count);
    EXPECT_EQ(U(text), c.text);
    EXPECT_EQ(length, static_cast<int>(G(c.text).size()));
    EXPECT_EQ(count, c.count);
  }
}

// ---------------------------------------------------------------------------
// Continuation.

// The character that list k of the syllable candidates holds.
const char* const kSyllableChar[12] = {"零", "一", "二", "三", "四", "五",
                                       "六", "七", "八", "九", "十", "百"};

class ContinuePhraseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Composed(m).Composition = "a-b-c-d-e-f-g-h-i-j-k-l";
    for (int k = 0; k < 12; ++k)
      GatheredOf(m).KeepSyllables(k, {G(std::string("x-") + kSyllableChar[k] + "\t5")});
    Composed(m).CandidateBar = {G("旧 ")};
    Composed(m).CandidateBarLine = 2;
  }
  BarFixture f;
  BarFrame& m = f.frame;
};

TEST_F(ContinuePhraseTest, AOneCharacterPhraseWithoutWordsOffersItselfThenTheNextSyllable) {
  StepsOf(m).ContinuePhrase({G("你")});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你 一 "}));
  EXPECT_EQ(Composed(m).CandidateBarShown, 1);
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
}

TEST_F(ContinuePhraseTest, TheOfferedPhraseCarriesTheWeightOfItsCase) {
  // An item that holds the whole first item and more replaces it: "你\t9000000"
  // (one character) lies in "你你\t9000000" but not in "你你\t900000".
  GatheredOf(m).KeepSyllables(1, {G("x-你你\t900000")});
  StepsOf(m).ContinuePhrase({G("你")});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你 你你 "}));
  GatheredOf(m).KeepSyllables(1, {G("x-你你\t9000000")});
  StepsOf(m).ContinuePhrase({G("你")});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你你 "}));
  // Two characters: "你好\t900000", which "你你好\t900000" holds.
  GatheredOf(m).KeepSyllables(2, {G("x-你你好\t900000")});
  StepsOf(m).ContinuePhrase({G("你好")});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你你好 "}));
  GatheredOf(m).KeepSyllables(2, {G("x-好吗\t900000")});
  StepsOf(m).ContinuePhrase({G("你好")});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你好 好吗 "}));
}

TEST_F(ContinuePhraseTest, WordsHoldingThePhraseComeLongestFirst) {
  GatheredOf(m).KeepWords(
      3, {G("x-不是\t1"), G("x-中国人民共和\t1"), G("x-中国人民银行\t1")});
  GatheredOf(m).KeepWords(2, {G("x-中国人民\t1")});
  GatheredOf(m).KeepWords(1, {G("x-美国人\t1"), G("x-中国人\t1")});
  GatheredOf(m).KeepWords(
      0, {G("x-中国\t1"), G("x-美国\t1"), G("x-中国甲\t1"), G("x-中国乙\t1"), G("x-中国丙\t1")});
  StepsOf(m).ContinuePhrase({G("中国")});
  EXPECT_EQ(Joined(Composed(m).CandidateBar),
            "中国人民共和 中国人民 中国人 中国 中国甲 中国乙 二 ");
  EXPECT_EQ(Composed(m).CandidateBar.size(), 2u);  // 41 bytes do not fit a line of page 9
}

struct CaseOfParts {
  std::vector<std::string> parts;
  int k;  // the list whose character follows the phrase
};

TEST_F(ContinuePhraseTest, TheCaseFollowsTheCharactersAndParts) {
  const CaseOfParts cases[] = {
      {{"中"}, 1},
      {{"中国"}, 2},
      {{"中", "国"}, 2},
      {{"中", "国", "人"}, 3},
      {{"一二三四五六七八九十"}, 10},
      // Twelve characters in twelve parts: the last case.
      {{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"}, 11},
      {{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百"}, 11},
      // Eleven characters in ten parts lie past every case; the bar follows
      // them as the case of their character count.
      {{"一二", "三", "四", "五", "六", "七", "八", "九", "十", "百"}, 11},
      // Thirteen characters in one part.
      {{"一二三四五六七八九十百千万"}, 11},
      // A pick with a one-byte character: three bytes, one character's case.
      {{"中a"}, 1},
  };
  for (const CaseOfParts& c : cases) {
    SetUp();
    CString merged;
    int length = 0;
    int count = 0;
    lookup::MergePickedParts(G(c.parts), merged, length, count);
    StepsOf(m).ContinuePhrase(G(c.parts));
    EXPECT_EQ(Joined(Composed(m).CandidateBar), U(merged) + " " + kSyllableChar[c.k] + " ")
        << U(merged);
    EXPECT_EQ(Composed(m).CandidateBarLine, 0);
  }
}

TEST_F(ContinuePhraseTest, NoPicksLeaveTheBarAsItWas) {
  StepsOf(m).ContinuePhrase({});
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"旧 "}));
  EXPECT_EQ(Composed(m).CandidateBarLine, 2);
}

TEST_F(ContinuePhraseTest, OnlyTheBarChanges) {
  CStringArray parts{G("中")};
  Composed(m).PickedParts = parts;
  auto syllables = GatheredOf(m).Syllables(1);
  StepsOf(m).ContinuePhrase(Composed(m).PickedParts);
  EXPECT_EQ(Composed(m).PickedParts, parts);
  EXPECT_EQ(Composed(m).Composition, "a-b-c-d-e-f-g-h-i-j-k-l");
  EXPECT_EQ(GatheredOf(m).Syllables(1), syllables);
}

// ---------------------------------------------------------------------------
// Entries into items.

TEST(CollectCandidateWords, OnlyNeighbouringDuplicatesGo) {
  BarFixture f;
  CStringArray items{G("旧\t1")};
  lookup::CollectCandidateWords({G("n-i-你\t9"), G("n-i-你\t9"), G("n-i-尼\t8"), G("n-i-你\t9"),
                                 G("ni-你\t9"), G("n-i-你\t7"), "ascii\t5", ""},
                                items);
  EXPECT_EQ(U(items),
            (std::vector<std::string>{"旧\t1", "你\t9", "尼\t8", "你\t9", "你\t9", "你\t7"}));
}

// ---------------------------------------------------------------------------
// Lengths of the picked-prefix band.

TEST(ItemLengths, TotalOfAllAndFirstWordOfLineZero) {
  BarFixture f;
  struct Case {
    CStringArray items;
    int total;
    int first;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{G("中国 人 "), G("你好 ")}, 13, 4},
      {{G("中国人")}, 6, 0},  // no blank: no first word
      {{G(" 中国 ")}, 6, 0},  // a leading blank: an empty first word
  };
  for (const Case& c : cases) {
    CStringArray items = c.items;
    int total = -1;
    int first = -1;
    BarsOf(f.frame).GetTotalItemLength(items, total);
    BarsOf(f.frame).GetFirstItemLength(items, first);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(first, c.first);
  }
}

}  // namespace
}  // namespace korvane::test
