// Per-stroke and per-composition state, and the anchor clamps.
#include <gtest/gtest.h>

#include "tests/frame/RecordingFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

// Fills every member the resets deal with.
void FillState(CMainFrame& m) {
  // Each value differs from the 0, -1 or empty that the resets write, so a member that a reset
  // skips still shows its old content. ButtonDown, FollowPointer and ItemBarLine are not filled
  // here; a test that needs them sets them itself.
  m.StrokeOutside = m.PointerMoved = m.RadicalStrokeArmed = 1;
  m.CurrentKey = 0x41;
  m.FineColumn = m.FineRow = 5;
  m.StartKey = "s";
  m.StrokeCode = "sh0a";
  m.StrokeTraceX = "0102";
  m.StrokeTraceY = "0304";
  m.ReleaseLetter = "n";
  m.PressedLabel = "Esc";
  m.PadLabel = "7";
  m.RadicalLetters = "kk";
  m.PendingFinals = "ai";
  // Two entries here and two in LookupBuffer let the tests check with size() == 2 that a list was
  // kept.
  m.KeyRunLengths = {3, 4};
  Composed(m).LookupBuffer = {"sss", "aaaa"};
  BarsKept(m).CandidateBarPressColumn = BarsKept(m).CandidateBarPressRow = BarsKept(m).ItemBarPressColumn = BarsKept(m).ItemBarPressRow = 3;
  Composed(m).Composition = "ZoG-guo";
  Composed(m).CandidateBar = {"a b"};
  Composed(m).WordBar = {"c d"};
  Composed(m).PickedParts = {"x"};
  // Two separate slots of each kind are filled, so a reset that empties just slot 0 fails the
  // loops over AllSyllables() and AllWords().
  GatheredOf(m).KeepSyllables(0, {"1"});
  GatheredOf(m).KeepSyllables(11, {"2"});
  GatheredOf(m).KeepWords(0, {"3"});
  GatheredOf(m).KeepWords(3, {"4"});
  Composed(m).CandidateBarShown = Composed(m).WordBarShown = 1;
  Composed(m).CandidateBarLine = 2;
}

TEST(StrokeStateTest, BeginStrokeOpensAStroke) {
  FrameFixture f;
  CMainFrame& m = f.frame;
  FillState(m);
  m.BeginStroke(MK_LBUTTON, {1, 1});
  EXPECT_TRUE(m.KeyRunLengths.empty());
  EXPECT_EQ(m.CurrentKey, 0);
  // The list holds pointers, so the loop reads the frame's own members and not copies.
  // PendingFinals and KeyRunLengths are emptied here at the start of a stroke; EndStroke keeps
  // both.
  for (const CString* s : {&m.StartKey, &m.StrokeCode, &m.StrokeTraceX, &m.StrokeTraceY,
                           &m.ReleaseLetter, &m.PendingFinals}) {
    EXPECT_TRUE(s->empty());
  }
  // The cleared value is -1, not 0; the fill value 5 differs from both.
  EXPECT_EQ(m.FineRow, -1);
  EXPECT_EQ(m.FineColumn, -1);
  EXPECT_EQ(m.FollowPointer, 1);
  EXPECT_EQ(m.ButtonDown, 1);
  // The press labels and the composition are left alone.
  EXPECT_EQ(m.PressedLabel, "Esc");
  // PressedLabel, PadLabel and RadicalLetters last until EndStroke, which empties them.
  EXPECT_EQ(m.PadLabel, "7");
  EXPECT_EQ(m.RadicalLetters, "kk");
  EXPECT_EQ(Composed(m).Composition, "ZoG-guo");
  EXPECT_EQ(Composed(m).LookupBuffer.size(), 2u);
}

TEST(StrokeStateTest, EndStrokeEmptiesThePerStrokeState) {
  FrameFixture f;
  CMainFrame& m = f.frame;
  FillState(m);
  // Set by hand so that the checks below can tell that EndStroke leaves both flags at 1.
  m.ButtonDown = 1;
  m.FollowPointer = 1;
  m.EndStroke(0, {1, 1});
  EXPECT_EQ(m.StrokeOutside, 0);
  EXPECT_EQ(m.PointerMoved, 0);
  EXPECT_EQ(m.RadicalStrokeArmed, 0);
  EXPECT_EQ(m.CurrentKey, 0);
  for (const CString* s : {&m.StrokeCode, &m.StrokeTraceX, &m.StrokeTraceY, &m.ReleaseLetter,
                           &m.PressedLabel, &m.PadLabel, &m.RadicalLetters, &m.StartKey}) {
    EXPECT_TRUE(s->empty());
  }
  // The four values are copied into the list after EndStroke has run, so they show its result:
  // each goes from 3 to -1.
  for (int v : {BarsKept(m).CandidateBarPressColumn, BarsKept(m).CandidateBarPressRow, BarsKept(m).ItemBarPressColumn,
                BarsKept(m).ItemBarPressRow}) {
    EXPECT_EQ(v, -1);
  }
  // Left for the release handler and the composition.
  EXPECT_EQ(m.ButtonDown, 1);
  EXPECT_EQ(m.FollowPointer, 1);
  EXPECT_EQ(m.PendingFinals, "ai");
  EXPECT_EQ(Composed(m).LookupBuffer.size(), 2u);
  EXPECT_EQ(m.KeyRunLengths.size(), 2u);
  EXPECT_EQ(Composed(m).Composition, "ZoG-guo");
}

