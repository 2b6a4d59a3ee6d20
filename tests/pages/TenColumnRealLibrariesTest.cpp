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

// The strokes of a few syllables on 拼1 (anchor as the strokes leave it).
const Cells kZhong = {{1, 4}, {0, 4}, {0, 5}, {3, 5}, {0, 5}};  // z, the zh mark, ng, o, ng
const Cells kGuo = {{4, 3}, {4, 4}, {4, 5}, {5, 5}};             // g, down over u to o
const Cells kLai = {{8, 3}, {8, 4}, {8, 5}, {9, 5}};
const Cells kLong = {{8, 3}, {8, 4}, {7, 5}, {4, 5}};
const Cells kQu = {{0, 2}, {1, 2}, {1, 1}};
const Cells kMai = {{7, 4}, {8, 5}, {9, 5}};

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
  for (auto [c, r] : Cells{{5, 3}, {2, 2}, {8, 3}, {8, 3}, {8, 2}}) w.Tap(c, r);
  EXPECT_EQ(w.frame.Composition, "H-E-L-L-O");
  ASSERT_EQ(w.FirstItem(w.frame.WordBar), "hello");
  w.TapFirstItem();
  EXPECT_EQ(test::Typed(w.keys), " hello");
}

}  // namespace
}  // namespace korvane::pages_test
