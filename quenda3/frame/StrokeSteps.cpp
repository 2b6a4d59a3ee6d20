// The state of one stroke (press to release), what a pinyin stroke leaves
// for the window, the candidates a release that leaves no composition
// clears, the Shift latch after a bar's release, and the anchor clamps.
#include <utility>

#include "platform/VirtualKeys.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

void CMainFrame::BeginStroke(unsigned, Point) {
  static_cast<StrokeState&>(*this) = StrokeState{};
  static_cast<StrokeResultState&>(*this) = StrokeResultState{};
  FollowPointer = 1;
  ButtonDown = 1;
}

void CMainFrame::EndStroke(unsigned, Point) {
  static_cast<StrokeState&>(*this) = StrokeState{};
  static_cast<PressState&>(*this) = PressState{};
  bars_->EndPress();
}

// The letters of a page that types syllables at once go out (and show
// while they do), and then the caption kept shows again, unchanged.
// Otherwise the caption is the composition's.
void PageHost::BuildPinyinCandidates() {
  const ComposerStroke stroke = StrokeForComposer();
  ComposedPinyin composed = Composing().BuildPinyinCandidates(stroke);
  if (stroke.typesSyllables) {
    EchoCode(std::move(composed.letters));
    Host.SetCaption(CaptionText);
    return;
  }
  CaptionText = std::move(composed.caption);
  Host.SetCaption(CaptionText);
}

void PageHost::EndShiftLatchAfterPick() {
  if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
}

void PageHost::EndShiftLatchAfterBarRelease() {
  if (PointerMoved != 1) EndShiftLatchAfterPick();
}

void CMainFrame::ClearCandidates() {
  Host.SetCaption("");
  composer_.ClearCandidates();
}

void PageHost::ClampAnchorForTenColumns() {
  if (AnchorCell.column <= 1) AnchorCell.column = 2;
  if (AnchorCell.column >= 7) AnchorCell.column = 6;
}

void CMainFrame::FitAnchorToBoard() {
  if (const Page* page = PageObject(ShownPage())) page->FitAnchor(*this);
}

void PageHost::ClampAnchorForElevenColumns() {
  if (AnchorCell.column <= 2) AnchorCell.column = 2;
  if (AnchorCell.column >= 8) AnchorCell.column = 7;
}

}  // namespace korvane
