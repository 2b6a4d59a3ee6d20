// The composition alphabet, the dictionary key alphabet and the letter
// classes.
#include <gtest/gtest.h>

#include <string>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::ExpectRewrites;
using stroke_test::StrokeTest;

// Pins down how syllable text moves between three forms: spelled out ("zhong"), compact with
// capitals for letter groups ("ZoG"), and the library form with a key digit at one end ("0ong" or
// "zho2"). The two helpers cut a compact syllable into key letter and rest, let
// pinyin::ToLibraryKey rewrite both in place, and join them in spelling order. The tests after the
// first check one function at a time against a table.
class CodeAlphabetsTest : public StrokeTest {
 protected:
  // The two query codes of a syllable taken whole as the first and as the
  // last syllable, built the way the candidate lookups build them.
  std::string FirstSyllableCode(const std::string& s) {
    std::string key = s.substr(0, 1);
    // An empty syllable must not reach substr(1), which throws when the position lies past the
    // end.
    std::string rest = s.size() < 2 ? std::string() : s.substr(1);
    pinyin::ToLibraryKey(key, rest);
    return key + rest;
  }
  // Here the final letter is the key, so the rest comes first in the result: "CuaN" splits into
  // "Cua" and "N", which become "chua" and "5".
  std::string LastSyllableCode(const std::string& s) {
    // For an empty string size() - 1 wraps round to a huge position and substr would throw.
    std::string key = s.empty() ? std::string() : s.substr(s.size() - 1);
    std::string rest = s.empty() ? std::string() : s.substr(0, s.size() - 1);
    pinyin::ToLibraryKey(key, rest);
    return rest + key;
  }
};

