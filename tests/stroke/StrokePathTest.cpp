// Stroke path analysis: direction letters, turn marks and their transfer
// into the stroke code.
#include <gtest/gtest.h>

#include <string>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::RecordStroke;
using stroke_test::SampleCount;
using stroke_test::StrokeTest;

enum class Variant { Pinyin, English };

class StrokePathTest : public StrokeTest {
 protected:
  // Records the stroke, runs the analysis on a code of one 'a' per sample
  // (or on the given code) and returns the marked code.
  std::string Analyse(const std::string& moves, int unit, Variant variant = Variant::Pinyin,
                      std::string code = {}, int x = 40, int y = 40) {
    RecordStroke(f, moves, x, y);
    f.FineUnitX = unit;
    if (code.empty()) code.assign(static_cast<size_t>(SampleCount(moves)), 'a');
    const std::string traceX = f.StrokeTraceX;
    const std::string traceY = f.StrokeTraceY;
    if (variant == Variant::Pinyin) {
      pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
    } else {
      pinyin::AnalyseEnglishStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
    }
    EXPECT_EQ(f.StrokeTraceX, traceX) << "the traces are only read";
    EXPECT_EQ(f.StrokeTraceY, traceY);
    return code;
  }

  // The all-'a' code with the given marks written at sample positions.
  static std::string Marked(const std::string& moves,
                            std::initializer_list<std::pair<int, char>> marks) {
    std::string code(static_cast<size_t>(SampleCount(moves)), 'a');
    for (auto [p, m] : marks) code[static_cast<size_t>(p)] = m;
    return code;
  }
};

TEST_F(StrokePathTest, AppendTraceSampleWritesTwoDigitsPerAxis) {
  pinyin::AppendTraceSample(f, 7, 42);
  pinyin::AppendTraceSample(f, 0, 99);
  EXPECT_EQ(f.StrokeTraceX, "0700");
  EXPECT_EQ(f.StrokeTraceY, "4299");
}

TEST_F(StrokePathTest, OutOfRangeSamplesAreClampedAndKeepTheTraceAligned) {
  // An unhit first move leaves -1, a small fine unit gives three digits:
  // both stay two characters, so the samples that follow are read as meant.
  pinyin::AppendTraceSample(f, -1, 10);
  pinyin::AppendTraceSample(f, 3, 10);
  pinyin::AppendTraceSample(f, 150, -20);
  pinyin::AppendTraceSample(f, 98, 0);
  EXPECT_EQ(f.StrokeTraceX, "00039998");
  EXPECT_EQ(f.StrokeTraceY, "10100000");
  std::string code = "abcd";
  pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
  EXPECT_EQ(f.StepDirections, "lfr");  // no step from a sample on row 0 to the end
  EXPECT_EQ(f.MoveDirections, "lfr");
  EXPECT_EQ(code, "abcd");
}

TEST_F(StrokePathTest, EmptyTraceLeavesEverythingEmptyAndTheCodeAlone) {
  f.StepDirections = "old";
  f.MoveDirections = "old";
  std::string code = "abc";
  pinyin::AnalyseStrokePath(f, f.FineUnitX, "", "", code);
  EXPECT_EQ(f.StepDirections, "");
  EXPECT_EQ(f.MoveDirections, "");
  EXPECT_EQ(code, "abc");
}

TEST_F(StrokePathTest, SingleSampleStepsTowardsTheEmptyPiece) {
  struct Case {
    int x, y;
    const char* directions;
  };
  for (const Case& c : {Case{5, 3, "h"}, Case{0, 3, ""}, Case{5, 0, ""}, Case{0, 0, ""}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    std::string code = Analyse("", 1, Variant::Pinyin, "a", c.x, c.y);
    EXPECT_EQ(f.StepDirections, c.directions);
    EXPECT_EQ(f.MoveDirections, c.directions);
    EXPECT_EQ(code, "a");
  }
}

TEST_F(StrokePathTest, StepsBlanksAndTheFinalStep) {
  // (10,20) (11,20) (12,20) (12,20) (12,21)
  f.StrokeTraceX = "1011121212";
  f.StrokeTraceY = "2020202021";
  f.FineUnitX = 1;
  std::string code = "abcde";
  pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
  EXPECT_EQ(f.StepDirections, "ll dh");
  EXPECT_EQ(f.MoveDirections, "lldh");
  EXPECT_EQ(code, "abcde");
}

TEST_F(StrokePathTest, AllEightDirections) {
  Analyse("lrdue fgh", 1);
  EXPECT_EQ(f.StepDirections, "lrdue fghh");
  // Only the direction letters reach the move string (with the reversal
  // marks of the u after d and the r after l).
  EXPECT_EQ(f.MoveDirections, "l*d^efghh");
}

TEST_F(StrokePathTest, VerticalReversalWithUnitOne) {
  // The pause test always passes with unit 1 (0 blanks needed).
  EXPECT_EQ(Analyse("ddduuu", 1), Marked("ddduuu", {{4, '^'}}));
  EXPECT_EQ(f.MoveDirections, "ddd^uuh");
  // One other move between the last d and the first u: distance 2, no mark.
  EXPECT_EQ(Analyse("dddluuu", 1), Marked("dddluuu", {}));
  EXPECT_EQ(f.MoveDirections, "dddluuuh");
}

TEST_F(StrokePathTest, HorizontalReversalTransfersStar) {
  EXPECT_EQ(Analyse("lllrrr", 1), Marked("lllrrr", {{4, '*'}}));
  EXPECT_EQ(f.MoveDirections, "lll*rrh");
}

TEST_F(StrokePathTest, ReversalDistanceAndPauseWithUnitTwelve) {
  struct Case {
    int between;  // moves between the last d and the first u, plus one
    int blanks;   // pause steps right after the u
    bool marked;
  };
  for (const Case& c : {Case{12, 6, true}, Case{12, 5, false}, Case{13, 6, false}, Case{1, 6, true},
                        Case{1, 24, true}}) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.between << " blanks " << c.blanks);
    const std::string moves = "d" + std::string(static_cast<size_t>(c.between - 1), 'l') + "u" +
                              std::string(static_cast<size_t>(c.blanks), ' ') +
                              std::string(20, 'l');
    const int uSample = c.between + 1;
    std::string expected = Marked(moves, {});
    if (c.marked) expected[static_cast<size_t>(uSample)] = '^';
    EXPECT_EQ(Analyse(moves, 12), expected);
    EXPECT_EQ(f.MoveDirections[static_cast<size_t>(c.between)], c.between <= 12 ? '^' : 'u');
  }
}

