// The ten-column board, the shared code of pages PY3, 拼1 and 英1: the cells
// (six rows of ten), the anchor rules, the stroke recorders
// (TenColumnStroke.cpp), the key actions (TenColumnKeys.cpp) and the row
// painters (TenColumnPaint.cpp), which draw about the anchor column clamped
// to 2..6 (英1's rows 0-1 about the anchor as it is). Each page composes its
// press, move, release and paint from them.
#pragma once

#include <string_view>

#include "quenda3/frame/PageHost.h"

namespace korvane {

class TenColumnPage : public Page {
 public:
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  bool ResumesStroke() const override { return true; }
  // The board is drawn about the anchor column clamped to 2..6 while the
  // page says so (ClampsAnchor).
  void FitAnchor(PageHost& m) const override;

  // Strokes (TenColumnStroke.cpp).
  virtual void StartPinyinTenColumnStroke(PageHost& m, unsigned flags, Point point);
  virtual void StartEnglish1Stroke(PageHost& m, unsigned flags, Point point);
  virtual void PickTenColumnLabel(PageHost& m, unsigned flags, Point point);
  virtual void TrackPinyinStroke(PageHost& m, unsigned flags, Point point);
  virtual void TrackEnglish1Stroke(PageHost& m, unsigned flags, Point point);
  virtual void ReleasePinyinLetter(PageHost& m, unsigned flags, Point point);
  virtual void ReleaseEnglish1Letter(PageHost& m, unsigned flags, Point point);
  // The label of a press on the floating keys of rows 0-1.
  void PickSpecialKeyLabel(PageHost& m, unsigned flags, Point point);

  // Key actions at release (TenColumnKeys.cpp): the key named by PressedLabel
  // and the release cell acts; else a Ctrl stroke or a Backspace gesture.
  virtual void OnTenColumnButtonUp(PageHost& m, unsigned flags, Point point);
  bool TenColumnKeyAction(PageHost& m);
  bool TenColumnStrokeAction(PageHost& m);

  // Painting (TenColumnPaint.cpp).
  virtual void DrawPinyinTenColumnPage(FrameView& m, Canvas& dc) const;
  virtual void DrawEnglish1Page(FrameView& m, Canvas& dc) const;
  void PaintEnglish1Finals(FrameView& m, Canvas& dc) const;
  void PaintEnglish1Layout(FrameView& m, Canvas& dc) const;
  void PaintVowelLabels(FrameView& m, Canvas& dc) const;
  void PaintLetterRows(FrameView& m, Canvas& dc, int columnBias) const;
  void PaintSymbolRows(FrameView& m, Canvas& dc) const;
  void PaintTopRow(FrameView& m, Canvas& dc) const;
  void PaintBottomRow(FrameView& m, Canvas& dc) const;

 protected:
  // What sets the three pages apart on the board:
  //   the page writes English words, not pinyin;
  virtual bool English() const { return false; }
  //   row 0 holds the page's candidate or word bar, which a release there is for;
  virtual bool BarOnRow0() const { return true; }
  //   the label of the key that opens the standard keyboard to compose a
  //   line for the page (none: the key does nothing);
  virtual std::string_view StandardKeyLabel() const { return {}; }
  //   what the language key does (nothing: the page swallows it);
  virtual void SwitchLanguage(PageHost&) const {}
  //   the board is drawn about the anchor column clamped to 2..6.
  virtual bool ClampsAnchor(FrameView&) const { return true; }

  // The anchor of a press and of a held move on the board.
  static void AnchorOnPress(PageHost& m);
  static void AnchorOnMove(PageHost& m);
};

// What the key actions of every letter board (ten and eleven columns) share
// (TenColumnKeys.cpp).
namespace letter_board {
// The send rule: CurrentKey := key, then Ctrl+key while the Ctrl latch is
// set (clearing it), else Alt+key (clearing that latch), else a tap with
// shift.
void SendLatchedKey(PageHost& m, uint16_t key, int shift);
// The end of every release: the key history and the latches. Shift and Ctrl
// latch (unless that key is physically down: then nothing after the newest
// history entry happens), Alt latches, Fn ends unless the key was Fn, Shift
// ends unless the key was Shift or the release is on row 0 of a shown bar
// (onShownBar), Caps Lock is read again, the history moves on.
void EndLetterBoardRelease(PageHost& m, bool onShownBar);
// The pinyin letter of a release: the "e" key left of the anchor, and no key
// for a point beyond the board (TenColumnStroke.cpp; 拼2 shares it).
void ReleasePinyinLetter(PageHost& m, Point point);
}  // namespace letter_board

}  // namespace korvane
