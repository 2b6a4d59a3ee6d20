// The stock keypad page: digit keys for stock codes, the stock list in the
// bar, the keypads' page menu.
#pragma once

#include "quenda3/frame/PageHost.h"

namespace korvane {

class StockKeypadPage : public Page {
 public:
  PageId Id() const override { return PageId::StockKeypad; }
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  void Enter(PageHost& m, PageSwitch how) override;
  // The stock bar shows the quick list, 132 bytes a line.
  PageTraits Traits() const override {
    return {.itemLineLimit = 132, .symbols = SymbolSource::StockList};
  }

  virtual void HitTestStockKeypad(FrameView& m, int& column, int& row, int x, int y) const;
  virtual void OnStockKeypadButtonDown(PageHost& m, unsigned flags, Point point);
  virtual void OnStockKeypadButtonUp(PageHost& m, unsigned flags, Point point);
  virtual void DrawStockKeypadPage(FrameView& m, Canvas& dc) const;
};

}  // namespace korvane
