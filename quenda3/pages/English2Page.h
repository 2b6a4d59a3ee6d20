// Page 英2: English strokes on the eleven-column board, with the word bar.
#pragma once

#include "quenda3/pages/ElevenColumnPage.h"

namespace korvane {

class English2Page : public ElevenColumnPage {
 public:
  PageId Id() const override { return PageId::English2; }
  CaptionStyle Caption() const override { return CaptionStyle::Lower; }
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  // Shift stands in row 2 of the board.
  PageTraits Traits() const override { return {.shiftRow = 2}; }
  // A word picked goes back to 拼1 when the language key came from there.
  PageId PageAfterPhrase(PageHost& m) const override {
    return TakeReturn(m.ReturnToPinyin1, PageId::Pinyin1);
  }
};

}  // namespace korvane
