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
  PageTraits Traits() const override;
  // A word picked goes back to 拼1 when the language key came from there.
  PageId PageAfterPhrase(PageHost& m) const override {
    return TakeReturn(m.ReturnToPinyin1, PageId::Pinyin1);
  }

 protected:
  bool English() const override { return true; }
  std::string_view StandardKeyLabel() const override;
  void SwitchLanguage(PageHost& m) const override;
  // The board's letter face only is drawn about the clamped anchor.
  bool ClampsAnchor(FrameView& m) const override { return m.SymbolFace == 0; }
};

}  // namespace korvane
