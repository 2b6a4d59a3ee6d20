// Splitting compositions and codes, and the letter classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lookup/LookupTestSupport.h"

namespace korvane {
namespace {

using ::testing::ElementsAreArray;

using SyllableSplitting = ::testing::Test;

// Every slot starts as stale, so one that the splitter leaves unwritten shows up in the
// comparison.
std::vector<std::string> Split(const std::string& code) {
  SyllableStrings s;
  for (CString& x : s) x = "stale";
  lookup::SplitSyllables(code, s);
  return {std::begin(s), std::end(s)};
}

// Fills up with empty strings to twelve, the number of slots the splitter must write even for a
// short code.
std::vector<std::string> Padded(std::vector<std::string> pieces) {
  pieces.resize(12);
  return pieces;
}

// The first character of each piece is never a cut, not just that of the whole code. In ba--da the
// first dash cuts and the second opens the next piece, which gives -da. A dash at the end leaves
// an empty piece.
TEST_F(SyllableSplitting, CutsAtEveryDashAfterTheFirstCharacterAndWritesAllTwelve) {
  EXPECT_THAT(Split("ba-dao"), ElementsAreArray(Padded({"ba", "dao"})));
  EXPECT_THAT(Split("-ba-dao"), ElementsAreArray(Padded({"-ba", "dao"})));
  EXPECT_THAT(Split(""), ElementsAreArray(Padded({""})));
  EXPECT_THAT(Split("ZoG"), ElementsAreArray(Padded({"ZoG"})));
  EXPECT_THAT(Split("ba-"), ElementsAreArray(Padded({"ba", ""})));
  EXPECT_THAT(Split("ba--da"), ElementsAreArray(Padded({"ba", "-da"})));
}

// The code runs from s1 to s14, two more than there are slots. The twelfth must hold s12 alone,
// not the uncut rest.
TEST_F(SyllableSplitting, DropsWhatFollowsTheTwelfthSyllable) {
  std::string code = "s1";
  for (int k = 2; k <= 14; ++k) code += "-s" + std::to_string(k);
  const std::vector<std::string> s = Split(code);
  EXPECT_EQ(s[0], "s1");
  EXPECT_EQ(s[10], "s11");
  EXPECT_EQ(s[11], "s12");  // s13 and s14 are gone
}

// A code with the two parts expected from it, shared by the tests for longer codes and for single
// letters.
struct FirstLast {
  const char* code;
  const char* first;
  const char* last;
};

// With a dash the parts are the first and last syllables, and those between are ignored. Without
// one the last letter is split off, so iaN gives ia and N. A dash in front does not count as a
// cut, and a single letter leaves both outputs as they were, hence old1 and old2.
TEST_F(SyllableSplitting, FirstAndLastPartsOfSyllableAndWordCodes) {
  const FirstLast cases[] = {
      {"ba-dao", "ba", "dao"},
      {"iaN", "ia", "N"},
      {"ZoG", "Zo", "G"},
      {"ba", "b", "a"},
      {"ZoG-guo-ren", "ZoG", "ren"},
      {"ZoG-guo", "ZoG", "guo"},
      {"b", "old1", "old2"},
      {"-ba", "-b", "a"},
      {"ba-", "ba", ""},
  };
  for (const FirstLast& c : cases) {
    std::string first = "old1";
    std::string last = "old2";
    lookup::SplitFirstLast(c.code, first, last);
    EXPECT_EQ(first, c.first) << c.code;
    EXPECT_EQ(last, c.last) << c.code;
  }
}

// The vowels a, e and o get no final, w and f get o, g and h get e, and the other letters tried
// here get i. Capital A is among those, so it is not treated as the vowel a.
TEST_F(SyllableSplitting, OneLetterCodesTakeTheirDefaultFinal) {
  const FirstLast cases[] = {
      {"a", "a", ""},  {"e", "e", ""},  {"o", "o", ""},  {"w", "w", "o"},
      {"f", "f", "o"}, {"g", "g", "e"}, {"h", "h", "e"}, {"b", "b", "i"},
      {"n", "n", "i"}, {"Z", "Z", "i"}, {"C", "C", "i"}, {"A", "A", "i"},
  };
  for (const FirstLast& c : cases) {
    std::string first;
    // Starts non-empty so that a, e and o prove their empty final is really written.
    std::string last = "old";
    lookup::SplitSingleLetter(c.code, first, last);
    EXPECT_EQ(first, c.first) << c.code;
    EXPECT_EQ(last, c.last) << c.code;
  }
}

TEST_F(SyllableSplitting, LetterClasses) {
  struct Row {
    const char* letter;
    bool initial, finalCode, final, lowerVowel, nasal;
  };
  // The letters n and g are initials that may also end a syllable, so they are finals and nasals
  // but not final codes. The capitals N and G are final codes and not nasals. Signs, digits and
  // the empty string belong to no class.
  const Row rows[] = {
      {"b", true, false, false, false, false},  {"n", true, false, true, false, true},
      {"g", true, false, true, false, true},    {"N", false, true, true, false, false},
      {"G", false, true, true, false, false},   {"a", false, true, true, true, false},
      {"U", false, true, true, false, false},   {"v", false, true, true, false, false},
      {"V", false, true, true, false, false},   {"C", true, false, false, false, false},
      {"H", true, false, false, false, false},  {"z", true, false, false, false, false},
      {"@", false, false, false, false, false}, {"$", false, false, false, false, false},
      {"", false, false, false, false, false},  {"3", false, false, false, false, false},
      {"%", false, false, false, false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(lookup::IsInitialLetter(r.letter), r.initial) << '"' << r.letter << '"';
    EXPECT_EQ(lookup::IsFinalCodeLetter(r.letter), r.finalCode) << '"' << r.letter << '"';
    EXPECT_EQ(lookup::IsFinalLetter(r.letter), r.final) << '"' << r.letter << '"';
    EXPECT_EQ(lookup::IsLowerVowel(r.letter), r.lowerVowel) << '"' << r.letter << '"';
    EXPECT_EQ(lookup::IsNasalLetter(r.letter), r.nasal) << '"' << r.letter << '"';
  }
  // Every letter is in exactly one of the first two classes.
  for (char c = 'A'; c <= 'z'; ++c) {
    // Skips the six ASCII signs that lie between Z and a, which belong to neither class.
    if (c > 'Z' && c < 'a') continue;
    const std::string s(1, c);
    // Two unequal bools mean that exactly one is true.
    EXPECT_NE(lookup::IsInitialLetter(s), lookup::IsFinalCodeLetter(s)) << s;
  }
}

}  // namespace
}  // namespace korvane
