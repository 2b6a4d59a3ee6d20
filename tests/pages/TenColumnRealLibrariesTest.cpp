// Writing on the ten-column pages with all the dictionary libraries linked:
// strokes drawn through the mouse handlers put the word first on the bar, and
// a tap on it types the word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/LinkedLibraries.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/bars/BarFixture.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::pages_test {
namespace {

using ::testing::ElementsAre;

struct Writing : TenColumnFixture {
  explicit Writing(PageId page, int screenWidth = 1280, int screenHeight = 1024)
      : TenColumnFixture(page, screenWidth, screenHeight) {
    frame.Composing().UseChineseLibraries(&LinkedChineseLibraries());
    frame.Composing().UseEnglishLibraries(dictionary::LinkedEnglishExport(1),
                                                    dictionary::LinkedEnglishExport(2));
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

// On the window's start size on screens from 1280 to 3840 pixels wide: the
// keys grow with the screen, the strokes are the same moves.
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
  const struct {
    int width, height;
  } screens[] = {{1280, 1024}, {1920, 1080}, {2560, 1440}, {3200, 1800}, {3840, 2160}};
  for (const auto& screen : screens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                   c.word);
      Writing w(PageId::Pinyin1, screen.width, screen.height);
      for (const Cells& stroke : c.strokes) w.Stroke(stroke);
      EXPECT_EQ(Composed(w.frame).Composition, c.composition);
      ASSERT_EQ(w.FirstItem(Composed(w.frame).CandidateBar), c.word);
      w.TapFirstItem();
      EXPECT_EQ(test::Typed(w.keys), c.word);
      EXPECT_EQ(Composed(w.frame).Composition, "");
    }
  }
}

TEST(TenColumnWriting, TapsOnEnglish1WriteHello) {
  Writing w(PageId::English1);
  for (auto [c, r] : kHelloTaps) w.Tap(c, r);
  EXPECT_EQ(Composed(w.frame).Composition, "H-E-L-L-O");
  ASSERT_EQ(w.FirstItem(Composed(w.frame).WordBar), "hello");
  w.TapFirstItem();
  EXPECT_EQ(test::Typed(w.keys), " hello");
}

// PY3 types each stroke's syllables at once and composes nothing: the
// letters show while they go out, then the window's kept caption again,
// which a stroke there leaves unchanged: after a pick on another page, what
// that page composed.
TEST(TenColumnWriting, AStrokeOnPY3ShowsItsLettersThenTheKeptCaption) {
  struct Case {
    const char* name;
    PageId page;
    std::function<void(Writing&)> write;
  };
  const Case cases[] = {
      {"hello on 英1", PageId::English1,
       [](Writing& w) {
         for (auto [c, r] : kHelloTaps) w.Tap(c, r);
       }},
      {"中国 on 拼1", PageId::Pinyin1,
       [](Writing& w) {
         w.Stroke(kZhong);
         w.Stroke(kGuo);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Writing w(c.page);
    c.write(w);
    const CString kept = w.host.caption;
    ASSERT_NE(kept, "");
    w.TapFirstItem();
    ASSERT_NE(test::Typed(w.keys), "");
    w.Stroke({{8, 4}, {7, 4}});  // Space, then PY3 in its page menu
    ASSERT_TRUE(w.frame.IsPage(PageId::PinyinPY3));
    const std::string before = test::Typed(w.keys);
    w.host.captions.clear();
    w.Stroke(kGuo);
    EXPECT_EQ(test::Typed(w.keys), before + "guo");
    EXPECT_THAT(w.host.captions, ElementsAre("guo", kept));
    EXPECT_EQ(w.frame.CaptionText, kept);
  }
}

// One stroke through the letters of a word on 英1, resting a moment on each
// letter's key, the first one included: the word meant comes first.
TEST(TenColumnWriting, OneStrokeAWordOnEnglish1PutsTheWordMeantFirst) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"that", "target"}, {"and", "add"}, {"what", "west"},
      {"all", "al"},      {"see", "se"},  {"hello", "helo"}};
  for (const auto& [word, rival] : cases) {
    Writing w(PageId::English1);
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
    EXPECT_EQ(w.FirstItem(Composed(w.frame).WordBar), word) << "not " << rival;
  }
}

