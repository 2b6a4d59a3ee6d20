// The state of one stroke and what it leaves for the composition: two of the
// frame's state groups (FrameState.h), kept here because the stroke logic
// (StrokePath.h) reads and writes them.
#pragma once

#include <cstdint>

#include "quenda3/stroke/TextTypes.h"

namespace korvane {

// The stroke being drawn: reset when a press starts a stroke (BeginStroke)
// and when its release ends it (EndStroke).
struct StrokeState {
  uint16_t CurrentKey = 0;
  CString StartKey;
  CString StrokeCode;
  CString StrokeTraceX;
  CString StrokeTraceY;
  CString ReleaseLetter;
  bool operator==(const StrokeState&) const = default;
};

// What a stroke leaves for the composition after its release: reset only
// when the next press starts a stroke (BeginStroke).
struct StrokeResultState {
  int FineRow = -1;  // the fine position of the last event (TrackPointer)
  int FineColumn = -1;
  CString StepDirections;
  CString MoveDirections;
  CString PendingFinals;
  CUIntArray KeyRunLengths;
  bool operator==(const StrokeResultState&) const = default;
};

}  // namespace korvane
