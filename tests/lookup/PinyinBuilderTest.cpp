// The pinyin candidate builder from the stroke to the checked composition:
// marking, pieces, joining, rules, the syllable check, edits and page PY3.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::LookupTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

class PinyinBuilder : public LookupTest {
 protected:
  PinyinBuilder() {
    f.ShownPageId = PageId::Pinyin1;  // 拼1
    f.HitRow = 3;
  }

  // A stroke without a trace: its code is the key runs as written.
  void Stroke(const std::string& startKey, const std::string& code) {
    f.StartKey = startKey;
    f.StrokeCode = code;
    f.StrokeTraceX.clear();
    f.StrokeTraceY.clear();
    f.KeyRunLengths.clear();
    f.BuildPinyinCandidates();
  }
};

TEST_F(PinyinBuilder, MarksRunsAndReducesTheWorkedExample) {
  CStringArray runs = {"bbbb", "aa^a", "NNNN"};
  f.StartKey = "b";
  const CString text = StepsOf(f).MarkKeyRuns(f.StartKey, f.HitRow, runs, 4);
  EXPECT_EQ(Carried(f).MarkedSyllableString, "b$@@A^N$@@");
  EXPECT_EQ(text, "bAN-");
  EXPECT_THAT(runs, ElementsAre("b$bb", "aa^a", "N$NN", "@@"));
}

TEST_F(PinyinBuilder, WorkedExampleThroughTheWholeCall) {
  Composed(f).Composition = "ni";
  Stroke("b", "bbbbaa^aNNNN");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "b$@@a^N$@@");
  EXPECT_EQ(Composed(f).Composition, "ni-baN");
  EXPECT_EQ(Carried(f).SyllableCount, 1);
}

TEST_F(PinyinBuilder, ATapOnAVowelComposesItAlone) {
  Stroke("a", "");
  EXPECT_EQ(Composed(f).Composition, "a");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "a$@@");
  // A vowel continues the syllable before it.
  Composed(f).Composition = "b";
  Stroke("a", "");
  EXPECT_EQ(Composed(f).Composition, "ba");
}

TEST_F(PinyinBuilder, TheStartKeyGate) {
  Composed(f).Composition = "ba";
  Carried(f).MarkedSyllableString = "kept";
  Stroke("zh", "zzzzaaaa");  // no Z in the code: the gate stays shut
  EXPECT_EQ(Composed(f).Composition, "ba");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "kept");

  Stroke("zh", "ZZZZaaaa");  // the retroflex mark makes StartKey Z
  EXPECT_EQ(Carried(f).MarkedSyllableString, "Z$@@a$@@");
  EXPECT_EQ(Composed(f).Composition, "ba-Za");

  Composed(f).Composition = "ba";
  Stroke("sh", "ssssaaaa");  // "sh" sorts between "a" and "z"
  EXPECT_EQ(Composed(f).Composition, "ba-sa");
}

// A stroke that adds nothing leaves every syllable spelled as it was (the
// rules rewrite only what a stroke adds), and the lookups still run.
TEST_F(PinyinBuilder, AStrokeFromADigitAddsNothingButTheLookupsStillRun) {
  Composed(f).Composition = "ba-NAN";
  Stroke("1", "1111aaaa");
  EXPECT_EQ(Composed(f).Composition, "ba-naN");
  EXPECT_THAT(libraries.queries, Not(IsEmpty()));
  const size_t asked = libraries.queries.size();
  EXPECT_EQ(asked, 3u);  // two syllables, one word
  const CStringArray merged = GatheredOf(f).Merged();
  const CStringArray bar = Composed(f).CandidateBar;
  libraries.queries.clear();
  Composed(f).CandidateBar.clear();
  Stroke("", "");
  EXPECT_EQ(Composed(f).Composition, "ba-naN");
  // The same syllables and word: the lookups run from what this composition
  // has asked already, and the libraries are not asked again.
  EXPECT_THAT(libraries.queries, IsEmpty());
  EXPECT_EQ(GatheredOf(f).Merged(), merged);
  EXPECT_EQ(Composed(f).CandidateBar, bar);
}

