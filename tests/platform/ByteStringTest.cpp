/*
 * Checks string helpers that count in bytes, on plain ASCII and on GBK text, where a character may
 * take two bytes. Positions and lengths out of range are clamped instead of failing, and a search
 * without a match gives -1. Changing case has to tell a real letter from the second byte of a
 * character.
 */
#include <gtest/gtest.h>

#include "common/ByteString.h"

namespace korvane {
namespace {

TEST(ByteString, ClampsLikeTheFrameworkString) {
  EXPECT_EQ(Left("abc", -1), "");
  EXPECT_EQ(Left("abc", 9), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Right("abc", 0), "");
  EXPECT_EQ(Mid("abc", -3), "abc");
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(Mid("abcdef", 2, 3), "cde");
  EXPECT_EQ(Mid("abcdef", 4, 30), "ef");
  EXPECT_EQ(Find("abcabc", "ca"), 2);
  EXPECT_EQ(Find("abcabc", "x"), -1);
  EXPECT_EQ(Find("abcabc", 'a', 1), 3);
  // The earliest place in the text wins, not the first character of the set: l is at 2, o at 4.
  EXPECT_EQ(FindOneOf("hello", "ol"), 2);
  EXPECT_EQ(FindOneOf("hello", ""), -1);
}

TEST(ByteString, CountsGbkBytes) {
  const std::string zhongguo = "\xD6\xD0\xB9\xFA";  // 中国
  EXPECT_EQ(Len(zhongguo), 4);
  EXPECT_EQ(Left(zhongguo, 2), "\xD6\xD0");
}

TEST(ByteString, ReplaceScansFromTheLeftWithoutOverlaps) {
  std::string s = "aaaa";
  EXPECT_EQ(Replace(s, "aa", "b"), 2);
  EXPECT_EQ(s, "bb");
  s = "aaa";
  // The a just put in is not scanned again with the a after it, or the result would be "a".
  EXPECT_EQ(Replace(s, "aa", "a"), 1);
  EXPECT_EQ(s, "aa");
  s = "xyz";
  EXPECT_EQ(Replace(s, "", "q"), 0);
  EXPECT_EQ(s, "xyz");
}

TEST(ByteString, CaseChangesLeaveDoubleByteCharactersWhole) {
  const std::string kao = "\xBF\xBC";    // 考: no letter-valued byte
  // Lowering 0x42 to 0x62 by itself would turn this into a different character.
  const std::string shang = "\x81\x42";  // a GBK character whose second byte is 'B'
  EXPECT_EQ(MakeLower("HeLLo" + shang + "AB" + kao), "hello" + shang + "ab" + kao);
  EXPECT_EQ(MakeUpper("ab" + shang + "cd"), "AB" + shang + "CD");
  EXPECT_EQ(MakeLower(""), "");
  EXPECT_EQ(LowerAscii('Q'), 'q');
  EXPECT_EQ(UpperAscii('\xB0'), '\xB0');
}

TEST(ByteString, AsciiLettersAndCase) {
  // 0x141 ends in the byte 0x41, 'A', so cutting the value to a byte before the test would wrongly
  // pass it.
  const std::pair<unsigned, bool> letters[] = {
      {'a', true},  {'z', true},  {'A', true},  {'Z', true},   {'@', false},   {'[', false},
      {'`', false}, {'{', false}, {'0', false}, {0xC1, false}, {0x141, false}, {0, false}};
  for (auto [c, letter] : letters) EXPECT_EQ(IsAsciiLetter(c), letter) << c;
  EXPECT_FALSE(IsAsciiLetter('\xC1'));  // a lead byte
  EXPECT_TRUE(IsAsciiLetter('q'));
  EXPECT_TRUE(SameIgnoringAsciiCase('q', 'Q'));
  EXPECT_TRUE(SameIgnoringAsciiCase('\xB0', '\xB0'));
  EXPECT_FALSE(SameIgnoringAsciiCase('a', 'b'));
  EXPECT_FALSE(SameIgnoringAsciiCase('\xC1', '\xE1'));  // not letters: no case
}

}  // namespace
}  // namespace korvane
