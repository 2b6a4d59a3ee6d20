// Page 拼1: pinyin strokes on the ten-column board, with the candidate bar and the punctuation bar;
// the start page.
#pragma once

#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

class Pinyin1Page : public TenColumnPage {
 public:
  PageId Id() const override { return PageId::Pinyin1; }
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  bool ContinuesStrokeOutside() const override { return true; }
  CaptionStyle Caption() const override { return CaptionStyle::Pinyin; }
  void Enter(PageHost& m, PageSwitch how) override;
  PageTraits Traits() const override;
  // A phrase picked goes back to 英1 when the language key came from there.
  PageId PageAfterPhrase(PageHost& m) const override {
    return TakeReturn(m.ReturnToEnglish1, PageId::English1);
  }

 protected:
  std::string_view StandardKeyLabel() const override;
  void SwitchLanguage(PageHost& m) const override;
};

}  // namespace korvane
