// The radical page (形): radical keys written with strokes, their mirrors,
// the function keys and the page keys.
#pragma once

#include "quenda3/frame/PageHost.h"

namespace korvane {

class RadicalPage : public Page {
 public:
  PageId Id() const override { return PageId::Radical; }
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  bool UsesFineUnits() const override { return false; }
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost&, unsigned, Point) override {}
  void Release(PageHost& m, unsigned flags, Point point) override;
  void PointerLeft(PageHost& m) override;
  void Paint(FrameView& m, Canvas& dc) const override;

  virtual void HitTestRadicalCell(FrameView& m, int& column, int& row, int x, int y) const;
  virtual void OnRadicalPageButtonDown(PageHost& m, unsigned flags, Point point);
  virtual void OnRadicalPageButtonUp(PageHost& m, unsigned flags, Point point);
  // A stroke that left over the frame: its radical code typed twice.
  virtual void DoubleRadicalCode(PageHost& m);
  virtual void DrawRadicalPage(FrameView& m, Canvas& dc) const;
};

}  // namespace korvane
