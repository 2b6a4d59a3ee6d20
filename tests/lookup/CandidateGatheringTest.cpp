// Candidate gathering: which lookups run with which parts and keys, what the
// candidate lists keep from stroke to stroke, and the merge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::G;
using lookup_test::LookupTest;
using lookup_test::Query;
using lookup_test::WordsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CandidateGathering : public LookupTest {
 protected:
  CandidateGathering() { f.ShownPageId = PageId::Pinyin2; }  // 拼2

  void Look(const std::string& composition) { lookup_test::LookUp(f, composition); }
};

TEST_F(CandidateGathering, PartsAndKeysOfEachSyllableAndWord) {
  struct Case {
    const char* composition;
    std::vector<Query> queries;
  };
  const Case cases[] = {
      {"ba", {{1, "b", "a"}}},
      {"b", {{1, "b", "i"}}},
      {"a", {{1, "a", ""}}},
      {"w", {{1, "w", "o"}}},
      {"ZoG-guo", {{1, "0o", "2"}, {1, "gu", "o"}, {2, "0ong", "guo"}}},
      {"lai-loG-qu-mai",
       {{1, "la", "i"},
        {1, "lo", "2"},
        {1, "q", "u"},
        {1, "ma", "i"},
        {2, "lai", "lo2"},
        {3, "lai", "qu"},
        {4, "lai", "mai"}}},
  };
  for (const Case& c : cases) {
    libraries.queries.clear();
    Look(c.composition);
    EXPECT_EQ(libraries.queries, c.queries) << c.composition;
  }
}

TEST_F(CandidateGathering, AStrokeAsksOnlyForTheSyllablesAndWordsItAddsOrChanges) {
  struct Case {
    const char* before;
    const char* after;
    std::vector<Query> queries;
  };
  const Case cases[] = {
      {"lai-loG", "lai-loG-qu", {{1, "q", "u"}, {3, "lai", "qu"}}},
      {"lai-loG-qu", "lai-loG-qi", {{1, "q", "i"}, {3, "lai", "qi"}}},  // the last syllable changed
      {"lai-loG-qu-mai", "lai-loG", {}},                                // taken back
      {"lai-loG-qu", "lai-loG-qu", {}},
  };
  for (const Case& c : cases) {
    LookupsOf(f).ForgetCachedKeys();
    Look(c.before);
    libraries.queries.clear();
    Look(c.after);
    EXPECT_EQ(libraries.queries, c.queries) << c.before << " -> " << c.after;
  }
}

// A syllable or word key looked up in an earlier composition is not asked
// for again: its candidates are kept. Other libraries ask again.
TEST_F(CandidateGathering, ANewCompositionKeepsWhatWasLookedUpOtherLibrariesAskAgain) {
  Look("ZoG-guo");
  const CStringArray guo = GatheredOf(f).Syllables(1);
  libraries.queries.clear();
  f.ResetComposition();
  Composed(f).Composition.clear();  // a new composition: its first stroke
  f.StartKey = "g";
  f.StrokeCode = "gggguuuuoooo";
  f.BuildPinyinCandidates();
  ASSERT_EQ(Composed(f).Composition, "guo");
  EXPECT_TRUE(libraries.queries.empty());
  EXPECT_EQ(GatheredOf(f).Syllables(0), guo);

  lookup_test::FakeLibraries other;
  f.Composing().UseChineseLibraries(other.Set());
  Look("guo");
  EXPECT_EQ(other.queries, (std::vector<Query>{{1, "gu", "o"}}));
}

