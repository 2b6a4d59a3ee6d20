// Writing on the ten-column pages with all the dictionary libraries linked:
// strokes drawn through the mouse handlers put the word first on the bar, and
// a tap on it types the word.
#include <gtest/gtest.h>

#include "dictionary/LinkedLibraries.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/bars/BarFixture.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

struct Writing : TenColumnFixture {
  explicit Writing(int page) : TenColumnFixture(page) {
    frame.ChineseLibraries = &LinkedChineseLibraries();
    frame.EnglishLibraries[0] = dictionary::LinkedEnglishExport(1);
    frame.EnglishLibraries[1] = dictionary::LinkedEnglishExport(2);
  }
  // A tap on the first item of the bar on row 0.
  void TapFirstItem() {
    const Point p{2 * frame.FineUnitX + 1, H() / 2};
    frame.OnLButtonDown(MK_LBUTTON, p);
    frame.OnLButtonUp(0, p);
  }
  std::string FirstItem(const CStringArray& bar) const {
    if (bar.empty()) return "(empty)";
    return U(bar.front().substr(0, bar.front().find(' ')));
  }
};

TEST(TenColumnWriting, StrokesOnPinyin1WriteAWordAndAnIdiom) {
  struct Case {
    std::vector<Cells> strokes;
    const char* composition;
    const char* word;
  };
  const Case cases[] = {
      {{kZhong, kGuo}, "ZoG-guo", "中国"},
      {{kLai, kLong, kQu, kMai}, "lai-loG-qu-mai", "来龙去脉"},
  };
  for (const Case& c : cases) {
    Writing w(Pinyin1Page);
    for (const Cells& stroke : c.strokes) w.Stroke(stroke);
    EXPECT_EQ(w.frame.Composition, c.composition);
    ASSERT_EQ(w.FirstItem(w.frame.CandidateBar), c.word);
    w.TapFirstItem();
    EXPECT_EQ(test::Typed(w.keys), c.word);
    EXPECT_EQ(w.frame.Composition, "");
  }
}

TEST(TenColumnWriting, TapsOnEnglish1WriteHello) {
  Writing w(English1Page);
  for (auto [c, r] : kHelloTaps) w.Tap(c, r);
  EXPECT_EQ(w.frame.Composition, "H-E-L-L-O");
  ASSERT_EQ(w.FirstItem(w.frame.WordBar), "hello");
  w.TapFirstItem();
  EXPECT_EQ(test::Typed(w.keys), " hello");
}

}  // namespace
}  // namespace korvane::pages_test
