// The eleven-column board, the shared code of pages 拼2 and 英2: the cells
// (five rows of eleven), the anchor rules, the stroke recorders
// (ElevenColumnStroke.cpp), the key actions (ElevenColumnKeys.cpp) and the
// painters (ElevenColumnPaint.cpp). Each page composes its press, move,
// release and paint from them.
#pragma once

#include "quenda3/frame/PageHost.h"

namespace korvane {

class ElevenColumnPage : public Page {
 public:
  CellSize CellSizeFor(FrameView& m, int clientWidth, int clientHeight) const override;
  void HitTest(FrameView& m, Point point, PageHit& hit) const override;
  bool ResumesStroke() const override { return true; }

  // Strokes (ElevenColumnStroke.cpp).
  virtual void StartPinyin2Stroke(PageHost& m, unsigned flags, Point point);
  virtual void StartEnglish2Stroke(PageHost& m, unsigned flags, Point point);
  virtual void PickPinyin2Label(PageHost& m, unsigned flags, Point point);
  virtual void PickEnglish2Label(PageHost& m, unsigned flags, Point point);
  virtual void TrackPinyin2Stroke(PageHost& m, unsigned flags, Point point);
  virtual void TrackEnglish2Stroke(PageHost& m, unsigned flags, Point point);
  virtual void ReleasePinyinLetter(PageHost& m, unsigned flags, Point point);
  virtual void ReleaseEnglish2Letter(PageHost& m, unsigned flags, Point point);

  // Key actions at button up (ElevenColumnKeys.cpp): each page's own
  // sequence over the board's steps, which return whether a key fired.
  virtual void OnPinyin2ButtonUp(PageHost& m);
  virtual void OnEnglish2ButtonUp(PageHost& m);
  bool ElevenColumnModifierKey(PageHost& m);
  // The Space row's page menu; a switch to keepsKey leaves CurrentKey as it is.
  bool ElevenColumnPageMenu(PageHost& m, PageId keepsKey);
  // The key rows; plainEsc is what Esc does without a Ctrl or Alt latch.
  bool ElevenColumnKeyRow(PageHost& m, void (*plainEsc)(PageHost&), int& fired);
  // The key of this release goes into the history; Ctrl, Alt, Delete in
  // either modifier order starts the system monitor (true).
  static bool SystemMonitorChord(PageHost& m);
  // The Backspace and Ctrl gestures.
  static bool ElevenColumnGesture(PageHost& m);

  // Painting (ElevenColumnPaint.cpp): the keys, resting finals labels and
  // pop-ups, and the finals overlay of a held letter stroke.
  virtual void DrawPinyin2Page(FrameView& m, Canvas& dc) const;
  virtual void DrawEnglish2Page(FrameView& m, Canvas& dc) const;
  void PaintPinyin2Keys(FrameView& m, Canvas& dc) const;
  void PaintEnglish2Keys(FrameView& m, Canvas& dc) const;
  void PaintPinyin2Finals(FrameView& m, Canvas& dc) const;
  void PaintEnglish2Finals(FrameView& m, Canvas& dc) const;

 protected:
  // The anchor of a press and of an armed move on the board.
  static void AnchorOnPress(PageHost& m);
  static void AnchorOnMove(PageHost& m);
};

}  // namespace korvane
