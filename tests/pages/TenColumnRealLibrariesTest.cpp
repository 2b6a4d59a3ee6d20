// Writing on the ten-column pages with all the dictionary libraries linked:
// strokes drawn through the mouse handlers put the word first on the bar, and
// a tap on it types the word.
#include <gtest/gtest.h>

#include <cstring>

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

// One stroke through the letters of a word on 英1, resting a moment on each
// letter's key, the first one included: the word meant comes first.
TEST(TenColumnWriting, OneStrokeAWordOnEnglish1PutsTheWordMeantFirst) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"that", "target"}, {"and", "add"}, {"what", "west"},
      {"all", "al"},      {"see", "se"},  {"hello", "helo"}};
  for (const auto& [word, rival] : cases) {
    Writing w(English1Page);
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", " zxcvbnm"};
    std::vector<Point> keys;
    for (const char* c = word; *c != '\0'; ++c) {
      for (int r = 0; r < 3; ++r) {
        if (const char* at = std::strchr(rows[r], *c))
          keys.push_back(w.At(static_cast<int>(at - rows[r]), r + 2));
      }
    }
    w.frame.OnLButtonDown(MK_LBUTTON, keys.front());
    Point at = keys.front();
    for (const Point& to : keys) {
      for (int s = 4; s >= 1; --s) {
        at = {at.x + (to.x - at.x) / s, at.y + (to.y - at.y) / s};
        w.frame.OnMouseMove(MK_LBUTTON, at);
      }
      for (int d = 1; d <= 3; ++d) w.frame.OnMouseMove(MK_LBUTTON, {to.x + d, to.y});
      at = {to.x + 3, to.y};
    }
    w.frame.OnLButtonUp(0, at);
    EXPECT_EQ(w.FirstItem(w.frame.WordBar), word) << "not " << rival;
  }
}

}  // namespace
}  // namespace korvane::pages_test
