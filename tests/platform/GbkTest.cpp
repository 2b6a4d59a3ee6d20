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

}  // namespace
}  // namespace korvane
