// What one gathering found, on its own: the merge, the last syllable with
// candidates and what an edit or the end of a composition forgets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quenda3/lookup/GatheredCandidates.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests start from an empty object or from the filled one built here, then replace or forget lists
// and look at what is left. In the filled one every syllable slot holds one entry and every word
// length two. Word entries are named after their syllable count, which is the index plus two, so
// index 3 holds "w5a" and "w5b". The suffix tells first place from second, which shows which entry
// a merge took.
GatheredCandidates Filled() {
  GatheredCandidates g;
  for (int k = 0; k < GatheredCandidates::kSyllables; ++k) {
    g.KeepSyllables(k, {"s" + std::to_string(k)});
  }
  for (int n = 0; n < GatheredCandidates::kWordLengths; ++n) {
    g.KeepWords(n, {"w" + std::to_string(n + 2) + "a", "w" + std::to_string(n + 2) + "b"});
  }
  return g;
}

// Which word lists (index 0-3: two to five syllables) are still there.
std::vector<bool> WordListsKept(const GatheredCandidates& g) {
  std::vector<bool> kept;
  for (const CStringArray& words : g.AllWords()) kept.push_back(!words.empty());
  return kept;
}

TEST(GatheredCandidates, MergeTakesTheBestOfEachLengthLongestFirstThenTheFirstSyllable) {
  GatheredCandidates g = Filled();
  // The earlier content must be gone afterwards: a merge replaces its output and does not append
  // to it.
  CStringArray merged = {"old"};
  g.Merge({"c1", "c2"}, merged);
  EXPECT_THAT(merged, ElementsAre("w5a", "w4a", "w3a", "w2a", "c1", "c2"));

  // Index 3 is the five-syllable list and index 1 the three-syllable one; emptied lengths are
  // passed over.
  g.KeepWords(3, {});
  g.KeepWords(1, {});
  g.Merge({"c1"}, merged);
  EXPECT_THAT(merged, ElementsAre("w4a", "w2a", "c1"));

  // Indexes 3 and 1 are already empty, so only index 0 still has words.
  g.KeepWords(2, {});
  g.Merge({"c1"}, merged);  // two-syllable words alone: the two best
  EXPECT_THAT(merged, ElementsAre("w2a", "w2b", "c1"));
}

TEST(GatheredCandidates, MergedEntriesStayUntilTheNextMerge) {
  GatheredCandidates g = Filled();
  g.MergeWithFirstSyllable({"c1"});
  EXPECT_THAT(g.Merged(), ElementsAre("w5a", "w4a", "w3a", "w2a", "c1"));
  g.ForgetAll();
  EXPECT_THAT(g.Merged(), ElementsAre("w5a", "w4a", "w3a", "w2a", "c1"));
  // ForgetAll took the word lists too, so an empty first syllable leaves nothing to merge.
  g.MergeWithFirstSyllable({});
  EXPECT_THAT(g.Merged(), IsEmpty());
}

TEST(GatheredCandidates, LastSyllableWithCandidates) {
  GatheredCandidates g;
  EXPECT_EQ(g.LastSyllableWithCandidates(), -1);
  g.KeepSyllables(0, {"a"});
  g.KeepSyllables(4, {"b"});
  // The empty slots 1 to 3 do not end the search; the highest filled index counts.
  EXPECT_EQ(g.LastSyllableWithCandidates(), 4);
  g.KeepSyllables(11, {"c"});
  EXPECT_EQ(g.LastSyllableWithCandidates(), 11);
}

TEST(GatheredCandidates, KeepSyllablesReplacesTheWholeList) {
  GatheredCandidates g;
  g.KeepSyllables(2, {"a", "b", "c"});
  g.KeepSyllables(2, {"a", "x"});
  EXPECT_THAT(g.Syllables(2), ElementsAre("a", "x"));
  // The slot is given its own list, whose entries must survive being replaced by themselves.
  g.KeepSyllables(2, g.Syllables(2));
  EXPECT_THAT(g.Syllables(2), ElementsAre("a", "x"));
}

TEST(GatheredCandidates, WordsLongerThanTheCompositionAreForgotten) {
  const struct {
    int dashes;
    std::vector<bool> kept;
  } cases[] = {
      {0, {false, false, false, false}},
      {1, {true, false, false, false}},
      {2, {true, true, false, false}},
      {3, {true, true, true, false}},
      {4, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    GatheredCandidates g = Filled();
    // One dash separates two syllables, so n dashes keep the first n word lists.
    g.ForgetWordsLongerThan(c.dashes);
    EXPECT_EQ(WordListsKept(g), c.kept) << c.dashes;
    EXPECT_EQ(g.LastSyllableWithCandidates(), 11) << c.dashes;
  }
}

TEST(GatheredCandidates, ForgettingSyllablesKeepsTheWordsAndForgettingAllKeepsNothing) {
  GatheredCandidates g = Filled();
  g.ForgetSyllables();
  for (const CStringArray& list : g.AllSyllables()) EXPECT_THAT(list, IsEmpty());
  // Checked before ForgetAll, which empties the words as well.
  EXPECT_EQ(WordListsKept(g), std::vector<bool>(4, true));
  g.ForgetAll();
  EXPECT_EQ(WordListsKept(g), std::vector<bool>(4, false));
}

}  // namespace
}  // namespace korvane
