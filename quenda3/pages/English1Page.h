// Page 英1: English strokes on the ten-column board, with the word bar and the maths symbol bar.
#pragma once

#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

class English1Page : public TenColumnPage {
 public:
  PageId Id() const override { return PageId::English1; }
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  bool ContinuesStrokeOutside() const override { return true; }
  CaptionStyle Caption() const override { return CaptionStyle::Lower; }
  void Enter(PageHost& m, PageSwitch how) override;
};

}  // namespace korvane