// The edits of a composition leave the syllables before the edited end as
// they were spelled, er, the syllables without an initial and zh/ch/sh
// among them: Backspace on 拼1 and on 拼2, again and again, and a step that
// writes no letter.
TEST(TenColumnWriting, CompositionEditsKeepTheSpellingOfEarlierSyllables) {
  const std::vector<std::vector<std::string>> compositions = {
      {"di", "er", "ci", "ni"}, {"yi", "hui", "er", "ni"},       {"du", "yi", "wu", "er", "ni"},
      {"ni", "hao", "ma"},      {"Se", "hui", "Zu", "yi", "ni"}, {"Ci", "faN", "er", "Zi"},
  };
  auto joined = [](const std::vector<std::string>& syllables, size_t n) {
    std::string text;
    for (size_t k = 0; k < n; ++k) text += (k > 0 ? "-" : "") + syllables[k];
    return text;
  };
  struct Edit {
    const char* name;
    PageId page;
    bool removes;  // takes the last syllable off
    std::function<void(Writing&)> apply;
  };
  const Edit edits[] = {
      {"Backspace on 拼1", PageId::Pinyin1, true, [](Writing& w) { w.Tap(9, 3); }},
      {"Backspace on 拼2", PageId::Pinyin2, true, [](Writing& w) { w.Tap(10, 4); }},
      {"a step without letters", PageId::Pinyin1, false,
       [](Writing& w) {
         Carried(w.frame).CompositionEdited = 0;
         w.frame.StartKey.clear();
         w.frame.StrokeCode.clear();
         w.frame.BuildPinyinCandidates();
       }},
  };
  for (const Edit& edit : edits) {
    for (const std::vector<std::string>& syllables : compositions) {
      const std::string written = joined(syllables, syllables.size());
      SCOPED_TRACE(testing::Message() << edit.name << " after " << written);
      Writing w(edit.page);
      for (const std::string& syllable : syllables) lookup_test::StrokeSyllable(w.frame, syllable);
      ASSERT_EQ(Composed(w.frame).Composition, written);
      for (size_t left = syllables.size() - 1; left >= 1; --left) {
        edit.apply(w);
        const size_t expected = edit.removes ? left : syllables.size();
        EXPECT_EQ(Composed(w.frame).Composition, joined(syllables, expected));
        EXPECT_FALSE(Composed(w.frame).CandidateBar.empty());
        if (!edit.removes) break;
      }
    }
  }
}

// On 拼2 a stroke that rests on z, c or s and passes an h (the consonant, or
// the h that the held finals row shows two keys left of the start) writes
// zh, ch or sh.
TEST(TenColumnWriting, RetroflexInitialsOnPinyin2) {
  struct Case {
    Cells stroke;  // the start cell twice: a rest on it
    const char* composition;
  };
  const Case cases[] = {
      {{{0, 3}, {0, 3}, {0, 4}, {1, 4}}, "Zi"},                   // z, the finals' h, i
      {{{6, 3}, {6, 3}, {4, 4}, {5, 4}}, "Si"},                   // s, the finals' h, i
      {{{3, 3}, {3, 3}, {1, 4}, {2, 4}}, "Ci"},                   // c, the finals' h, i
      {{{6, 3}, {6, 3}, {5, 3}, {5, 4}}, "Si"},                   // s, the consonant h, i
      {{{0, 3}, {0, 3}, {0, 4}, {0, 0}, {1, 0}, {0, 0}}, "ZoG"},  // z, h, ng, o, ng
  };
  for (const Case& c : cases) {
    Writing w(PageId::Pinyin2);
    w.Stroke(c.stroke);
    EXPECT_EQ(Composed(w.frame).Composition, c.composition);
  }
}

}  // namespace
}  // namespace korvane::pages_test
