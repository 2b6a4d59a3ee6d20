// The numeric keypad page (数): digits or navigation keys, amount units, the
// keypads' page menu.
#pragma once

#include "quenda3/frame/PageHost.h"

namespace korvane {

// Has no fields of its own: the face, the pressed label and the unit mode are kept in the host or
// view passed in.
class KeypadPage : public Page {
 public:
  PageId Id() const override { return PageId::Keypad; }
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  bool UsesFineUnits() const override { return false; }
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  void Press(PageHost& m, unsigned flags, Point point) override;
  // Nothing to record: the release goes by PadLabel from the press and the cell then under the
  // pointer.
  void Move(PageHost&, unsigned, Point) override {}
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  void Enter(PageHost& m, PageSwitch how) override;

  virtual void HitTestKeypad(FrameView& m, int& column, int& row, int x, int y) const;
  virtual void OnKeypadButtonDown(PageHost& m, unsigned flags, Point point);
  // With 5 pressed and released on (0, 1), types 50000.
  virtual void OnKeypadButtonUp(PageHost& m, unsigned flags, Point point);
  virtual void DrawKeypadPage(FrameView& m, Canvas& dc) const;
};

}  // namespace korvane
