// Writing out the composition, Backspace on it, and the trimming of the
// candidate lists after such an edit.
#include <gtest/gtest.h>

#include "tests/lookup/LookupTestSupport.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using lookup_test::ExpectRewrites;
using lookup_test::LookupTest;

using CompositionEditing = LookupTest;

// SetText takes the compact letters and SpelledText writes them out: Z, S and C become zh, sh and
// ch, G becomes ng and N a plain n, so "GN" gives "ngn". A capital is spelled wherever it stands,
// even alone as in "CiN-S".
TEST_F(CompositionEditing, ExpandPinyinSpellsTheCompactLetters) {
  ExpectRewrites(
      {{"ZoG-guo", "zhong-guo"}, {"SaN", "shan"}, {"GN", "ngn"}, {"CiN-S", "chin-sh"}, {"", ""}},
      [&](std::string& s) {
        f.Composing().SetText(s);
        s = f.Composing().SpelledText();
      });
}

// In these cases a last part of one letter, or an empty one, loses only its dash and joins the
// syllable before it: "ha-n" becomes "han". A longer part is cut off and handed back: "ni-hao"
// leaves "ni" and gives "hao".
TEST_F(CompositionEditing, BackspaceTakesBackTheLastSyllableOrRejoinsAFinal) {
  struct Case {
    const char* before;
    const char* after;
    const char* removed;
  };
  const Case cases[] = {
      {"ni-hao", "ni", "hao"},
      {"ha-n", "han", ""},
      {"ha-N", "haN", ""},
      {"Si-na", "Si", "na"},
      {"xi-a", "xia", ""},
      {"xi-na", "xi", "na"},
      {"xi-g", "xig", ""},
      {"ni-hao-ma", "ni-hao", "ma"},
      {"ba-ge", "ba", "ge"},
      {"ba-V", "baV", ""},
      {"ba-", "ba", ""},
      // Syllables without an initial come off whole.
      {"di-er", "di", "er"},
      {"hui-er", "hui", "er"},
      {"Zi-ai", "Zi", "ai"},
      {"xi-ou", "xi", "ou"},
  };
  for (const Case& c : cases) {
    Composed(f).Composition = c.before;
    // The same start value serves every case, whatever its number of syllables; only the step down
    // by one counts.
    Carried(f).SyllableCount = 2;
    // Filled beforehand, so that a rejoin has to empty it, not merely leave it alone.
    std::string removed = "old";
    StepsOf(f).BackspaceSyllable(removed);
    EXPECT_EQ(Composed(f).Composition, c.after) << c.before;
    EXPECT_EQ(removed, c.removed) << c.before;
    EXPECT_EQ(Carried(f).SyllableCount, 1) << c.before;
  }
}

// With no dash left there is nothing to rejoin or hand back, so the whole composition is reset.
TEST_F(CompositionEditing, BackspaceOnOneSyllableResetsTheComposition) {
  Composed(f).Composition = "ni";
  GatheredOf(f).KeepSyllables(0, {"n-" + lookup_test::G("你") + "\t1"});
  GatheredOf(f).KeepWords(0, {"x"});
  Composed(f).CandidateBar = {"line "};
  Composed(f).CandidateBarShown = 1;
  // Already at its lowest: the count has to stay 0 and not fall to -1.
  Carried(f).SyllableCount = 0;
  // Unlike a rejoin, which empties the removed text, the reset leaves it as it was.
  Carried(f).RemovedSyllable = "keep";
  StepsOf(f).BackspaceSyllable(Carried(f).RemovedSyllable);
  EXPECT_EQ(Composed(f).Composition, "");
  EXPECT_EQ(Carried(f).RemovedSyllable, "keep");
  EXPECT_TRUE(GatheredOf(f).Syllables(0).empty());
  EXPECT_TRUE(GatheredOf(f).Words(0).empty());
  EXPECT_TRUE(Composed(f).CandidateBar.empty());
  EXPECT_EQ(Composed(f).CandidateBarShown, 0);
  EXPECT_EQ(Carried(f).SyllableCount, 0);
  EXPECT_EQ(parts.host.caption, "");
}

TEST_F(CompositionEditing, TrimEmptiesTheListsBeyondTheLastSyllableAfterAnEdit) {
  struct Row {
    // An index from 0, so 1 means two syllables.
    int lastSyllable;
    int syllableListsKept;  // lists 0 .. kept-1 keep their entries
    int wordListsKept;      // word lists of 2 .. kept+1 syllables keep theirs
  };
  // Only index 0 shortens the syllable lists. Index 1 keeps all twelve, and of the word lists just
  // the one for two syllables; from 4 on, and at -1, nothing is emptied.
  const Row rows[] = {{0, 1, 0},  {1, 12, 1}, {2, 12, 2}, {3, 12, 3},
                      {4, 12, 4}, {7, 12, 4}, {-1, 12, 4}};
  for (const Row& r : rows) {
    // Without an edit every list must survive, whatever the index.
    for (int edited = 0; edited <= 1; ++edited) {
      // Filled anew each round, since the round before may have emptied them.
      for (int k = 0; k < 12; ++k) GatheredOf(f).KeepSyllables(k, {"s"});
      for (int n = 0; n < 4; ++n) GatheredOf(f).KeepWords(n, {"w"});
      Carried(f).SyllableCount = r.lastSyllable;
      Carried(f).CompositionEdited = edited;
      StepsOf(f).TrimCandidatesAfterEdit();
      for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(GatheredOf(f).Syllables(k).empty(),
                  edited == 1 && k >= r.syllableListsKept)
            << "index " << r.lastSyllable << " list " << k;
      }
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(GatheredOf(f).Words(k).empty(), edited == 1 && k >= r.wordListsKept)
            << "index " << r.lastSyllable << " words of " << k + 2;
      }
    }
  }
}

}  // namespace
}  // namespace korvane
