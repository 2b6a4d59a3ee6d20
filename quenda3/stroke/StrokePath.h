// The stroke trace and its path analysis. Pure logic: no drawing, no output.
#pragma once

#include "quenda3/stroke/StrokeState.h"

namespace korvane::pinyin {

// Appends one pointer sample (fine column, fine row) to the stroke's
// StrokeTraceX/Y as two digits each; values are clamped to 0..99 so that
// every sample keeps exactly two characters per axis.
void AppendTraceSample(StrokeState& stroke, int fineX, int fineY);
// Rebuilds result's StepDirections and MoveDirections from the traces and
// writes the turn marks '^', '*', '#' over characters of code at the turning
// samples. fineUnitX is the fine unit of the cells the stroke was drawn on.
// The traces are only read; code keeps its length; a mark whose sample lies
// at or past the end of code is not written.
void AnalyseStrokePath(StrokeResultState& result, int fineUnitX, const CString& traceX,
                       const CString& traceY, CString& code);
void AnalyseEnglishStrokePath(StrokeResultState& result, int fineUnitX, const CString& traceX,
                              const CString& traceY, CString& code);

}  // namespace korvane::pinyin
