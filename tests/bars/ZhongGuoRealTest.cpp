// Picks of ZoG-guo on page 拼1 with the linked dictionary libraries: the
// pinyin lookup fills the bar, presses and releases at pixel points go
// through the main window, and what is picked is typed into the recorder.
#include <gtest/gtest.h>

#include "tests/bars/BarFixture.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

class ZhongGuoReal : public ::testing::Test {
 protected:
  void SetUp() override {
    m.Composing().UseChineseLibraries(&LinkedChineseLibraries());
    // The lookup of the composition, as after the stroke that made it.
    Composed(m).Composition = "ZoG-guo";
    m.StartKey.clear();
    m.StrokeCode.clear();
    m.BuildPinyinCandidates();
    ASSERT_EQ(Composed(m).Composition, "ZoG-guo");
    ASSERT_FALSE(Composed(m).CandidateBar.empty());
  }

  Point OnRowZero(int fine) const { return {fine * m.FineUnitX + 1, m.CellHeight / 2}; }

  // Shows the line that holds word (dragging along row 0 as a user would)
  // and taps it. False when no line holds it.
  bool Pick(const std::string& utf8) {
    std::string word = " " + G(utf8) + " ";
    for (size_t line = 0; line < Composed(m).CandidateBar.size(); ++line) {
      size_t at = (" " + Composed(m).CandidateBar[line]).find(word);
      if (at == std::string::npos) continue;
      for (int flips = 0; Composed(m).CandidateBarLine < static_cast<int>(line) && flips < 100;
           ++flips) {
        m.OnLButtonDown(0, OnRowZero(2));
        m.OnLButtonUp(0, OnRowZero(6));
      }
      Point p = OnRowZero(2 * static_cast<int>(at));
      m.OnLButtonDown(0, p);
      m.OnLButtonUp(0, p);
      return true;
    }
    return false;
  }

  BarFixture f{PageId::Pinyin1};
  BarFrame& m = f.frame;
};

TEST_F(ZhongGuoReal, PickingTheWordTypesIt) {
  ASSERT_TRUE(Pick("中国"));
  EXPECT_EQ(f.typed(), "中国");
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_TRUE(Composed(m).CandidateBar.empty());
}

TEST_F(ZhongGuoReal, PickingTheFirstCharacterTypesNothingThenTheWordOnce) {
  ASSERT_TRUE(Pick("中"));
  EXPECT_EQ(f.typed(), "");
  EXPECT_EQ(U(Composed(m).PickedParts), (std::vector<std::string>{"中"}));
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);

  ASSERT_TRUE(Pick("中国"));
  EXPECT_EQ(f.typed(), "中国");
  EXPECT_TRUE(Composed(m).PickedParts.empty());
  EXPECT_EQ(Composed(m).Composition, "");
}

}  // namespace
}  // namespace korvane::test
