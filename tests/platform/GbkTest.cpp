#include <gtest/gtest.h>

#include "platform/Gbk.h"

namespace korvane {
namespace {

TEST(Gbk, ConvertsBothWays) {
  const std::string gbk = "a\xD6\xD0\xCE\xC4\xA1\xC1";  // a中文×
  EXPECT_EQ(Cp936ToUtf16(gbk), u"a中文×");
  EXPECT_EQ(Utf16ToCp936(u"a中文×"), gbk);
  EXPECT_EQ(Cp936ToUtf8(gbk), "a中文×");
  EXPECT_EQ(Utf8ToCp936("a中文×"), gbk);
}

TEST(Gbk, BadBytesBecomeReplacementCharactersAndConversionGoesOn) {
  EXPECT_EQ(Cp936ToUtf16(std::string("x\xFFy", 3)), u"x\uFFFDy");
  EXPECT_EQ(Cp936ToUtf16(std::string("z\xD6", 2)), u"z\uFFFD");  // lead byte at the end
  EXPECT_EQ(Cp936ToUtf16(""), u"");
}

// A character GBK lacks is one '?', however many bytes it takes in UTF-8,
// and is counted; a stray byte is a '?' of its own.
TEST(Gbk, CharactersOutsideGbkBecomeOneQuestionMarkEachAndAreCounted) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string gbk;
    std::size_t replaced;
  };
  const Case cases[] = {
      {"all in GBK", "a中", "a\xD6\xD0", 0},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "a",
       "?a", 1},
      {"an emoji between", "x😀y", "x?y", 1},
      {"two outside", "€😀", "\x80?", 1},  // the euro sign is in code page 936
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a?b", 1},
      {"a cut character at the end", "a\xE4\xB8", "a??", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t replaced = 0;
    EXPECT_EQ(Utf8ToCp936(c.utf8, &replaced), c.gbk);
    EXPECT_EQ(replaced, c.replaced);
  }
}

}  // namespace
}  // namespace korvane
