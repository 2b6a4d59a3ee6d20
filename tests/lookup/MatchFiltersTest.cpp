// The four match filters and their thresholds.
#include <gtest/gtest.h>

#include <string>

#include "tests/lookup/LookupTestSupport.h"

namespace korvane {
namespace {

using MatchFilters = ::testing::Test;

struct Case {
  const char* first;
  const char* second;
  int result;
};

TEST_F(MatchFilters, ForeignLetter) {
  const Case cases[] = {
      {"lang", "lang", 0},  {"lian", "lang", 1}, {"", "lang", 1},
      {"lang", "", 0},      {"", "", 0},         {"gnal", "lang", 0},
      {"l'ang", "lang", 0}, {"Lang", "lang", 1}, {"l/ang", "lang", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup::HasForeignLetter(c.first, c.second), c.result)
        << c.first << " / " << c.second;
    // The lookups' check, its table made once from the code, says the same.
    EXPECT_EQ(lookup::CodeLetterCheck(c.second).ForeignLetterIn(c.first), c.result == 1)
        << c.first << " / " << c.second;
  }
}

TEST_F(MatchFilters, InnerLettersInOrder) {
  const Case cases[] = {
      {"zhang", "zhuang", 1}, {"zhang", "zang", 0}, {"ab", "", 1},
      {"a", "xyz", 1},        {"", "", 1},          {"xaay", "xay", 1},
      {"x--y", "qq", 1},      {"x/|'-y", "", 1},    {"xa-y", "qq", 0},
      {"zhang", "hnag", 0},   {"zhang", "han", 1},  {"xabcy", "cba", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup::InnerLettersInOrder(c.first, c.second), c.result)
        << c.first << " / " << c.second;
  }
}

// A code of `length` letters, `found` of which occur in order in the text
// returned alongside it.
struct Letters {
  std::string code;
  std::string text;
};

Letters Build(int length, int found) {
  Letters l;
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>('a' + i % 26);
    l.code += c;
    if (i < found) l.text += c;
  }
  // The letters after the first `found` are not in the text, or only before
  // the last hit, so the search misses them.
  return l;
}

struct Threshold {
  int length, found, flag;
};

// Runs one of the two in-order searches over codes of each length with the
// given number of letters found.
template <typename Search>
void ExpectFlags(std::initializer_list<Threshold> rows, Search search) {
  for (const Threshold& r : rows) {
    const Letters l = Build(r.length, r.found);
    int count = -1;
    int flag = -1;
    search(l.text, l.code, count, flag);
    EXPECT_EQ(flag, r.flag) << r.length << " letters, " << r.found << " found";
  }
}

TEST_F(MatchFilters, CodeLettersThresholds) {
  ExpectFlags({{0, 0, 0},
               {1, 1, 0},
               {2, 2, 1},
               {2, 1, 0},
               {9, 9, 1},
               {9, 8, 0},
               {10, 10, 0},
               {23, 23, 0},
               {24, 24, 1},
               {24, 23, 0},
               {25, 25, 1},
               {25, 24, 0},
               {26, 25, 1},
               {26, 24, 0},
               {30, 25, 1},
               {30, 24, 0}},
              [&](auto&... args) { lookup::CodeLettersInOrder(args...); });
}

// The flag alone, with its early stops, agrees with the full search: over
// the thresholds and over letters found out of order or repeated.
TEST_F(MatchFilters, CodeLettersMatchGivesTheFlagOfTheFullSearch) {
  for (int length = 1; length <= 30; ++length) {
    for (int found = 0; found <= length; ++found) {
      const Letters l = Build(length, found);
      int count = -1;
      int flag = -1;
      lookup::CodeLettersInOrder(l.text, l.code, count, flag);
      EXPECT_EQ(lookup::CodeLettersMatch(l.text, l.code), flag == 1)
          << length << " letters, " << found << " found";
    }
  }
  const std::string alphabet = "abcdefghijklmnopqrstuvwxy";  // 25 letters
  const std::string pairs[][2] = {{"ab", "aba"},
                                  {"ab", "aab"},
                                  {"ba", "ab"},
                                  {"abc", "cab"},
                                  {"", "ab"},
                                  {"ab", ""},
                                  {"aab", "ba"},
                                  {"xyz", "xyzz"},
                                  {"abcdef", "zabcdef"},
                                  {alphabet, "#" + alphabet},
                                  {alphabet, "##" + alphabet.substr(1)}};
  for (const auto& [text, code] : pairs) {
    int count = -1;
    int flag = -1;
    lookup::CodeLettersInOrder(text, code, count, flag);
    EXPECT_EQ(lookup::CodeLettersMatch(text, code), flag == 1) << text << " / " << code;
  }
}

TEST_F(MatchFilters, MarkerLettersThresholds) {
  ExpectFlags({{1, 1, 0},
               {2, 2, 1},
               {9, 9, 1},
               {10, 10, 1},
               {10, 9, 0},
               {23, 23, 1},
               {23, 22, 0},
               {24, 24, 1},
               {24, 23, 0},  // the length left open: every letter
               {25, 24, 1},
               {25, 23, 0},
               {40, 24, 1},
               {40, 23, 0}},
              [&](auto&... args) { lookup::MarkerLettersInOrder(args...); });
}

TEST_F(MatchFilters, SearchesInOrderFromTheLastHitAndSkipsMissingLetters) {
  int count = 0;
  int flag = 0;
  // b is found after a; the second a only at the same place or later: none.
  lookup::CodeLettersInOrder("ab", "aba", count, flag);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(flag, 0);
  // A repeated letter may use the same hit.
  lookup::CodeLettersInOrder("ab", "aab", count, flag);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace korvane
