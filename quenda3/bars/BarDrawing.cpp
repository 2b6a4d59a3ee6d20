// What the bars share: drawing a line with the press highlight and the end of
// a press; and the frame's one set of bars.
#include <memory>

#include "common/ByteString.h"
#include "quenda3/bars/BarColours.h"
#include "quenda3/bars/CompositionBars.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

std::unique_ptr<BarSet> MakeBars(PageHost& host, ComposedLines& lines) {
  return std::make_unique<CompositionBars>(host, lines);
}

void CompositionBars::EndPress() {
  CandidateBarPressColumn = -1;
  CandidateBarPressRow = -1;
  ItemBarPressColumn = -1;
  ItemBarPressRow = -1;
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

}  // namespace korvane
