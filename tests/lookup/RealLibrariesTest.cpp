// The candidate lookups with the linked dictionary libraries: common words
// head the merged candidates of their compositions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::WordsOf;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

class RealLibraries : public stroke_test::FrameTest {
 protected:
  RealLibraries() {
    f.Composing().UseChineseLibraries(&LinkedChineseLibraries());
    f.ShownPageId = PageId::Pinyin1;  // 拼1
  }

  // The merged candidates of a composition, without a new stroke.
  std::vector<std::string> Merged(const std::string& composition) {
    lookup_test::LookUp(f, composition);
    EXPECT_EQ(Composed(f).Composition, composition);  // the syllable check keeps it
    return WordsOf(GatheredOf(f).Merged());
  }
};

TEST_F(RealLibraries, CommonWordsComeFirst) {
  struct Case {
    const char* composition;
    const char* word;
  };
  const Case cases[] = {
      {"ZoG-guo", "中国"}, {"ni-hao", "你好"},  {"bei-jiG", "北京"},
      {"Zi-dao", "知道"},  {"xie-xie", "谢谢"}, {"lai-loG-qu-mai", "来龙去脉"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> merged = Merged(c.composition);
    ASSERT_THAT(merged, Not(IsEmpty())) << c.composition;
    EXPECT_EQ(merged.front(), c.word) << c.composition;
  }
}

TEST_F(RealLibraries, SyllablesFindTheirCharactersRatherThanTheCommonRow) {
  struct Case {
    const char* syllable;
    const char* character;
  };
  const Case cases[] = {{"ZoG", "中"}, {"guo", "国"}, {"ni", "你"}, {"bei", "北"}, {"lai", "来"}};
  for (const Case& c : cases) {
    Merged(c.syllable);
    EXPECT_THAT(WordsOf(GatheredOf(f).Syllables(0)), Contains(c.character))
        << c.syllable;
    // A library entry spells head and tail ("zh-ng-"); a common-row entry
    // has its first letter alone ("Z-").
    for (const std::string& entry : GatheredOf(f).Syllables(0)) {
      const std::string pinyin = lookup_test::PinyinOf(entry);
      EXPECT_EQ(std::count(pinyin.begin(), pinyin.end(), '-'), 2) << c.syllable;
    }
  }
}

TEST_F(RealLibraries, EveryWordLengthIsAskedAndAnswersWithCandidateEntries) {
  Merged("lai-loG-qu-mai");
  EXPECT_THAT(GatheredOf(f).Words(2), Not(IsEmpty()));  // four syllables
  for (const CStringArray& list : GatheredOf(f).AllWords()) {
    for (const std::string& entry : list) EXPECT_NE(entry.find('\t'), std::string::npos);
  }
}

// Common words that an inner character with a second reading, an er after a
// syllable, or a reading the pinyin extract got wrong used to keep out, typed
// one clean stroke per syllable (a turn on every key between the first and
// the last).
TEST_F(RealLibraries, WordsTypedStrokeByStrokeComeFirst) {
  struct Case {
    std::vector<const char*> syllables;  // compact letters
    const char* word;                    // UTF-8
  };
  const Case cases[] = {
      {{"Se", "hui", "Zu", "yi"}, "社会主义"},  {{"guo", "jia", "ji"}, "国家级"},
      {{"bu", "de", "bu"}, "不得不"},           {{"zeN", "me", "yaG"}, "怎么样"},
      {{"di", "er", "ci"}, "第二次"},           {{"yi", "hui", "er"}, "一会儿"},
      {{"mi", "Su", "ZaG"}, "秘书长"},          {{"qiN", "lue", "Ze"}, "侵略者"},
      {{"jiu", "er", "jiu", "Zi"}, "久而久之"}, {{"du", "yi", "wu", "er"}, "独一无二"},
      {{"Si", "er", "bu", "jiaN"}, "视而不见"},
  };
  for (const Case& c : cases) {
    lookup_test::StartComposition(f);
    for (const std::string syllable : c.syllables) lookup_test::StrokeSyllable(f, syllable);
    const std::vector<std::string> merged = WordsOf(GatheredOf(f).Merged());
    ASSERT_THAT(merged, Not(IsEmpty())) << c.word;
    EXPECT_EQ(merged.front(), c.word) << Composed(f).Composition;
  }
}

// Compositions typed stroke by stroke, taken back with Backspace ("<") and
// typed on: the frame that keeps the lookups of its composition shows, after
// every step, what a frame that asks the libraries afresh every time shows.
TEST_F(RealLibraries, KeptLookupsShowWhatFreshLookupsShow) {
  stroke_test::TestFrame freshParts;
  CMainFrame& fresh = freshParts.frame;
  fresh.Composing().UseChineseLibraries(LookupsOf(f).ChineseLibraries());
  fresh.ShownPageId = PageId::Pinyin1;
  const auto step = [](CMainFrame& frame, const std::string& syllable) {
    if (syllable != "<") {
      Carried(frame).CompositionEdited = 0;
      lookup_test::StrokeSyllable(frame, syllable);
      return;
    }
    StepsOf(frame).BackspaceSyllable(Carried(frame).RemovedSyllable);
    Carried(frame).CompositionEdited = 1;
    frame.StartKey.clear();
    frame.StrokeCode.clear();
    frame.BuildPinyinCandidates();
  };
  const std::vector<std::vector<std::string>> sequences = {
      {"ZoG", "guo", "reN", "<", "<", "hua", "reN", "miN", "goG", "<", "<", "<", "guo"},
      {"lai", "loG", "qu", "mai", "<", "mai", "<", "<", "<", "lai", "loG"},
      {"wo", "meN", "<", "<", "ni", "hao", "<", "hao"},
      {"Se", "hui", "Zu", "yi", "<", "yi", "<", "<", "Zu", "yi", "er"},
  };
  for (const std::vector<std::string>& sequence : sequences) {
    lookup_test::StartComposition(f);
    lookup_test::StartComposition(fresh);
    std::string typed;
    for (const std::string& syllable : sequence) {
      typed += syllable + " ";
      step(f, syllable);
      LookupsOf(fresh).ForgetCachedKeys();
      step(fresh, syllable);
      ASSERT_EQ(Composed(f).Composition, Composed(fresh).Composition) << typed;
      EXPECT_EQ(GatheredOf(f).Merged(), GatheredOf(fresh).Merged()) << typed;
      EXPECT_EQ(Composed(f).CandidateBar, Composed(fresh).CandidateBar) << typed;
      EXPECT_EQ(LookupsOf(f).MarkerLetters(),
                LookupsOf(fresh).MarkerLetters())
          << typed;
      for (int k = 0; k < 12; ++k)
        EXPECT_EQ(GatheredOf(f).Syllables(k), GatheredOf(fresh).Syllables(k))
            << typed << k;
      for (int n = 0; n < 4; ++n)
        EXPECT_EQ(GatheredOf(f).Words(n), GatheredOf(fresh).Words(n))
            << typed << n;
    }
  }
}

}  // namespace
}  // namespace korvane
