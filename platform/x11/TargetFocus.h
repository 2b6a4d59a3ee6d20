// The focus changes of the window being typed into, as its FocusIn and
// FocusOut events tell them: where in the keys sent they left it or came
// back, and whether the keys go elsewhere now although the focus is on it
// (another window holds the keyboard grabbed: a menu or a completion list
// opened with a grab takes every key until it closes). Pure bookkeeping:
// the events are read by the key output's typing thread.
#pragma once

#include <vector>

#include "platform/x11/BatchPlan.h"

namespace korvane {

class TargetFocus {
 public:
  // Begins with window (0: none); what was seen of the one before is forgotten.
  void Watch(unsigned long window);
  unsigned long Watched() const { return window_; }
  // A FocusIn (in) or FocusOut of the watched window: the serial it came
  // with, and X's mode and detail of it.
  void Note(unsigned long serial, bool in, int mode, int detail);
  // Another window holds the keyboard grabbed since the last change seen:
  // keys sent now go to it, wherever the input focus is.
  bool Grabbed() const { return grabbed_; }
  // The changes seen since the last Forget, in the order they came.
  const std::vector<FocusChange>& Changes() const { return changes_; }
  void Forget() { changes_.clear(); }
  // The X focus window found in the watched window at the last look (the
  // window itself, or a toolkit's focus window inside it); 0 when none.
  void SeenInside(unsigned long focusWindow) {
    seenInside_ = focusWindow;
    movedSinceLook_ = false;
  }
  unsigned long SeenInside() const { return seenInside_; }
  // The focus is where the last look found it inside the window, as far as
  // the events read tell: none of its focus changes came since.
  bool StillInside() const { return seenInside_ != 0 && !movedSinceLook_ && !grabbed_; }
  // A look (request lookSerial) found focusWindow holding the focus: it is
  // the one found inside the window before, no other window holds the
  // keyboard grabbed, and none of the changes read came after the look. An
  // event carries the serial of the last request handled before it, so one
  // sent after the look carries lookSerial or later; it may be read with the
  // look's answer, and the focus has moved since then.
  bool AsLookedAt(unsigned long focusWindow, unsigned long lookSerial) const;

 private:
  unsigned long window_ = 0;
  unsigned long seenInside_ = 0;
  bool grabbed_ = false;
  bool movedSinceLook_ = false;
  std::vector<FocusChange> changes_;
};

}  // namespace korvane
