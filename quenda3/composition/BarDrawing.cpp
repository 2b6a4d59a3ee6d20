// What the bars share: drawing a line with the press highlight and the Shift
// latch after a release; and the frame's one set of bars.
#include <memory>

#include "common/ByteString.h"
#include "platform/VirtualKeys.h"
#include "quenda3/composition/CompositionBars.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

std::unique_ptr<BarSet> MakeBars(PageHost& host, StrokeComposer& composer) {
  return std::make_unique<CompositionBars>(host, composer);
}

void CompositionBars::DrawBarCharacters(Canvas& dc, const CString& text, int y, int scale,
                                        int divisor, int pressByte, bool wideReach,
                                        COLORREF background) const {
  dc.SetBkOpaque(true);
  int i = 0;
  while (i < Len(text)) {
    int width = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
    int reach = (width == 2 && wideReach) ? 2 : 1;
    bool pressed = i <= pressByte && pressByte <= i + reach;
    dc.SetBkColor(pressed ? bars::kPressHighlight : background);
    dc.TextOut(i * scale / divisor, y, Mid(text, i, width));
    i += width;
  }
}

void CompositionBars::EndShiftLatchAfterBarRelease() {
  PageHost& m = Host();
  if (m.ShiftLatch == 1 && m.CurrentKey != kVkShift && m.PointerMoved != 1) m.ShiftLatch = 0;
}

}  // namespace korvane
