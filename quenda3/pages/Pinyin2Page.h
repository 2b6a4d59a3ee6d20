// Page 拼2: pinyin strokes on the eleven-column board, with the candidate bar.
#pragma once

#include "quenda3/pages/ElevenColumnPage.h"

namespace korvane {

class Pinyin2Page : public ElevenColumnPage {
 public:
  PageId Id() const override { return PageId::Pinyin2; }
  CaptionStyle Caption() const override { return CaptionStyle::Pinyin; }
  // A phrase picked goes back to 英1 when the language key came from there.
  PageId PageAfterPhrase(PageHost& m) const override {
    return TakeReturn(m.ReturnToEnglish1, PageId::English1);
  }
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
};

}  // namespace korvane
