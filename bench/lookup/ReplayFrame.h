// The frame the stroke benchmarks replay compositions on.
#pragma once

#include <memory>

#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/stroke/StrokeRecording.h"

namespace korvane::lookup_test {

// A fresh frame on page 拼1 with the real libraries, before its first stroke.
inline std::unique_ptr<stroke_test::TestFrame> NewReplayFrame() {
  auto parts = std::make_unique<stroke_test::TestFrame>();
  parts->frame.ShowPage(PageId::Pinyin1);
  parts->frame.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  StartComposition(parts->frame);
  return parts;
}

}  // namespace korvane::lookup_test
