// The composer on its own, without a frame: what the stroke's page asks of it
// (line limits, syllable typing), what a stroke leaves for the window (the
// letters to type, the caption), what it asks of its host (the caption
// blanked at the composition's end: nothing on a stroke) and what its steps
// leave.
// No library answers, so each syllable gets the common characters of its
// initial and no word is found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingHost : public ComposerHost {
 public:
  std::vector<std::string> windowCaptions;

  void ShowWindowCaption(const CString& text) override { windowCaptions.push_back(text); }
};

class ComposerTest : public ::testing::Test {
 protected:
  // The builder run on `text` without a new stroke: the rules, the syllable
  // check and the lookups; what it left for the window goes to `left`.
  void Compose(const std::string& text) {
    composer.SetText(text);
    stroke = StrokeState{};
    left = composer.BuildPinyinCandidates(
        ComposerStroke{stroke, result, 8, 3, limits, typesSyllables});
  }

  size_t LongestLine() {
    size_t longest = 0;
    for (const CString& line : composed.CandidateLines()) longest = std::max(longest, line.size());
    return longest;
  }
  int SyllableIndex() { return Carried(composer).SyllableCount; }
  bool Edited() { return Carried(composer).CompositionEdited == 1; }

  // What the page of the strokes asks.
  LineLimits limits;
  bool typesSyllables = false;
  RecordingHost host;
  StrokeComposer composer{host};
  ComposedPinyin left;
  ComposedLines& composed = LinesOf(composer);
  StrokeState stroke;
  StrokeResultState result;
};

TEST_F(ComposerTest, TheCandidateBarIsPackedToTheStrokesLineLimitAndTheCaptionSpellsTheText) {
  Compose("ZoG-guo");
  EXPECT_EQ(composer.Text(), "ZoG-guo");
  EXPECT_EQ(SyllableIndex(), 1);
  ASSERT_TRUE(composer.HasCandidates());
  EXPECT_TRUE(composer.CandidateBarShown());
  EXPECT_EQ(left, (ComposedPinyin{.letters = "", .caption = "zhong-guo"}));
  // The window shows it once the stroke is in: the composer asks nothing of
  // it meanwhile.
  EXPECT_THAT(host.windowCaptions, IsEmpty());
  EXPECT_LE(LongestLine(), 44u);
  const size_t wideLines = composed.CandidateLines().size();

  limits.candidates = 12;
  Compose("ZoG-guo");
  EXPECT_LE(LongestLine(), 12u);
  EXPECT_GT(composed.CandidateLines().size(), wideLines);
}

// Nothing stays composed there, and the composer leaves no caption: the
// frame shows the one it kept again.
TEST_F(ComposerTest, APageThatTypesSyllablesGetsTheLettersAndNoCaption) {
  typesSyllables = true;
  Compose("ZoG-guo");
  EXPECT_EQ(left, (ComposedPinyin{.letters = "zhongguo", .caption = ""}));
  EXPECT_THAT(host.windowCaptions, IsEmpty());
  EXPECT_EQ(composer.Text(), "");
  EXPECT_EQ(SyllableIndex(), 0);
  EXPECT_FALSE(composer.HasCandidates());
}

TEST_F(ComposerTest, BackspaceTakesTheLastSyllableBackAndTheLastOneEndsTheComposition) {
  Compose("ZoG-guo");
  ASSERT_FALSE(GatheredOf(composer).Syllables(1).empty());
  composer.TakeBackSyllable();
  EXPECT_EQ(composer.Text(), "ZoG");
  EXPECT_TRUE(Edited());
  EXPECT_EQ(SyllableIndex(), 0);
  // The gathering after the edit forgets the second syllable's list.
  Compose("ZoG");
  EXPECT_TRUE(GatheredOf(composer).Syllables(1).empty());

  host.windowCaptions.clear();
  composer.TakeBackSyllable();
  EXPECT_EQ(composer.Text(), "");
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_FALSE(composer.CandidateBarShown());
  EXPECT_TRUE(GatheredOf(composer).Syllables(0).empty());
  EXPECT_THAT(host.windowCaptions, ElementsAre(""));
  // A press on a pinyin page starts a step that is not an edit.
  composer.ClearEdited();
  EXPECT_FALSE(Edited());
}

TEST_F(ComposerTest, TheBarsShowOnlyWithLinesAndTheirLineFlipsStayInside) {
  composer.ShowCandidateBar();
  composer.ShowWordBar(true);
  EXPECT_FALSE(composer.CandidateBarShown());
  EXPECT_FALSE(composer.WordBarShown());
  EXPECT_EQ(composed.ShownCandidateLine(), -1);

  limits.candidates = 12;
  Compose("ba");
  const int lines = static_cast<int>(composed.CandidateLines().size());
  ASSERT_GT(lines, 2);
  composed.PreviousCandidateLine();
  EXPECT_EQ(composed.ShownCandidateLine(), 0);
  for (int i = 0; i < lines + 2; ++i) composed.NextCandidateLine();
  EXPECT_GE(composed.ShownCandidateLine(), 0);
  EXPECT_LT(composed.ShownCandidateLine(), lines);
  composed.RewindCandidateLine();
  EXPECT_EQ(composed.ShownCandidateLine(), 0);

  composer.HideCandidateBar();
  EXPECT_FALSE(composer.CandidateBarShown());
  composer.ShowCandidateBar();
  EXPECT_TRUE(composer.CandidateBarShown());
  composed.DropCandidateBar();
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_FALSE(composer.CandidateBarShown());
}

TEST_F(ComposerTest, EnglishWordsArePackedToTheGivenWordLineLimit) {
  CString code = "AbcdefghijklmnopqrstuvwxyZ";
  CStringArray words(10, "abcdefghiz");  // eleven bytes with the blank
  StepsOf(composer, {.words = 24}).RankEnglish(&code, &words);
  ASSERT_TRUE(composer.HasWords());
  EXPECT_TRUE(composer.WordBarShown());
  EXPECT_EQ(composed.WordLines().size(), 5u);  // two to a line of 24
  for (const CString& line : composed.WordLines()) EXPECT_LE(line.size(), 24u);

  composer.ShowWordBar(false);
  EXPECT_FALSE(composer.WordBarShown());
  composed.EndWordPick();
  EXPECT_FALSE(composer.HasWords());
  EXPECT_EQ(composer.Text(), "");
}

TEST_F(ComposerTest, ResetEndsTheCompositionAndBlanksTheWindowCaption) {
  Compose("ZoG-guo");
  host.windowCaptions.clear();
  composer.Reset();
  EXPECT_EQ(composer.Text(), "");
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_THAT(composed.Picks(), IsEmpty());
  for (const CStringArray& list : GatheredOf(composer).AllSyllables()) EXPECT_TRUE(list.empty());
  // Shown only: the host keeps no caption of the composer's.
  EXPECT_THAT(host.windowCaptions, ElementsAre(""));
}

}  // namespace
}  // namespace korvane
