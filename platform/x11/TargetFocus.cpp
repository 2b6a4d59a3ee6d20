#include "platform/x11/TargetFocus.h"

#include <X11/X.h>

#include <algorithm>

namespace korvane {

void TargetFocus::Watch(unsigned long window) {
  window_ = window;
  seenInside_ = 0;
  grabbed_ = false;
  movedSinceLook_ = false;
  changes_.clear();
}

void TargetFocus::Note(unsigned long serial, bool in, int mode, int detail) {
  movedSinceLook_ = true;
  // A move to or from a window inside it keeps the focus in the window; the
  // pointer's details belong to a focus that follows the pointer (PointerRoot),
  // which counts as away whatever window the pointer is over.
  if (detail == NotifyInferior || detail == NotifyPointer) return;
  // A grab taken by another window sends the window a FocusOut of mode
  // NotifyGrab, and its end a FocusIn of mode NotifyUngrab; the focus moved
  // onto the window while the grab lasts (NotifyWhileGrabbed) still leaves
  // the keys with the grab. A FocusIn of mode NotifyGrab makes the window
  // itself the grab's window: the keys come to it.
  const bool left = !in || mode == NotifyWhileGrabbed;
  grabbed_ = (!in && mode == NotifyGrab) || mode == NotifyWhileGrabbed;
  changes_.push_back({serial, left});
}

bool TargetFocus::AsLookedAt(unsigned long focusWindow, unsigned long lookSerial) const {
  return focusWindow != 0 && focusWindow == seenInside_ && !grabbed_ &&
         std::none_of(changes_.begin(), changes_.end(),
                      [&](const FocusChange& c) { return c.serial >= lookSerial; });
}

}  // namespace korvane
