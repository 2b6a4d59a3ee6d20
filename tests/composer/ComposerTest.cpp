// The composer on its own, without a frame: what it asks of its host (the
// page's line limits, syllable typing, the caption) and what its steps leave.
// No library answers, so each syllable gets the common characters of its
// initial and no word is found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingHost : public ComposerHost {
 public:
  int candidateLimit = 44;
  int wordLimit = 44;
  bool typesSyllables = false;
  CString caption = "kept";
  std::vector<std::string> windowCaptions;
  std::vector<std::string> typed;

  int CandidateLineLimit() const override { return candidateLimit; }
  int WordLineLimit() const override { return wordLimit; }
  bool TypesSyllables() const override { return typesSyllables; }
  void ShowCaption(const CString& text) override {
    caption = text;
    windowCaptions.push_back(text);
  }
  void ShowWindowCaption(const CString& text) override { windowCaptions.push_back(text); }
  void TypeSyllables(const CString& letters) override { typed.push_back(letters); }
};

class ComposerTest : public ::testing::Test {
 protected:
  // The builder run on `text` without a new stroke: the rules, the syllable
  // check and the lookups.
  void Compose(const std::string& text) {
    composer.SetText(text);
    stroke = StrokeState{};
    composer.BuildPinyinCandidates(ComposerStroke{stroke, result, 8, 3});
  }

  size_t LongestLine() const {
    size_t longest = 0;
    for (const CString& line : composer.CandidateLines()) longest = std::max(longest, line.size());
    return longest;
  }

  RecordingHost host;
  StrokeComposer composer{host};
  StrokeState stroke;
  StrokeResultState result;
};

TEST_F(ComposerTest, TheCandidateBarIsPackedToTheHostsLineLimitAndTheCaptionSpellsTheText) {
  Compose("ZoG-guo");
  EXPECT_EQ(composer.Text(), "ZoG-guo");
  EXPECT_EQ(composer.SyllableIndex(), 1);
  ASSERT_TRUE(composer.HasCandidates());
  EXPECT_TRUE(composer.CandidateBarShown());
  EXPECT_THAT(host.windowCaptions, ElementsAre("zhong-guo"));
  EXPECT_EQ(host.caption, "zhong-guo");
  EXPECT_LE(LongestLine(), 44u);
  const size_t wideLines = composer.CandidateLines().size();

  host.candidateLimit = 12;
  Compose("ZoG-guo");
  EXPECT_LE(LongestLine(), 12u);
  EXPECT_GT(composer.CandidateLines().size(), wideLines);
}

// Nothing stays composed there: the window's caption empties, whatever
// caption another page kept.
TEST_F(ComposerTest, APageThatTypesSyllablesGetsTheLettersAndAnEmptyCaption) {
  host.typesSyllables = true;
  Compose("ZoG-guo");
  EXPECT_THAT(host.typed, ElementsAre("zhongguo"));
  EXPECT_THAT(host.windowCaptions, ElementsAre(""));
  EXPECT_EQ(host.caption, "kept");
  EXPECT_EQ(composer.Text(), "");
  EXPECT_EQ(composer.SyllableIndex(), 0);
  EXPECT_FALSE(composer.HasCandidates());
}

TEST_F(ComposerTest, BackspaceTakesTheLastSyllableBackAndTheLastOneEndsTheComposition) {
  Compose("ZoG-guo");
  ASSERT_FALSE(composer.Gathered().Syllables(1).empty());
  composer.TakeBackSyllable();
  EXPECT_EQ(composer.Text(), "ZoG");
  EXPECT_TRUE(composer.Edited());
  EXPECT_EQ(composer.SyllableIndex(), 0);
  // The gathering after the edit forgets the second syllable's list.
  Compose("ZoG");
  EXPECT_TRUE(composer.Gathered().Syllables(1).empty());

  host.windowCaptions.clear();
  composer.TakeBackSyllable();
  EXPECT_EQ(composer.Text(), "");
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_FALSE(composer.CandidateBarShown());
  EXPECT_TRUE(composer.Gathered().Syllables(0).empty());
  EXPECT_THAT(host.windowCaptions, ElementsAre(""));
  // A press on a pinyin page starts a step that is not an edit.
  composer.ClearEdited();
  EXPECT_FALSE(composer.Edited());
}

TEST_F(ComposerTest, TheBarsShowOnlyWithLinesAndTheirLineFlipsStayInside) {
  composer.ShowCandidateBar();
  composer.ShowWordBar(true);
  EXPECT_FALSE(composer.CandidateBarShown());
  EXPECT_FALSE(composer.WordBarShown());
  EXPECT_EQ(composer.ShownCandidateLine(), -1);

  host.candidateLimit = 12;
  Compose("ba");
  const int lines = static_cast<int>(composer.CandidateLines().size());
  ASSERT_GT(lines, 2);
  composer.PreviousCandidateLine();
  EXPECT_EQ(composer.ShownCandidateLine(), 0);
  for (int i = 0; i < lines + 2; ++i) composer.NextCandidateLine();
  EXPECT_GE(composer.ShownCandidateLine(), 0);
  EXPECT_LT(composer.ShownCandidateLine(), lines);
  composer.RewindCandidateLine();
  EXPECT_EQ(composer.ShownCandidateLine(), 0);

  composer.HideCandidateBar();
  EXPECT_FALSE(composer.CandidateBarShown());
  composer.ShowCandidateBar();
  EXPECT_TRUE(composer.CandidateBarShown());
  composer.DropCandidateBar();
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_FALSE(composer.CandidateBarShown());
}

TEST_F(ComposerTest, EnglishWordsArePackedToTheHostsWordLineLimit) {
  CString code = "AbcdefghijklmnopqrstuvwxyZ";
  CStringArray words(10, "abcdefghiz");  // eleven bytes with the blank
  host.wordLimit = 24;
  composer.RankEnglish(&code, &words);
  ASSERT_TRUE(composer.HasWords());
  EXPECT_TRUE(composer.WordBarShown());
  EXPECT_EQ(composer.WordLines().size(), 5u);  // two to a line of 24
  for (const CString& line : composer.WordLines()) EXPECT_LE(line.size(), 24u);

  composer.ShowWordBar(false);
  EXPECT_FALSE(composer.WordBarShown());
  composer.EndWordPick();
  EXPECT_FALSE(composer.HasWords());
  EXPECT_EQ(composer.Text(), "");
}

TEST_F(ComposerTest, ResetEndsTheCompositionAndBlanksTheWindowCaption) {
  Compose("ZoG-guo");
  host.windowCaptions.clear();
  composer.Reset();
  EXPECT_EQ(composer.Text(), "");
  EXPECT_FALSE(composer.HasCandidates());
  EXPECT_THAT(composer.Picks(), IsEmpty());
  for (const CStringArray& list : composer.Gathered().AllSyllables()) EXPECT_TRUE(list.empty());
  EXPECT_THAT(host.windowCaptions, ElementsAre(""));
  EXPECT_EQ(host.caption, "zhong-guo");
}

}  // namespace
}  // namespace korvane
