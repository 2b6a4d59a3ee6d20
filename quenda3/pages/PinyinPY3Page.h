// Page PY3: pinyin strokes on the ten-column board, with its symbol face.
#pragma once

#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

class PinyinPY3Page : public TenColumnPage {
 public:
  PageId Id() const override { return PageId::PinyinPY3; }
  void Press(PageHost& m, unsigned flags, Point point) override;
  void Move(PageHost& m, unsigned flags, Point point) override;
  void Release(PageHost& m, unsigned flags, Point point) override;
  void Paint(FrameView& m, Canvas& dc) const override;
  // Each stroke's syllables are typed as pinyin letters at once.
  PageTraits Traits() const override { return {.typesSyllables = true}; }

 protected:
  // Row 0 holds keys only.
  bool BarOnRow0() const override { return false; }
};

}  // namespace korvane