TEST(StrokeStateTest, ResetCompositionEmptiesTheCompositionAndTheCaption) {
  FrameFixture f;
  CMainFrame& m = f.frame;
  FillState(m);
  // FillState leaves this at its old value, so 4 is set to prove that ResetComposition does not
  // touch it, while CandidateBarLine does go from 2 to 0.
  BarsKept(m).ItemBarLine = 4;
  m.ResetComposition();
  EXPECT_TRUE(Composed(m).Composition.empty());
  for (const CStringArray& list : GatheredOf(m).AllSyllables())
    EXPECT_TRUE(list.empty());
  for (const CStringArray& list : GatheredOf(m).AllWords()) EXPECT_TRUE(list.empty());
  for (const CStringArray* list : {&Composed(m).LookupBuffer, &Composed(m).CandidateBar,
                                   &Composed(m).WordBar, &Composed(m).PickedParts}) {
    EXPECT_TRUE(list->empty());
  }
  // The caption is read from what the host was last told, so the reset must send an empty text and
  // not just clear its own state.
  EXPECT_EQ(f.host.captions.back(), "");
  EXPECT_EQ(Composed(m).CandidateBarShown, 0);
  EXPECT_EQ(Composed(m).WordBarShown, 0);
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
  EXPECT_EQ(BarsKept(m).ItemBarLine, 4);
  EXPECT_EQ(m.KeyRunLengths.size(), 2u);
}

TEST(StrokeStateTest, ClearCandidatesHidesTheBarsButKeepsTheirLines) {
  FrameFixture f;
  CMainFrame& m = f.frame;
  FillState(m);
  // Narrower than ResetComposition: the lookup buffer, the syllables and the two shown flags go,
  // while the bar lines, the gathered words, the picked parts and the composition stay.
  m.ClearCandidates();
  EXPECT_EQ(f.host.captions.back(), "");
  EXPECT_TRUE(Composed(m).LookupBuffer.empty());
  for (const CStringArray& list : GatheredOf(m).AllSyllables())
    EXPECT_TRUE(list.empty());
  EXPECT_EQ(Composed(m).CandidateBarShown, 0);
  EXPECT_EQ(Composed(m).WordBarShown, 0);
  EXPECT_EQ(Composed(m).CandidateBar, CStringArray{"a b"});
  EXPECT_EQ(Composed(m).WordBar, CStringArray{"c d"});
  EXPECT_EQ(GatheredOf(m).Words(0), CStringArray{"3"});
  EXPECT_EQ(Composed(m).PickedParts, CStringArray{"x"});
  EXPECT_EQ(Composed(m).Composition, "ZoG-guo");
  Composed(m).CandidateBarShown = 1;  // the same lines show again
  EXPECT_EQ(Composed(m).CandidateBar, CStringArray{"a b"});
}

TEST(StrokeStateTest, AnchorClamps) {
  FrameFixture f;
  // Pairs of column in and column out. The ten-column clamp keeps the column within 2 to 6: 0 and
  // -11 rise to 2, 4 stays, 7 and 9 fall to 6.
  const std::pair<int, int> ten[] = {{0, 2}, {1, 2}, {2, 2}, {4, 4},
                                     {6, 6}, {7, 6}, {9, 6}, {-11, 2}};
  for (auto [in, out] : ten) {
    f.frame.AnchorCell = {in, 3};
    f.frame.ClampAnchorForTenColumns();
    EXPECT_EQ(f.frame.AnchorCell.column, out) << in;
    // The row must come through unchanged; only the column is clamped.
    EXPECT_EQ(f.frame.AnchorCell.row, 3);
  }
  // With eleven columns the upper limit is one higher, so 7 stays 7 here but becomes 6 above; the
  // lower limit is still 2.
  const std::pair<int, int> eleven[] = {{0, 2}, {2, 2}, {3, 3}, {7, 7}, {8, 7}, {10, 7}};
  for (auto [in, out] : eleven) {
    f.frame.AnchorCell = {in, 2};
    f.frame.ClampAnchorForElevenColumns();
    EXPECT_EQ(f.frame.AnchorCell.column, out) << in;
    EXPECT_EQ(f.frame.AnchorCell.row, 2);
  }
}

}  // namespace
}  // namespace korvane
