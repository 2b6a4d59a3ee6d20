// The state of one stroke (press to release) and of one composition (many
// strokes, until it is committed or cancelled), and the anchor clamps.
#include "quenda3/frame/MainFrame.h"

namespace korvane {

// Finals, run lengths and the fine position are reset here and not in EndStroke, so they outlast
// the release until the next press.
void CMainFrame::BeginStroke(unsigned, Point) {
  KeyRunLengths.clear();
  CurrentKey = 0;
  StartKey.clear();
  StrokeCode.clear();
  StrokeTraceX.clear();
  StrokeTraceY.clear();
  ReleaseLetter.clear();
  PendingFinals.clear();
  // Minus one stands for no position yet.
  FineRow = -1;
  FineColumn = -1;
  FollowPointer = 1;
  ButtonDown = 1;
}

// Must come after the release handlers: OnTenColumnButtonUp compares PressedLabel with Zoom and
// Space, and an emptied label would match neither.
void CMainFrame::EndStroke(unsigned, Point) {
  StrokeOutside = 0;
  PointerMoved = 0;
  StrokeCode.clear();
  StrokeTraceX.clear();
  StrokeTraceY.clear();
  ReleaseLetter.clear();
  PressedLabel.clear();
  PadLabel.clear();
  RadicalLetters.clear();
  CurrentKey = 0;
  RadicalStrokeArmed = 0;
  StartKey.clear();
  // Row 0 is a real row, so a cleared press needs -1.
  CandidateBarPressColumn = -1;
  CandidateBarPressRow = -1;
  ItemBarPressColumn = -1;
  ItemBarPressRow = -1;
}

void CMainFrame::ResetComposition() {
  Composition.clear();
  MarkedSyllableHistory.clear();
  CompositionHistoryText.clear();
  for (CStringArray& list : SyllableCandidates) list.clear();
  KeyRuns.clear();
  CompositionHistory.clear();
  CandidateBar.clear();
  WordBar.clear();
  for (CStringArray& list : WordCandidates) list.clear();
  PickedParts.clear();
  Host.SetCaption("");
  CandidateBarShown = 0;
  WordBarShown = 0;
  CandidateBarLine = 0;
}

// Narrower than ResetComposition: the composition text, its histories, the picked parts and the
// word candidates stay.
void CMainFrame::ClearCandidates() {
  Host.SetCaption("");
  KeyRuns.clear();
  CandidateBarShown = 0;
  WordBarShown = 0;
  for (CStringArray& list : SyllableCandidates) list.clear();
}

// Keeps the anchor within 2 to 6: 0 becomes 2, 9 becomes 6.
void CMainFrame::ClampAnchorForTenColumns() {
  if (AnchorCell.column <= 1) AnchorCell.column = 2;
  if (AnchorCell.column >= 7) AnchorCell.column = 6;
}

// The upper bound is one column further right, so an anchor at 7 stays here but becomes 6 under
// the ten-column clamp.
void CMainFrame::ClampAnchorForElevenColumns() {
  if (AnchorCell.column <= 2) AnchorCell.column = 2;
  if (AnchorCell.column >= 8) AnchorCell.column = 7;
}

}  // namespace korvane