TEST_F(PinyinBuilder, ShortRunsAreLeftOutExceptTheLastAndThoseWithATurnInside) {
  const auto run = [](char letter, size_t length) { return std::string(length, letter); };
  // Lengths 16, 2, 16, 16: average 12, so a run below 3 is too short.
  Stroke("b", run('b', 16) + "xx" + run('a', 16) + run('o', 16));
  EXPECT_EQ(Carried(f).MarkedSyllableString, "b$@@aao$@@");
  EXPECT_EQ(Composed(f).Composition, "bao");

  // A turn mark after the first two characters keeps a short run.
  Composed(f).Composition.clear();
  Stroke("b", run('b', 32) + "xx^" + run('a', 32) + run('o', 32));
  EXPECT_THAT(Carried(f).MarkedSyllableString, StartsWith("b$x^@@"));

  Composed(f).Composition.clear();
  Stroke("b", run('b', 20) + run('a', 20) + "xx");  // the last run stays
  EXPECT_EQ(Carried(f).MarkedSyllableString, "b$@@aa@@x$@@");

  Composed(f).Composition.clear();
  Stroke("x", "xx" + run('b', 20) + run('a', 20) + run('o', 20));  // the first can go
  EXPECT_THAT(Carried(f).MarkedSyllableString, StartsWith("bb@@"));
}

TEST_F(PinyinBuilder, ALongDwellOnAnInitialIsMarked) {
  // Average 6, dwell threshold 12: the run of 14 d's is longer.
  Stroke("b", "bb" + std::string(14, 'd') + "aa" + "oo" + "uu" + "ii");
  EXPECT_THAT(Carried(f).MarkedSyllableString, StartsWith("b$d#@@"));
}

TEST_F(PinyinBuilder, AnNOnTheTopRowsIsTheFinalOfTheSyllableBefore) {
  Composed(f).Composition = "ba";
  f.HitRow = 0;
  Stroke("n", "nnnn");
  EXPECT_EQ(Composed(f).Composition, "baN");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "N$@@");

  Composed(f).Composition = "ba";
  f.HitRow = 3;
  Stroke("n", "nnnn");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "n$@@");
  EXPECT_THAT(Composed(f).Composition, StartsWith("ba-"));
}

TEST_F(PinyinBuilder, SyllablesAfterTheTwelfthAreDropped) {
  std::string code = "ba";
  for (int k = 2; k <= 14; ++k) code += "-ba";
  Composed(f).Composition = code;
  Stroke("", "");
  EXPECT_EQ(std::count(Composed(f).Composition.begin(), Composed(f).Composition.end(), '-'), 11);
  EXPECT_EQ(Carried(f).SyllableCount, 11);
}

TEST_F(PinyinBuilder, AfterABackspaceEditTheRemovedSyllableAndThePicksGo) {
  Composed(f).Composition = "ni-na";
  Carried(f).MarkedSyllableString = "n$@@na$@@na";
  Composed(f).PickedParts = {"x"};
  StepsOf(f).BackspaceSyllable(Carried(f).RemovedSyllable);
  Carried(f).CompositionEdited = 1;
  Stroke("", "");
  EXPECT_EQ(Composed(f).Composition, "ni");
  EXPECT_EQ(Carried(f).MarkedSyllableString, "n$@@$@@");
  EXPECT_THAT(Composed(f).PickedParts, IsEmpty());
}

TEST_F(PinyinBuilder, PageThreeTypesTheLettersAndEmptiesTheComposition) {
  f.ShownPageId = PageId::PinyinPY3;
  f.CaptionText = "caption";
  Composed(f).Composition = "ZoG-guo";
  Stroke("", "");
  EXPECT_EQ(parts.keys.Trace(), "Z+Z^ H+H^ O+O^ N+N^ G+G^ G+G^ U+U^ O+O^");
  // The letters typed show, then the caption kept shows again, unchanged.
  EXPECT_THAT(parts.host.captions, ElementsAre("zhongguo", "caption"));
  EXPECT_EQ(f.CaptionText, "caption");
  EXPECT_EQ(Composed(f).Composition, "");
  EXPECT_EQ(Carried(f).SyllableCount, 0);
  EXPECT_THAT(libraries.queries, IsEmpty());
}

