// Test helpers for the stroke engine: fixtures with the stroke state alone or
// with a fresh frame, and table checks of in-place rewrites.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/SegmentReduction.h"
#include "quenda3/stroke/StrokePath.h"
#include "quenda3/stroke/SyllableComposer.h"
#include "quenda3/stroke/SyllableTables.h"
#include "tests/stroke/StrokeRecording.h"

namespace korvane::stroke_test {

// The state that the stroke logic works on, without a frame: the stroke,
// what it leaves for the composition, and the fine unit of its cells.
struct StrokeRecord : StrokeState, StrokeResultState {
  int FineUnitX = 1;
};

// A test of the stroke logic alone.
class StrokeTest : public ::testing::Test {
 protected:
  StrokeRecord f;
};

// A test with a fresh frame.
class FrameTest : public ::testing::Test {
 protected:
  TestFrame parts;
  CMainFrame& f = parts.frame;
};

struct Rewrite {
  const char* in;
  const char* out;
};

// Applies op to a copy of each input and expects the output.
template <typename Op>
void ExpectRewrites(std::initializer_list<Rewrite> cases, Op op) {
  for (const Rewrite& c : cases) {
    std::string s = c.in;
    op(s);
    EXPECT_EQ(s, c.out) << "input \"" << c.in << '"';
  }
}

}  // namespace korvane::stroke_test
