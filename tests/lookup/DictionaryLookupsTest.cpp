// The lookups on their own, without a frame: a syllable's and a word key's
// candidates through the libraries and the cache, the marker letters a
// composition collects, and the libraries swapped or missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenda3/lookup/DictionaryLookups.h"
#include "tests/lookup/LookupTestSupport.h"

namespace korvane {
namespace {

using lookup_test::FakeLibraries;
using lookup_test::G;
using lookup_test::Query;
using lookup_test::WordsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DictionaryLookupsTest : public ::testing::Test {
 public:
  DictionaryLookupsTest() {
    // zhong guo: the word's records read zh o ng g u o.
    libraries.Add(1, "0/2^o/", {G("中") + "\tb", G("钟") + "\tc"});
    libraries.Add(1, "g/o^u/", {G("国") + "\tb", G("过") + "\tL"});
    libraries.Add(2, "0/o^o/g", {"ngu" + G("中国") + "\tL", "ngu" + G("种过") + "\tc"});
    lookups.UseChineseLibraries(libraries.Set());
  }

  std::vector<std::string> Syllable(const char* first, const char* last, const char* syllable,
                                    const char* marked = "") {
    lookups.PrepareGathering();
    return WordsOf(lookups.CachedSyllableCandidates(first, last, syllable, marked));
  }
  std::vector<std::string> Words(const char* code, int length, const char* marked = "") {
    CString first;
    CString last;
    lookup::SplitFirstLast(code, first, last);
    lookups.PrepareGathering();
    CStringArray result = {"stale"};
    lookups.CachedWords(first, last, result, code, marked, length);
    return WordsOf(result);
  }

  FakeLibraries libraries;
  DictionaryLookups lookups;
};

// A key in, its candidates out, the same whether the libraries are asked or
// the cache answers; only the first asks.
TEST_F(DictionaryLookupsTest, AKeyIsAskedOnceAndAnsweredAlikeFromTheCache) {
  struct Case {
    const char* name;
    std::vector<std::string> (*look)(DictionaryLookupsTest&);
    std::vector<std::string> words;
    Query query;
  } cases[] = {
      {"syllable ZoG", [](DictionaryLookupsTest& t) { return t.Syllable("Zo", "G", "ZoG"); },
       {"中", "钟"}, {1, "0o", "2"}},
      {"syllable guo", [](DictionaryLookupsTest& t) { return t.Syllable("gu", "o", "guo"); },
       {"过", "国"}, {1, "gu", "o"}},
      {"word ZoG-guo",
       [](DictionaryLookupsTest& t) { return t.Words("ZoG-guo", 2); },
       {"中国", "种过"}, {2, "0ong", "guo"}},
  };
  for (const Case& c : cases) {
    libraries.queries.clear();
    EXPECT_THAT(c.look(*this), ::testing::ElementsAreArray(c.words)) << c.name;
    EXPECT_THAT(libraries.queries, ElementsAre(c.query)) << c.name;
    libraries.queries.clear();
    EXPECT_THAT(c.look(*this), ::testing::ElementsAreArray(c.words)) << c.name;
    EXPECT_THAT(libraries.queries, IsEmpty()) << c.name;
  }
  EXPECT_EQ(lookups.CachedKeyCount(), 3u);
  lookups.ForgetCachedKeys();
  EXPECT_EQ(lookups.CachedKeyCount(), 0u);
  Syllable("Zo", "G", "ZoG");
  EXPECT_EQ(libraries.queries.size(), 1u);
}

// Other libraries empty the cache at the next gathering; none answer with
// the common characters of the initial and no word.
TEST_F(DictionaryLookupsTest, OtherLibrariesAskAgainAndNoLibrariesFindNoWord) {
  Syllable("gu", "o", "guo");
  FakeLibraries other;
  lookups.UseChineseLibraries(other.Set());
  DictionaryLookups none;
  CStringArray fallback;
  none.LookupSyllableCandidates("gu", "o", fallback, "guo", "");
  ASSERT_FALSE(fallback.empty());
  EXPECT_EQ(Syllable("gu", "o", "guo"), WordsOf(fallback));  // the common characters of g
  EXPECT_THAT(other.queries, ElementsAre(Query{1, "gu", "o"}));

  lookups.UseChineseLibraries(nullptr);
  EXPECT_EQ(lookups.ChineseLibraries(), nullptr);
  EXPECT_THAT(Words("ZoG-guo", 2), IsEmpty());
}

// The marker letters: every lookup, cached or not, adds those of its marked
// text; a new composition starts them afresh; a hold keeps them as they
// are until it ends.
TEST_F(DictionaryLookupsTest, MarkerLettersGrowHeldOrStartedAfresh) {
  Syllable("gu", "o", "guo", "g$u#o$");
  EXPECT_EQ(lookups.MarkerLetters(), "gu");
  Syllable("gu", "o", "guo", "g$u#o$");  // from the cache
  EXPECT_EQ(lookups.MarkerLetters(), "gugu");
  {
    const DictionaryLookups::MarkerHold hold(lookups, true);
    Syllable("gu", "o", "guo", "g$u#o$");
    Words("ZoG-guo", 2, "Z$o#G$");
    EXPECT_EQ(lookups.MarkerLetters(), "gugu");
  }
  Words("ZoG-guo", 2, "Z$o#G$");
  EXPECT_EQ(lookups.MarkerLetters(), "guguZo");
  {
    const DictionaryLookups::MarkerHold notHeld(lookups, false);
    Syllable("gu", "o", "guo", "g$u#o$");
    EXPECT_EQ(lookups.MarkerLetters(), "guguZogu");
  }
  lookups.StartComposition();
  EXPECT_EQ(lookups.MarkerLetters(), "");
}

// The English word lists go to the lookup of the ordinal asked, with no
// lookup (or another ordinal) finding nothing.
std::vector<std::string> englishAsked;
void English1(const std::string* word, std::vector<const char*>*) {
  englishAsked.push_back("1:" + *word);
}
void English2(const std::string* word, std::vector<const char*>*) {
  englishAsked.push_back("2:" + *word);
}

TEST_F(DictionaryLookupsTest, EnglishQueriesGoToTheLookupOfTheirOrdinal) {
  englishAsked.clear();
  CString code = "HelO";
  CStringArray words;
  lookups.QueryEnglishLibrary(1, &code, &words);  // none set yet
  lookups.UseEnglishLibraries(&English1, &English2);
  for (int ordinal : {0, 1, 2, 3}) lookups.QueryEnglishLibrary(ordinal, &code, &words);
  EXPECT_THAT(words, IsEmpty());
  ASSERT_EQ(englishAsked.size(), 2u);
  EXPECT_EQ(englishAsked[0].substr(0, 2), "1:");
  EXPECT_EQ(englishAsked[1].substr(0, 2), "2:");
}

}  // namespace
}  // namespace korvane