TEST_F(StrokePathTest, NearTheEndThePauseWindowIsTheLastSteps) {
  // Unit 4: a window of 8 steps, 2 blanks needed. The reversal comes one
  // step before the end, so the window reaches back over the pause before it.
  EXPECT_EQ(Analyse("ddd  du", 4), Marked("ddd  du", {{7, '^'}}));
  EXPECT_EQ(f.StepDirections, "ddd  duh");
  EXPECT_EQ(Analyse("ddd du", 4), Marked("ddd du", {}));
}

TEST_F(StrokePathTest, PerpendicularCornerNeedsTwoRunsOfFive) {
  // Five u then five r (unit 4): '#' on the first r; two blanks after it
  // pass the pause test (4 / 2 blanks in a window of 8 steps).
  const std::string corner = "uuuuur  rrrr";
  for (Variant v : {Variant::Pinyin, Variant::English}) {
    EXPECT_EQ(Analyse(corner, 4, v), Marked(corner, {{6, '#'}}));
    EXPECT_EQ(f.MoveDirections, "uuuuu#rrrrh");
  }
  // Without the pause the mark stays in the move string.
  EXPECT_EQ(Analyse("uuuuurrrrr", 4), Marked("uuuuurrrrr", {}));
  EXPECT_EQ(f.MoveDirections, "uuuuu#rrrrh");
  // Four u are no run.
  EXPECT_EQ(Analyse("uuuur  rrrr", 4), Marked("uuuur  rrrr", {}));
  EXPECT_EQ(f.MoveDirections, "uuuurrrrrh");
}

TEST_F(StrokePathTest, CornerMarksNearTheEndFollowTheVariant) {
  // Unit 6: the corner sits 6 moves before the end of the move string. The
  // pinyin variant keeps it back; the English variant transfers it.
  const std::string moves = "uuuuur   rrrr";
  EXPECT_EQ(Analyse(moves, 6, Variant::Pinyin), Marked(moves, {}));
  EXPECT_EQ(f.MoveDirections, "uuuuu#rrrrh");
  EXPECT_EQ(Analyse(moves, 6, Variant::English), Marked(moves, {{6, '#'}}));
}

TEST_F(StrokePathTest, ReversalMarkBreaksTheRunItStarts) {
  Analyse("udddddlllll", 4);
  EXPECT_EQ(f.MoveDirections, "u^ddddlllllh");
  Analyse("ldddddlllll", 4);
  EXPECT_EQ(f.MoveDirections, "lddddd#llllh");
}

TEST_F(StrokePathTest, DiagonalCornerBeforeAnUpRun) {
  // e, h, then five u ending on row 0 (no final step). The backward search
  // accepts only the h, directly before the run.
  const std::string moves = "ehuuuuu";
  EXPECT_EQ(Analyse(moves, 1, Variant::Pinyin, {}, 1, 5), Marked(moves, {{2, '#'}}));
  EXPECT_EQ(f.MoveDirections, "e#uuuuu");
  // The English variant has no diagonal passes.
  EXPECT_EQ(Analyse(moves, 1, Variant::English, {}, 1, 5), Marked(moves, {}));
  EXPECT_EQ(f.MoveDirections, "ehuuuuu");
  // An h at the very start of the move string gets no mark.
  EXPECT_EQ(Analyse("huuuuu", 1, Variant::Pinyin, {}, 1, 6), Marked("huuuuu", {}));
  EXPECT_EQ(f.MoveDirections, "huuuuu");
}

