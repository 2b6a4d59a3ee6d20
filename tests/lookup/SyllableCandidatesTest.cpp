// Per-syllable candidates: library keys, filters, weights and order, the
// marker letters, and the common characters when nothing fits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::G;
using lookup_test::LookupTest;
using lookup_test::Query;
using lookup_test::U;
using lookup_test::WordsOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using SyllableCandidates = LookupTest;

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string& utf8) {
  // Handles one-byte and three-byte UTF-8 only, which covers the ASCII and hanzi of these tests: a
  // lead byte of 0xE0 or above takes three bytes, and any other byte stands alone.
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = (static_cast<unsigned char>(utf8[i]) >= 0xE0) ? 3 : 1;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// The result array is new for every call, but the marker letters stay in the frame's lookups and
// grow from call to call.
CStringArray Lookup(CMainFrame& f, const std::string& first, const std::string& last,
                    const std::string& syllable, const std::string& marked = "") {
  CStringArray result;
  LookupsOf(f).LookupSyllableCandidates(first, last, result, syllable, marked);
  return result;
}

// No library record is added here, so every lookup ends in the common row. The row follows the
// first letter of the code: xie takes the x row, and G and 3, which have no row of their own,
// share the default one. The q row holds 求 and 起 twice, and both copies must come out.
TEST_F(SyllableCandidates, FallbackRowsInRowOrderWithRepeatsKept) {
  struct Row {
    const char* first;
    const char* last;
    const char* syllable;
    const char* head;
    const char* characters;
  };
  const Row rows[] = {
      {"b", "i", "b", "b", "不部步被北八把百白宝包比笔别憋本半办播波帮崩"},
      {"q", "i", "q", "q", "去取其起求恰巧且切球求期起"},
      {"n", "i", "n", "n", "你内那拿能难男那挪怒奴捏闹奶呢"},
      {"xi", "e", "xie", "x", "想小向下写些新笑夏乡洗许些修寻秀"},
      {"a", "", "a", "a", "按案安暗啊爱矮奥熬"},
      {"Zo", "G", "ZoG", "Z", "在这正主住张真站整之至占扎炸寨宅长轴桌"},
      {"S", "i", "S", "S", "是时水设手说上双杀晒山闪射谁身生收束数树顺"},
      {"C", "i", "C", "C", "出处差柴拆产常长窗车抽传吃陈程春吹纯"},
      {"Gu", "o", "Guo", "G", "的不没为在看按就出是个了而想否或你我去人"},
      {"3", "i", "3", "3", "的不没为在看按就出是个了而想否或你我去人"},
  };
  for (const Row& r : rows) {
    const CStringArray result = Lookup(f, r.first, r.last, r.syllable);
    std::vector<std::string> expected;
    // A common-row entry keeps the bare code letter as its head, so ZoG gives Z- and not the
    // zh-ng- of a library entry, and its weight is 1 throughout.
    for (const std::string& c : Characters(r.characters))
      expected.push_back(r.head + std::string("-") + c + "\t1");
    std::vector<std::string> got;
    for (const std::string& e : result) got.push_back(U(e));
    EXPECT_THAT(got, ElementsAreArray(expected)) << r.syllable;
  }
  EXPECT_EQ(Lookup(f, "b", "i", "b").size(), 22u);
  EXPECT_EQ(Lookup(f, "q", "i", "q").size(), 13u);
}

TEST_F(SyllableCandidates, EveryRowOfTheTable) {
  struct Row {
    const char* key;
    size_t count;
  };
  const Row rows[] = {{"a", 9},  {"b", 22}, {"c", 23}, {"d", 22}, {"e", 10}, {"f", 17}, {"g", 18},
                      {"h", 15}, {"i", 10}, {"j", 10}, {"k", 13}, {"l", 15}, {"m", 14}, {"n", 15},
                      {"o", 13}, {"p", 17}, {"q", 13}, {"r", 12}, {"s", 14}, {"t", 14}, {"u", 11},
                      {"v", 9},  {"w", 18}, {"x", 16}, {"y", 18}, {"z", 16}, {"Z", 19}, {"S", 21},
                      {"C", 18}, {"", 20},  {"X", 20}, {"9", 20}};
  // The appended 1 shows that only the first letter picks the row. For the empty key it becomes
  // the whole code, and 1 has no row, so the default 20 characters are expected.
  for (const Row& r : rows) {
    // The old text must be replaced, not appended to: three leftover bytes would spoil the size
    // check below.
    std::string characters = "old";
    lookup::CommonCharsForInitial(r.key + std::string("1"), characters);
    // Each character takes two bytes, so the 22 characters of b make 44. The loop below steps by
    // two and so sees lead bytes only.
    EXPECT_EQ(characters.size(), 2 * r.count) << '"' << r.key << '"';
    for (size_t i = 0; i < characters.size(); i += 2) {
      EXPECT_GE(static_cast<unsigned char>(characters[i]), 0xB0) << r.key;  // GB2312 hanzi rows
    }
  }
  std::string none;
  lookup::CommonCharsForInitial("", none);
  EXPECT_EQ(none.size(), 40u);  // an empty code takes the default row
}

// A record is an optional run of code letters, the word, a tab and a weight. The weight letters z
// and b become 70000 and 10000, which puts 吧 ahead of 八 although it was added later.
TEST_F(SyllableCandidates, QueriesWithLibraryKeysAndKeepsFittingRecordsByWeight) {
  libraries.Add(
      1, "b/a^/",
      {G("八") + "\tb", G("吧") + "\tz", "i" + G("比") + "\tL", G("巴") + "\tA", G("爸") + "\t5"});
  libraries.Add(1, "b/i^/", {G("比") + "\ta"});  // another key: never asked
  const CStringArray result = Lookup(f, "b", "a", "ba");
  EXPECT_THAT(libraries.queries, ElementsAre(Query{1, "b", "a"}));
  // 比 reads "bia" after its own code letter i: the code ba lacks the i.
  // A weight that is no weight letter stays as it is; text order decides
  // between the weights "A" and "5".
  std::vector<std::string> got;
  for (const std::string& e : result) got.push_back(U(e));
  EXPECT_THAT(got, ElementsAre("b-a-吧\t70000", "b-a-八\t10000", "b-a-巴\tA", "b-a-爸\t5"));
}

TEST_F(SyllableCandidates, KeysOfCompactSyllables) {
  struct Case {
    const char* first;
    const char* last;
    Query query;
  };
  // Capitals turn into digits in the library keys: Z to 0, G to 2, C to 3, S to 4 and N to 5.
  // Lower-case letters pass unchanged, so Sua and N ask for 4ua and 5.
  const Case cases[] = {
      {"Zo", "G", {1, "0o", "2"}}, {"gu", "o", {1, "gu", "o"}}, {"b", "i", {1, "b", "i"}},
      {"a", "", {1, "a", ""}},     {"ia", "N", {1, "ia", "5"}}, {"Sua", "N", {1, "4ua", "5"}},
      {"C", "i", {1, "3", "i"}},
  };
  for (const Case& c : cases) {
    // The fake libraries collect queries across lookups, so the list is emptied to leave exactly
    // one per case.
    libraries.queries.clear();
    Lookup(f, c.first, c.last, std::string(c.first) + c.last);
    EXPECT_THAT(libraries.queries, ElementsAre(c.query)) << c.first << c.last;
  }
}

// The record key holds the first letter of the first key, the last letter of the last key, then
// the second letter of the first key. For 0o and 2 that is 0/2^o/, with the final place empty
// because the last key has a single letter.
TEST_F(SyllableCandidates, RetroflexHeadAndNasalTailAreSpelledInTheEntry) {
  // ZoG: first key 0o, last key 2; the record reads zh + o + ng.
  libraries.Add(1, "0/2^o/", {G("中") + "\tb", G("钟") + "\tc"});
  const CStringArray result = Lookup(f, "Zo", "G", "ZoG");
  std::vector<std::string> got;
  for (const std::string& e : result) got.push_back(U(e));
  EXPECT_THAT(got, ElementsAre("zh-ng-中\t10000", "zh-ng-钟\t1000"));
}

// The library does answer, but the x before 八 is no letter of ba. With its only record dropped the
// list would be empty, so the b row steps in, headed by 不.
TEST_F(SyllableCandidates, RecordsThatAllFailTheFiltersGiveTheFallbackRow) {
  libraries.Add(1, "b/a^/", {"x" + G("八") + "\tb"});
  EXPECT_EQ(WordsOf(Lookup(f, "b", "a", "ba")).front(), "不");
}

TEST_F(SyllableCandidates, MarkerLettersOfEveryPairButTheLast) {
  struct Case {
    const char* marked;
    const char* letters;
  };
  // The text is read two characters at a time, and a letter followed by a sign such as $ or #
  // counts unless its pair is the last. In b$a#n$ the pairs b$ and a# count and n$ does not. A
  // closing @@ is itself the last pair, so the N before it counts, and a lone a at the end of b$a
  // fills that place too.
  const Case cases[] = {
      {"b$", ""},   {"b$a#n$", "ba"}, {"b$@@a^N$@@", "baN"}, {"bbA*b$", "A"}, {"bbA*", ""},
      {"b$a", "b"}, {"", ""},         {"bbaann", ""},
  };
  for (const Case& c : cases) {
    // Lookups append to the marker letters, so each case needs a new composition to begin with
    // none.
    LookupsOf(f).StartComposition();
    Lookup(f, "b", "a", "ba", c.marked);
    EXPECT_EQ(LookupsOf(f).MarkerLetters(), c.letters) << c.marked;
  }
  // Every lookup appends.
  Lookup(f, "b", "a", "ba", "b$a#n$");
  // The last case of the loop left no letters behind, so two lookups adding ba each must give
  // baba.
  Lookup(f, "b", "a", "ba", "b$a#n$");
  EXPECT_EQ(LookupsOf(f).MarkerLetters(), "baba");
}

}  // namespace
}  // namespace korvane
