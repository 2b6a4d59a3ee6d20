#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

// The converters are kept from text to text: a text cut short inside a
// character leaves nothing behind for the next one, in either direction.
TEST(Gbk, ATextCutShortLeavesNothingForTheNext) {
  const std::string zhong = "\xD6\xD0";  // 中
  struct Case {
    std::string first;
  } cases[] = {{"\xD6"}, {"a\xD6"}, {std::string("\xD6\x00", 2)}};
  for (const Case& c : cases) {
    Cp936ToUtf8(c.first);
    Cp936ToUtf16(c.first);
    EXPECT_EQ(Cp936ToUtf8(zhong), "中");
    EXPECT_EQ(Cp936ToUtf16(zhong), u"中");
  }
  Utf8ToCp936("\xE4\xB8");  // 中 without its last byte
  EXPECT_EQ(Utf8ToCp936("中"), zhong);
  Utf16ToCp936(u"\xD800");  // a lone surrogate
  EXPECT_EQ(Utf16ToCp936(u"中"), zhong);
}

// The typing thread converts while the window paints: threads converting at
// once each get their own text back.
TEST(Gbk, ThreadsConvertAtOnce) {
  const std::string texts[] = {"a\xD6\xD0\xCE\xC4", "\xC6\xB4\xD2\xF4 b", "x\xFFy", "\xB9\xFA"};
  const std::string expected[] = {"a中文", "拼音 b", "x\uFFFDy", "国"};
  std::vector<std::thread> threads;
  int wrong[4] = {};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const std::string& gbk = texts[(t + i) % 4];
        const std::string utf8 = Cp936ToUtf8(gbk);
        if (utf8 != expected[(t + i) % 4]) ++wrong[t];
        if ((t + i) % 4 != 2 && Utf8ToCp936(utf8) != gbk) ++wrong[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong[0] + wrong[1] + wrong[2] + wrong[3], 0);
}

}  // namespace
}  // namespace korvane
