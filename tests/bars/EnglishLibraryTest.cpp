// The English lookup over the built liblorvexen, linked at load time as
// quenda3 links it: strokes on page 英1, the word bar they fill, and the
// words a pick types.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/bars/BarFixture.h"
#include "dictionary/LibraryExports.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

class EnglishLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.Composing().UseEnglishLibraries(&get_EnglishData_p_EN, &get_EnglishData_p_EN2);
  }

  void Stroke(const std::string& code, const std::string& startKey) {
    f.EnglishStroke(code, startKey);
  }

  static bool OnLine(const std::string& line, const std::string& word) {
    return (" " + line).find(" " + word + " ") != std::string::npos;
  }
  static bool OnAnyLine(const CStringArray& lines, const std::string& word) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return OnLine(l, word); });
  }

  BarFixture f{PageId::English1};
  BarFrame& m = f.frame;
};

TEST_F(EnglishLibraryTest, HelOKeepsHelloOnTheFirstLineAndNeverShowsHalo) {
  Stroke("hhheeelllooo", "h");
  ASSERT_EQ(Composed(m).Composition, "HelO");
  // The list of the key HO holds both words; the ranking drops halo.
  EXPECT_NE(std::find(Composed(m).LookupBuffer.begin(), Composed(m).LookupBuffer.end(), "hello"),
            Composed(m).LookupBuffer.end());
  EXPECT_NE(std::find(Composed(m).LookupBuffer.begin(), Composed(m).LookupBuffer.end(), "halo"),
            Composed(m).LookupBuffer.end());
  ASSERT_FALSE(Composed(m).WordBar.empty());
  EXPECT_TRUE(OnLine(Composed(m).WordBar[0], "hello")) << Composed(m).WordBar[0];
  EXPECT_FALSE(OnAnyLine(Composed(m).WordBar, "halo"));
  EXPECT_EQ(Composed(m).WordBarShown, 1);
  for (const std::string& line : Composed(m).WordBar) {
    EXPECT_LE(line.size(), 40u);
    // Only words of h, the crossed letters and o.
    EXPECT_EQ(line.find_first_not_of("helo "), std::string::npos) << line;
  }
}

TEST_F(EnglishLibraryTest, PickingHelloTypesABlankAndTheWord) {
  Stroke("hhheeelllooo", "h");
  int at = static_cast<int>((" " + Composed(m).WordBar[0]).find(" hello "));
  ASSERT_GE(at, 0);
  f.WordTap(at + 1);
  EXPECT_EQ(f.typed(), " hello");
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_TRUE(Composed(m).WordBar.empty());
}

TEST_F(EnglishLibraryTest, ASecondStrokeNarrowsTheWords) {
  Stroke("hhheee", "h");
  ASSERT_EQ(Composed(m).Composition, "HE");
  Stroke("llllooo", "l");
  ASSERT_EQ(Composed(m).Composition, "HE-LO");
  // Sure e and l, in this order, after the h.
  ASSERT_FALSE(Composed(m).WordBar.empty());
  EXPECT_TRUE(OnAnyLine(Composed(m).WordBar, "hello"));
  for (const std::string& line : Composed(m).WordBar)
    EXPECT_EQ(line.find_first_not_of("helo "), std::string::npos);
}

TEST_F(EnglishLibraryTest, ATapOnALetterOffersTheLetterItself) {
  // The list of AA gives "aa" for the code A; the pick types the one letter.
  Stroke("", "a");
  ASSERT_EQ(Composed(m).Composition, "A");
  ASSERT_FALSE(Composed(m).WordBar.empty());
  EXPECT_TRUE(OnLine(Composed(m).WordBar[0], "aa")) << Composed(m).WordBar[0];
  f.WordTap(0);
  EXPECT_EQ(f.typed(), " a");
}

TEST_F(EnglishLibraryTest, EveryPairOfSureLettersFindsItsExport) {
  // First letters A-J ask ordinal 1, K-Z ordinal 2: each finds words of its own.
  for (char first : {'b', 'j', 'k', 's', 'w'}) {
    Composed(m).Composition.clear();
    std::string code(3, first);
    code += "aaeeiioouuttt";  // crossing the vowels
    Stroke(code, std::string(1, first));
    ASSERT_FALSE(Composed(m).LookupBuffer.empty()) << first;
    for (const std::string& word : Composed(m).LookupBuffer) {
      EXPECT_EQ(word.front(), first);
      EXPECT_EQ(word.back(), 't');
    }
  }
}

}  // namespace
}  // namespace korvane::test
