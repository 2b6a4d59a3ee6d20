// What the frame's bars share: drawing a line with the press highlight, the
// bar font and the Shift latch after a release.
#include "common/ByteString.h"
#include "platform/VirtualKeys.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

void CMainFrame::DrawBarCharacters(Canvas& dc, const CString& text, int y, int scale, int divisor,
                                   int pressByte, bool wideReach, COLORREF background) const {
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

Font CMainFrame::BarFont(int width) const { return Font{"Courier New", CellHeight - 4, width, 0}; }

void CMainFrame::EndShiftLatchAfterBarRelease() {
  if (ShiftLatch == 1 && CurrentKey != kVkShift && PointerMoved != 1) ShiftLatch = 0;
}


}  // namespace korvane
