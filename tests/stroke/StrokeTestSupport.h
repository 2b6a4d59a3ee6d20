// Test helpers for the stroke engine: a fixture with a fresh frame and table
// checks of in-place rewrites.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/stroke/StrokeRecording.h"

namespace korvane::stroke_test {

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
