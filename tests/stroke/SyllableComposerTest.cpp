// The syllable composer: final groups, order of preference, fallback and the
// closing rewrites.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::ExpectRewrites;
using stroke_test::StrokeTest;

class SyllableComposerTest : public StrokeTest {
 protected:
  std::string Compose(std::string s) {
    pinyin::ComposeSyllables(s);
    return s;
  }
  std::function<void(std::string&)> compose = [](std::string& s) { pinyin::ComposeSyllables(s); };
};

TEST_F(SyllableComposerTest, InitialsAlone) {
  ExpectRewrites(
      {{"", ""}, {"Z", "zh"}, {"S", "sh"}, {"C", "ch"}, {"b", "b"}, {"G", "ng"}, {"H", "h"}},
      compose);
}

TEST_F(SyllableComposerTest, FinalGroupsAndPreference) {
  ExpectRewrites(
      {// o: iao before uo before ao.
       {"biao", "biao"},
       {"Cuo", "chuo"},
       {"hao", "hao"},
       {"Zuao", "zhuo"},
       // ou and iu.
       {"lou", "lou"},
       {"liu", "liu"},
       {"Sou", "shou"},
       // n: the rejected fian falls through to fan.
       {"jiaN", "jian"},
       {"fiaN", "fan"},
       {"xuN", "xun"},
       {"yvaN", "yuan"},
       {"CaN", "chan"},
       {"beN", "ben"},
       {"liN", "lin"},
       {"gvaN", "guan"},
       {"guaN", "guan"},
       // ng: uang before ang, iong before ong.
       {"ZuaG", "zhuang"},
       {"jioG", "jiong"},
       {"ZoG", "zhong"},
       {"SeG", "sheng"},
       {"liaG", "liang"},
       {"xiG", "xing"},
       // i: uai before ai before ui before ei.
       {"huai", "huai"},
       {"Sui", "shui"},
       {"bei", "bei"},
       {"lai", "lai"},
       // e and a: the first u-like letter or i decides.
       {"xue", "xue"},
       {"nve", "nue"},
       {"bie", "bie"},
       {"xia", "xia"},
       {"hua", "hua"},
       // A stop rule ends the scan: later letters no longer fill slots.
       {"liue", "lie"},
       {"jiaoG", "jiang"}},
      compose);
}

TEST_F(SyllableComposerTest, FallbackKeepsOnlyTheLastLetter) {
  ExpectRewrites(
      {// Zero-initial syllables: the first letter stands in the initial's place.
       {"ai", "ai"},
       {"ou", "ou"},
       {"eN", "en"},
       {"aG", "ang"},
       {"a", "a"},
       // A marker is never a final: b, i, o leaves only the marker of iao.
       {"bio", "bo"},
       // An accepted initial-middle-last trial still appends only the last.
       {"jio", "jo"},
       // No group for the last letter.
       {"eR", "er"},
       {"bA", "ba"},
       {"Hu", "hu"},
       // Nothing accepted: the initial alone.
       {"lvN", "l"},
       {"bxq", "b"}},
      compose);
}

TEST_F(SyllableComposerTest, UmlautErAndWo) {
  ExpectRewrites({{"jV", "ju"},
                  {"qV", "qu"},
                  {"nV", "nv"},
                  {"lV", "lv"},
                  {"eV", "er"},
                  {"wuo", "wo"},
                  {"wo", "wo"}},
                 compose);
}

TEST_F(SyllableComposerTest, CaseMattersInTheNGroup) {
  // "V" counts like "u" for the un final but does not start uan; "v" does.
  EXPECT_EQ(Compose("jVaN"), "jun");
  EXPECT_EQ(Compose("jvaN"), "juan");
  EXPECT_EQ(Compose("lVN"), "lun");
}

TEST_F(SyllableComposerTest, OnlyTheVerdictOfACheckCounts) {
  // The n table corrects wuan to wan; the composer keeps its own final.
  EXPECT_EQ(Compose("wuaN"), "wuan");
}

TEST_F(SyllableComposerTest, LongAndOddInputsStillGiveASyllable) {
  const std::string inputs[] = {
      "b" + std::string(12, 'x') + "o",
      "j" + std::string(9, 'x') + "io",
      std::string(40, 'a'),
      "\xb0\xa1",
      "#",
      "0^*",
      "zV" + std::string(30, 'e'),
  };
  for (const std::string& in : inputs) {
    SCOPED_TRACE(in);
    std::string out = Compose(in);
    EXPECT_FALSE(out.empty());
  }
  EXPECT_EQ(Compose("j" + std::string(9, 'x') + "io"), "jo");
}

TEST_F(SyllableComposerTest, ComposedSyllablesCompactAndReachTheLibraryAlphabet) {
  struct Case {
    const char* code;
    const char* compact;
    const char* firstCode;
  };
  const Case cases[] = {
      {"ZuaG", "ZuaG", "0uang"}, {"jiaN", "jiaN", "jian"}, {"Cuo", "Cuo", "3uo"},
      {"lvN", "l", "l"},         {"eV", "er", "er"},       {"SeG", "SeG", "4eng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string s = c.code;
    pinyin::ComposeSyllables(s);
    pinyin::CompactSyllable(s);
    EXPECT_EQ(s, c.compact);
    std::string key = s.substr(0, 1);
    std::string rest = s.substr(1);
    pinyin::ToLibraryKey(key, rest);
    EXPECT_EQ(key + rest, c.firstCode);
  }
}

}  // namespace
}  // namespace korvane