// However many compositions are written, the kept candidates stay bounded.
TEST_F(CandidateGathering, TheKeptCandidatesStayBounded) {
  const char* initials[] = {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x"};
  const char* finals[] = {"a", "o", "e", "i", "u", "ai", "ei", "ao", "ou", "aN", "eN", "aG", "eG"};
  size_t most = 0;
  for (const char* i : initials) {
    for (const char* fin : finals) {
      Look(std::string(i) + fin + "-" + fin);
      most = std::max(most, LookupsOf(f).CachedKeyCount());
    }
  }
  EXPECT_GT(most, 100u);
  EXPECT_LE(most, 260u);
}

// Past its limit the cache gives up the keys used least recently: a
// syllable looked up first and written again after every other composition
// is never asked for again, however many keys come after it; one looked up
// once and not again is dropped.
TEST_F(CandidateGathering, TheCacheKeepsTheKeysInUseAndDropsTheUnused) {
  Look("wo");
  const std::vector<Query> wo = libraries.queries;
  libraries.queries.clear();
  Look("ya");
  const std::vector<Query> ya = libraries.queries;
  ASSERT_EQ(wo.size(), 1u);
  ASSERT_EQ(ya.size(), 1u);

  const char* initials[] = {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x"};
  const char* finals[] = {"a", "o", "e", "i", "u", "ai", "ei", "ao", "ou", "aN", "eN", "aG", "eG"};
  libraries.queries.clear();
  for (const char* i : initials) {
    for (const char* fin : finals) {
      Look(std::string(i) + fin + "-" + fin);
      Look("wo");
    }
  }
  EXPECT_GT(libraries.queries.size(), 300u);  // enough keys to trim several times
  EXPECT_EQ(std::count(libraries.queries.begin(), libraries.queries.end(), wo[0]), 0);

  libraries.queries.clear();
  Look("ya");
  EXPECT_EQ(libraries.queries, ya);
}

TEST_F(CandidateGathering, FiveSyllablesAskForEveryWordLength) {
  Look("a-b-C-d-e-f");
  ASSERT_EQ(libraries.queries.size(), 6u + 4u);
  EXPECT_EQ(libraries.queries[6], (Query{2, "a", "b"}));
  EXPECT_EQ(libraries.queries[9], (Query{5, "a", "e"}));
  EXPECT_EQ(GatheredOf(f).Syllables(5).size(), 17u);  // the common characters of f
}

TEST_F(CandidateGathering, OneSyllableShowsWhatAnEarlierStrokeLeftInTheWordListsThenItsCharacters) {
  GatheredOf(f).KeepWords(0, {"x-y-" + G("词语") + "\t5"});
  GatheredOf(f).KeepSyllables(1, {"kept"});
  Look("ba");
  EXPECT_EQ(WordsOf(GatheredOf(f).Merged()).front(), "词语");
  EXPECT_EQ(WordsOf(GatheredOf(f).Merged())[1], "不");  // the common characters of b
  EXPECT_EQ(GatheredOf(f).Merged().size(), 1u + 22u);
  EXPECT_EQ(GatheredOf(f).Syllables(0).size(), 22u);
  EXPECT_THAT(GatheredOf(f).Syllables(1), ElementsAre("kept"));
  EXPECT_EQ(Composed(f).CandidateBarShown, 1);
  EXPECT_EQ(f.CaptionText, "ba");
}

TEST_F(CandidateGathering, TheMergeTakesTheBestOfTheLongestListsFirst) {
  const CStringArray first = {"s-1"};
  CStringArray merged;

  GatheredOf(f).KeepWords(3, {"w5a", "w5b"});
  GatheredOf(f).KeepWords(1, {"w3a", "w3b"});
  StepsOf(f).MergeCandidates(first, merged);
  EXPECT_THAT(merged, ElementsAre("w5a", "w3a", "s-1"));

  for (int n = 0; n < 4; ++n) GatheredOf(f).KeepWords(n, {});
  GatheredOf(f).KeepWords(0, {"w2a", "w2b", "w2c"});
  StepsOf(f).MergeCandidates(first, merged);
  EXPECT_THAT(merged, ElementsAre("w2a", "w2b", "s-1"));

  GatheredOf(f).KeepWords(2, {"w4a"});
  StepsOf(f).MergeCandidates(first, merged);
  EXPECT_THAT(merged, ElementsAre("w4a", "w2a", "s-1"));

  for (int n = 0; n < 4; ++n) GatheredOf(f).KeepWords(n, {});
  StepsOf(f).MergeCandidates(first, merged);
  EXPECT_THAT(merged, ElementsAre("s-1"));
}

TEST_F(CandidateGathering, WordsFromTheLibrariesHeadTheMergedList) {
  // zhong guo: the word's records read zh o ng g u o.
  libraries.Add(1, "0/2^o/", {G("中") + "\tb", G("钟") + "\tc"});
  libraries.Add(1, "g/o^u/", {G("国") + "\tb", G("过") + "\tL"});
  libraries.Add(2, "0/o^o/g", {"ngu" + G("中国") + "\tL", "ngu" + G("种过") + "\tc"});
  Look("ZoG-guo");
  EXPECT_THAT(WordsOf(GatheredOf(f).Merged()), ElementsAre("中国", "种过", "中", "钟"));
  EXPECT_THAT(WordsOf(GatheredOf(f).Syllables(1)), ElementsAre("过", "国"));
  EXPECT_EQ(f.CaptionText, "zhong-guo");
  EXPECT_EQ(parts.host.caption, "zhong-guo");
}

TEST_F(CandidateGathering, AfterABackspaceEditTheListsBeyondTheCompositionAreEmpty) {
  Look("ni-hao-ma-ya");
  for (int n = 0; n < 4; ++n) GatheredOf(f).KeepWords(n, {"stale"});
  for (int k = 0; k < 12; ++k) GatheredOf(f).KeepSyllables(k, {"stale"});
  StepsOf(f).BackspaceSyllable(Carried(f).RemovedSyllable);  // ni-hao-ma
  StepsOf(f).BackspaceSyllable(Carried(f).RemovedSyllable);  // ni-hao
  Carried(f).CompositionEdited = 1;
  Look(Composed(f).Composition);
  EXPECT_EQ(Carried(f).SyllableCount, 1);
  EXPECT_THAT(GatheredOf(f).Words(0), IsEmpty());  // looked up again: nothing found
  EXPECT_THAT(GatheredOf(f).Words(1), IsEmpty());
  EXPECT_THAT(GatheredOf(f).Words(2), IsEmpty());
  EXPECT_THAT(GatheredOf(f).Words(3), IsEmpty());
  EXPECT_EQ(GatheredOf(f).Syllables(0).size(), 15u);  // n
  EXPECT_THAT(GatheredOf(f).Syllables(2), ElementsAre("stale"));
}

TEST_F(CandidateGathering, AnEmptyCompositionEmptiesTheBar) {
  Composed(f).CandidateBar = {"old "};
  Composed(f).CandidateBarShown = 1;
  Look("");
  EXPECT_THAT(GatheredOf(f).Merged(), IsEmpty());
  EXPECT_EQ(Composed(f).CandidateBarShown, 0);
  EXPECT_THAT(Composed(f).CandidateBar, IsEmpty());
  EXPECT_THAT(libraries.queries, IsEmpty());
}

}  // namespace
}  // namespace korvane