TEST_F(StrokePathTest, DiagonalCornerAfterAHorizontalRunNeedsAVowelUnderTheRun) {
  // Five l, then f and h (ending on row 0): the forward search accepts h and
  // f; the f gets '#'. The pass looks at the code letter of the sample that
  // the run's first move reaches (sample 1).
  const std::string moves = "lllllfh";
  struct Case {
    char atSampleOne;
    bool marked;
  };
  for (const Case& c :
       {Case{'a', true}, Case{'U', true}, Case{'b', false}, Case{'0', false}, Case{'^', false}}) {
    SCOPED_TRACE(c.atSampleOne);
    std::string code(static_cast<size_t>(SampleCount(moves)), 'a');
    code[1] = c.atSampleOne;
    std::string expected = code;
    if (c.marked) expected[6] = '#';
    EXPECT_EQ(Analyse(moves, 1, Variant::Pinyin, code, 0, 2), expected);
    EXPECT_EQ(f.MoveDirections, c.marked ? "lllll#h" : "lllllfh");
  }
}

TEST_F(StrokePathTest, DiagonalCornerBeforeADownRunNeedsTwoLetters) {
  // Before five d the pass wants h and, further back, g: both are accepted
  // and the g, the last accepted in test order, gets '#'.
  Analyse("lghddddd", 2, Variant::Pinyin, {}, 10, 10);
  EXPECT_EQ(f.MoveDirections, "l#hdddddh");
  // The other way round (g nearer the run) the g breaks the order.
  Analyse("lhgddddd", 2, Variant::Pinyin, {}, 10, 10);
  EXPECT_EQ(f.MoveDirections, "lhgdddddh");
  // A single h is not enough for this pass.
  Analyse("llhddddd", 2, Variant::Pinyin, {}, 10, 10);
  EXPECT_EQ(f.MoveDirections, "llhdddddh");
}

TEST_F(StrokePathTest, LongAlternatingStroke) {
  std::string moves;
  for (int i = 0; i < 200; ++i) moves += "ud";
  for (Variant v : {Variant::Pinyin, Variant::English}) {
    // Unit 1: every move after the first reverses and passes the pause test.
    std::string code = Analyse(moves, 1, v);
    ASSERT_EQ(code.size(), 401u);
    EXPECT_EQ(code, "aa" + std::string(399, '^'));
    EXPECT_EQ(f.MoveDirections, "u" + std::string(399, '^') + "h");
    // Unit 4 needs two blanks in the window: the marks stay in the moves.
    EXPECT_EQ(Analyse(moves, 4, v), std::string(401, 'a'));
    EXPECT_EQ(f.MoveDirections, "u" + std::string(399, '^') + "h");
  }
}

TEST_F(StrokePathTest, MarksAreNeverWrittenPastTheEndOfTheCode) {
  // The reversal lands on sample 4 of a three-character code.
  EXPECT_EQ(Analyse("ddduuu", 1, Variant::Pinyin, "abc"), "abc");
  EXPECT_EQ(Analyse("ddduuu", 1, Variant::English, "abcd"), "abcd");
  EXPECT_EQ(Analyse("ddduuu", 1, Variant::Pinyin, "abcde"), "abcd^");
}

TEST_F(StrokePathTest, ExtraInitialCharacterShiftsNothing) {
  // A code with a tracker's extra 'S' gets its marks at sample positions all
  // the same, one before the character the turning sample appended.
  EXPECT_EQ(Analyse("ddduuu", 1, Variant::Pinyin, "sSaaaaaa"), "sSaa^aaa");
}

TEST_F(StrokePathTest, IrregularTracesAreReadPieceByPiece) {
  struct Case {
    const char* x;
    const char* y;
    const char* steps;
  };
  const Case cases[] = {
      {"1011", "20", "f"},                // the samples count from the row trace alone
      {"", "0507", "du"},                 // a missing column counts as 0
      {"1", "123", "hu"},                 // odd lengths: the last piece is one character
      {"0505", "0-07", "dh"},             // "0-" reads as 0
      {"0505", "5 05", "h"},              // "5 " is 5 and "05" is 5: no row matches
      {"\xb0\xa1\xb0\xa1", "0102", "d"},  // non-digits read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    std::string code = "abc";
    pinyin::AnalyseStrokePath(f, f.FineUnitX, c.x, c.y, code);
    EXPECT_EQ(f.StepDirections, c.steps);
    EXPECT_EQ(code.size(), 3u);
  }
}

TEST_F(StrokePathTest, OutOfRangeFineUnitIsHarmless) {
  for (int unit : {0, -5, 1 << 30}) {
    SCOPED_TRACE(unit);
    std::string code = Analyse("ddduuuuuurrrrr  ", unit);
    EXPECT_EQ(code.size(), static_cast<size_t>(SampleCount("ddduuuuuurrrrr  ")));
  }
}

}  // namespace
}  // namespace korvane