TEST_F(PinyinBuilder, MarkerLettersStartAfreshWithANewComposition) {
  // Letters left by the strokes of an earlier composition.
  LookupsOf(f).AppendMarkerLetters("s#t#a#l#e#..");
  ASSERT_EQ(LookupsOf(f).MarkerLetters(), "stale");
  Composed(f).Composition = "ni";
  Stroke("b", "bbbbaa^aNNNN");
  EXPECT_THAT(LookupsOf(f).MarkerLetters(), StartsWith("stale"));
  const size_t grown = LookupsOf(f).MarkerLetters().size();

  Composed(f).Composition.clear();
  Stroke("b", "bbbbaa^aNNNN");
  EXPECT_THAT(LookupsOf(f).MarkerLetters(), Not(StartsWith("stale")));
  EXPECT_LT(LookupsOf(f).MarkerLetters().size(), grown);
}

// Strokes that leave the composition as it was: one past the twelfth
// syllable, one that starts on a key that is no letter. However many there
// are, the lookup state stays as the first left it.
TEST_F(PinyinBuilder, StrokesThatChangeNothingAddNoState) {
  struct Case {
    const char* name;
    const char* startKey;
    const char* code;
  } cases[] = {{"past the twelfth syllable", "b", "bbbbaa^aNNNN"}, {"not a letter", "1", "1111"}};
  for (const Case& c : cases) {
    Composed(f).Composition.clear();
    Stroke("b", "bbbbaa^aNNNN");
    Composed(f).Composition = "ba";
    for (int k = 2; k <= 12; ++k) Composed(f).Composition += "-ba";
    Stroke("b", "bbbbaa^aNNNN");
    const CString composition = Composed(f).Composition;
    const LookupState after = Carried(f);
    const CString markersAfter = LookupsOf(f).MarkerLetters();
    for (int i = 0; i < 100; ++i) Stroke(c.startKey, c.code);
    EXPECT_EQ(Composed(f).Composition, composition) << c.name;
    EXPECT_EQ(LookupsOf(f).MarkerLetters(), markersAfter) << c.name;
    EXPECT_TRUE(Carried(f) == after) << c.name;
  }
}

TEST_F(PinyinBuilder, SyllableCountFollowsTheComposition) {
  Composed(f).Composition = "ni-hao";
  Stroke("", "");
  EXPECT_EQ(Carried(f).SyllableCount, 1);
  Composed(f).Composition = "ni-hao-ma";
  Stroke("", "");
  EXPECT_EQ(Carried(f).SyllableCount, 2);
  Composed(f).Composition.clear();
  Stroke("", "");
  EXPECT_EQ(Carried(f).SyllableCount, 0);
}

// The rules rewrite what a stroke adds: the syllables before it keep their
// spelling, and an er stroke stays a syllable of its own.
TEST_F(PinyinBuilder, ComposedSyllablesKeepTheirSpellingAcrossLaterStrokes) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> strokes;  // start key, code
    const char* composition;
  };
  const Case cases[] = {
      {{{"d", "ddddiiii"}, {"e", "eeeerrrr"}, {"c", "cccciiii"}}, "di-er-ci"},
      {{{"w", "wwwwuuuu"}, {"e", "eeeerrrr"}}, "wu-er"},
      {{{"j", "jjjjii^iuuuu"}, {"e", "eeeerrrr"}, {"j", "jjjjii^iuuuu"}}, "jiu-er-jiu"},
      {{{"s", "ssssuuuu"}, {"w", "wwwwee^eiiii"}, {"a", "aaaaiiii"}}, "su-wei-ai"},
  };
  for (const Case& c : cases) {
    Composed(f).Composition.clear();
    for (const auto& [key, code] : c.strokes) Stroke(key, code);
    EXPECT_EQ(Composed(f).Composition, c.composition);
  }
}

}  // namespace
}  // namespace korvane
