// A frame over the recording fakes, and strokes recorded from direction
// letters: shared by the stroke engine's tests, fuzz driver and benchmarks.
#pragma once

#include <string>

#include "quenda3/frame/MainFrame.h"
#include "quenda3/stroke/StrokePath.h"
#include "tests/support/TestFrame.h"

namespace korvane::stroke_test {

using TestFrame = test::TestFrame<>;

// Records a stroke as the trackers do: a first sample at (x, y), then one
// sample per character of moves, each moving the fine position by one in the
// direction of the letter (l right, r left, d down, u up, e down-right,
// f up-right, g down-left, h up-left) or keeping it (' ').
inline void RecordStroke(StrokeState& f, const std::string& moves, int x = 40, int y = 40) {
  f.StrokeTraceX.clear();
  f.StrokeTraceY.clear();
  pinyin::AppendTraceSample(f, x, y);
  for (char m : moves) {
    switch (m) {
      case 'l':
        ++x;
        break;
      case 'r':
        --x;
        break;
      case 'd':
        ++y;
        break;
      case 'u':
        --y;
        break;
      case 'e':
        ++x;
        ++y;
        break;
      case 'f':
        ++x;
        --y;
        break;
      case 'g':
        --x;
        ++y;
        break;
      case 'h':
        --x;
        --y;
        break;
      default:
        break;
    }
    pinyin::AppendTraceSample(f, x, y);
  }
}

// Number of samples of a stroke recorded by RecordStroke.
inline int SampleCount(const std::string& moves) { return static_cast<int>(moves.size()) + 1; }

}  // namespace korvane::stroke_test