TEST_F(CodeAlphabetsTest, LibraryCodesOfWholeSyllables) {
  struct Case {
    const char* syllable;
    const char* first;
    const char* last;
  };
  // A letter gets a digit as key but is spelled out in the rest: "SaG" gives "4" + "ang" one way
  // and "sha" + "2" the other. A lone "Z" is the key both times, so both codes are "0".
  const Case cases[] = {
      {"CuaN", "3uan", "chua5"}, {"SaG", "4ang", "sha2"},  {"Zi", "0i", "zhi"},
      {"aG", "ang", "a2"},       {"eN", "en", "e5"},       {"a", "a", "a"},
      {"nV", "nV", "nV"},        {"Z", "0", "0"},          {"", "", ""},
      {"ZoG", "0ong", "zho2"},   {"xiaN", "xian", "xia5"}, {"luN", "lun", "lu5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.syllable);
    EXPECT_EQ(FirstSyllableCode(c.syllable), c.first);
    EXPECT_EQ(LastSyllableCode(c.syllable), c.last);
  }
}

TEST_F(CodeAlphabetsTest, ToLibraryKeyKeyPart) {
  struct Case {
    const char* key;
    const char* out;
  };
  // Pairs do not simply follow the single letters: "ng" shrinks to "2", yet "ch" stays although
  // "C" becomes "3".
  const Case cases[] = {
      {"C", "3"},
      {"S", "4"},
      {"Z", "0"},
      {"G", "2"},
      {"N", "5"},
      {"c", "c"},
      {"V", "V"},
      {"a", "a"},
      {"", ""},
      {"3", "3"},
      // Longer key parts: a final in the key alphabet.
      {"ng", "2"},
      {"aN", "a5"},
      {"an", "a5"},
      {"un", "u5"},
      {"uN", "u5"},
      {"oN", "o5"},
      {"ch", "ch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string key = c.key;
    std::string rest;
    pinyin::ToLibraryKey(key, rest);
    EXPECT_EQ(key, c.out);
    EXPECT_EQ(rest, "");
  }
}

TEST_F(CodeAlphabetsTest, ToLibraryKeyRestPartTakesOneRule) {
  struct Case {
    const char* rest;
    const char* out;
  };
  // Where both ends could match, the leading rule wins and the N stays compact: "SaN" becomes
  // "shaN". The trailing rule also turns a v or V before the n into u, so "lvN" ends as "lun".
  const Case cases[] = {
      // Whole rests.
      {"C", "ch"},
      {"S", "sh"},
      {"Z", "zh"},
      {"G", "ng"},
      {"N", "n"},
      {"aN", "an"},
      {"eN", "en"},
      {"iN", "in"},
      {"oN", "on"},
      {"VN", "un"},
      {"vN", "un"},
      {"uN", "un"},
      // Short rests without a rule.
      {"a", "a"},
      {"V", "V"},
      {"", ""},
      // Leading retroflex letter.
      {"Cua", "chua"},
      {"Sa", "sha"},
      {"Zo", "zho"},
      // Trailing final consonant.
      {"uaG", "uang"},
      {"iaN", "ian"},
      {"ueN", "uen"},
      {"aiN", "ain"},
      {"luN", "lun"},
      {"yoN", "yon"},
      {"lvN", "lun"},
      {"lVN", "lun"},
      {"vn", "un"},
      {"lvn", "lun"},
      // Nothing to do, and only one rule.
      {"an", "an"},
      {"ua", "ua"},
      {"SaN", "shaN"},
      {"CaG", "chaG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    std::string key = "x";
    std::string rest = c.rest;
    pinyin::ToLibraryKey(key, rest);
    EXPECT_EQ(rest, c.out);
    EXPECT_EQ(key, "x");
  }
}

TEST_F(CodeAlphabetsTest, FromLibraryKey) {
  ExpectRewrites({{"3", "ch"},
                  {"4", "sh"},
                  {"0", "zh"},
                  {"2", "ng"},
                  {"5", "n"},
                  {"C", "ch"},
                  {"S", "sh"},
                  {"Z", "zh"},
                  {"G", "ng"},
                  {"N", "n"},
                  {"a", "a"},
                  {"1", "1"},
                  {"V", "V"},
                  {"", ""},
                  {"c", "c"},
                  {"aN", "an"},
                  {"vN", "un"},
                  {"ab", "ab"}},
                 [&](std::string& s) { pinyin::FromLibraryKey(s); });
}

// Both ends are shortened here, unlike in the rest part of ToLibraryKey: "zhuan" becomes "ZuaN".
// The "ng" counts as one ending, so "shang" gives "SaG", while "on" stays as it is.
TEST_F(CodeAlphabetsTest, CompactSyllable) {
  ExpectRewrites(
      {{"an", "aN"},     {"ang", "aG"},     {"lvn", "luN"}, {"a", "a"},     {"", ""},
       {"shang", "SaG"}, {"zhuan", "ZuaN"}, {"chi", "Ci"},  {"sh", "S"},    {"ch", "C"},
       {"zh", "Z"},      {"jian", "jiaN"},  {"jun", "juN"}, {"lVn", "luN"}, {"ren", "reN"},
       {"jin", "jiN"},   {"ng", "G"},       {"on", "on"},   {"ou", "ou"},   {"zhong", "ZoG"}},
      [&](std::string& s) { pinyin::CompactSyllable(s); });
}

TEST_F(CodeAlphabetsTest, SpellKeyCodeAllLowered) {
  struct Case {
    const char* piece;
    const char* plain;
  };
  const Case cases[] = {
      {"G", "ng"},   {"N", "n"},     {"Z", "zh"}, {"C", "ch"},    {"S", "sh"},   {"A", "a"},
      {"E", "e"},    {"O", "o"},     {"R", "r"},  {"V", "v"},     {"H", "h"},    {"I", "I"},
      {"U", "U"},    {"b", "b"},     {"5", "5"},  {"CG", "chng"}, {"Ci", "chi"}, {"iu", "iu"},
      {"ZV", "zhv"}, {"ang", "ang"}, {"", ""},    {"SaG", "SaG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    std::string piece = c.piece;
    pinyin::SpellKeyCodeAllLowered(piece);
    EXPECT_EQ(piece, c.plain);
    std::string again = piece;
    pinyin::SpellKeyCodeAllLowered(again);
    EXPECT_EQ(again, piece) << "expanding twice changes nothing";
  }
}

TEST_F(CodeAlphabetsTest, LetterClasses) {
  struct Case {
    const char* letter;
    int vowel;
  };
  // The characters "@", "[", "`" and "{" sit directly outside A-Z and a-z in ASCII and catch a
  // range check that is off by one. Two vowels together, as in "aa", do not count as a vowel
  // letter.
  const Case cases[] = {
      {"a", 1}, {"A", 1}, {"e", 1}, {"E", 1},    {"i", 1},        {"I", 1},  {"o", 1},
      {"O", 1}, {"u", 1}, {"U", 1}, {"v", 0},    {"V", 0},        {"b", 0},  {"z", 0},
      {"Z", 0}, {"G", 0}, {"", 0},  {"5", 0},    {"^", 0},        {"#", 0},  {"[", 0},
      {"`", 0}, {"{", 0}, {"@", 0}, {"\xb0", 0}, {"\xb0\xa1", 0}, {"aa", 0}, {"zz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(pinyin::IsVowelLetter(c.letter), c.vowel);
  }
}

}  // namespace
}  // namespace korvane
