// The frame's stroke state: the free functions work on the frame's own state
// groups as they do on a record of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/StrokePath.h"
#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::FrameTest;
using stroke_test::RecordStroke;
using stroke_test::StrokeRecord;

// Runs the same input twice, once on the frame's state and once on a separate StrokeRecord, and
// expects equal results. SplitKeyRuns receives the start key and pending finals as arguments,
// while AnalyseStrokePath also takes the state object and leaves its direction strings there. Both
// sides must get identical input, or the comparison means nothing.
class StrokeMethods : public FrameTest {};

TEST_F(StrokeMethods, KeyRunsReadAndWriteTheFramesStartKeyAndPendingFinals) {
  f.StartKey = "s";
  f.PendingFinals = "ai";
  std::string code = "ssssaa00";
  std::vector<std::string> runs;
  std::vector<unsigned> lengths;
  int average = -1;
  int frameLongest = 0;
  pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, average, frameLongest, code, runs, lengths);

  StrokeRecord alone;
  alone.StartKey = "s";
  alone.PendingFinals = "ai";
  std::string aloneCode = "ssssaa00";
  std::vector<std::string> aloneRuns;
  std::vector<unsigned> aloneLengths;
  int aloneAverage = -1;
  int longest = -1;
  pinyin::SplitKeyRuns(alone.StartKey, alone.PendingFinals, aloneAverage, longest, aloneCode,
                       aloneRuns, aloneLengths);
  EXPECT_EQ(code, aloneCode);
  EXPECT_EQ(runs, aloneRuns);
  EXPECT_EQ(lengths, aloneLengths);
  EXPECT_EQ(average, aloneAverage);
  EXPECT_EQ(f.StartKey, alone.StartKey);
  // The comparisons above would also pass if both calls had left the code alone.
  EXPECT_NE(code, "ssssaa00");  // the pending finals were appended

  f.StartKey = "x";
  EXPECT_EQ(pinyin::IsCodePending(f.StartKey, ""), 1);
  f.StartKey = "";
  EXPECT_EQ(pinyin::IsCodePending(f.StartKey, ""), 0);
}

TEST_F(StrokeMethods, PathAnalysisUsesTheFramesFineUnitAndFillsItsDirections) {
  // The first u comes five moves after the last d, within reach of a reversal at unit 12 but not
  // at unit 1, so the unit affects the result.
  for (int unit : {1, 12}) {
    SCOPED_TRACE(unit);
    RecordStroke(f, "llllddddrrrruuuullll");
    f.FineUnitX = unit;
    // Each sample takes two characters per axis, so 20 moves give 21 samples, 42 trace characters
    // and 21 code letters.
    std::string code(f.StrokeTraceX.size() / 2, 'a');
    pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);

    StrokeRecord alone;
    RecordStroke(alone, "llllddddrrrruuuullll");
    std::string aloneCode(alone.StrokeTraceX.size() / 2, 'a');
    pinyin::AnalyseStrokePath(alone, unit, alone.StrokeTraceX, alone.StrokeTraceY, aloneCode);
    EXPECT_EQ(code, aloneCode);
    EXPECT_EQ(f.StepDirections, alone.StepDirections);
    EXPECT_EQ(f.MoveDirections, alone.MoveDirections);
    EXPECT_FALSE(f.MoveDirections.empty());
  }
}

}  // namespace
}  // namespace korvane
