// The standard keyboard page (标): five rows of virtual keys, the typed line
// or the composed line in the sixth row, its page menu on the Space row.
#pragma once

#include <cstdint>

#include "quenda3/frame/PageHost.h"

namespace korvane {

class StandardKeyboardPage : public Page {
 public:
  // The two layers (normal, Fn): five rows of 17, 17, 16, 17 and 13 virtual
  // keys from the row bases 0, 17, 34, 50, 67.
  static const uint16_t VkLayoutTable[2][80];

  PageId Id() const override { return PageId::StandardKeyboard; }
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  void Enter(PageHost& m, PageSwitch how) override;

  // The handlers (StandardKeyboardPage.cpp, StandardKeyboardPaint.cpp).
  virtual void HitTestStandardKeyboard(FrameView& m, int& column, int& row, int x, int y) const;
  virtual void OnStandardKeyboardButtonDown(PageHost& m, unsigned flags, Point point,
                                            const uint16_t* layer);
  virtual void OnStandardKeyboardButtonUp(PageHost& m, unsigned flags, Point point);
  virtual void DrawStandardKeyboardPage(FrameView& m, Canvas& dc) const;

  // The text a key adds to the composed line, one blank for a key without a
  // character; Backspace and Esc edit the Composition.
  static void VirtualKeyText(PageHost& m, uint16_t key, CString& text);
  // The Composition, without control bytes and with a blank after it, as the
  // typed line of the sixth row.
  static void ShowComposedLine(PageHost& m);
};

}  // namespace korvane
