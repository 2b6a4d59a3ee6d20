// The shift levels of the spare keycodes: which the keyboard gives them, and
// the modifier keys pressed around a key typed on one of them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/x11/TypingThread.h"

namespace korvane {

void TypingThread::FindLevels() {
  shiftLevels_ = FindShiftLevels(display_, xkb_);
  // The core request writes two levels of a key (its other columns are
  // another group's).
  if (corePath_ && shiftLevels_.levels > 2) {
    shiftLevels_.levels = 2;
    shiftLevels_.level3Keycode = shiftLevels_.level3Mask = 0;
    shiftLevels_.fourLevelType = -1;
  }
  // The core request leaves the key types to the server.
  if (corePath_) {
    shiftLevels_.twoLevelType = -1;
    shiftLevels_.lockTurns = false;
  }
  shiftKeycode_ = shiftLevels_.shiftKeycode;
  slotLevels_ = shiftLevels_.levels;
}

unsigned long TypingThread::PressOnLevel(unsigned keycode, unsigned level,
                                         const std::vector<unsigned>& textShifts) {
  const LevelSteps steps = StepsForLevel(level, !textShifts.empty(), user_.shift(), user_.level3(),
                                         shiftLevels_.lockTurns && capsPlanned_);
  const unsigned level3 = steps.pressLevel3 ? shiftLevels_.level3Keycode : 0;
  const unsigned shift = steps.pressShift ? shiftKeycode_ : 0;
  if (level3 != 0) XTestFakeKeyEvent(display_, level3, True, CurrentTime);
  if (shift != 0) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  if (steps.releaseTextShifts) {
    for (unsigned code : textShifts) XTestFakeKeyEvent(display_, code, False, CurrentTime);
  }
  const unsigned long serial = NextRequest(display_);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  if (steps.releaseTextShifts) {
    for (unsigned code : textShifts) XTestFakeKeyEvent(display_, code, True, CurrentTime);
  }
  if (shift != 0) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  if (level3 != 0) XTestFakeKeyEvent(display_, level3, False, CurrentTime);
  return serial;
}

}  // namespace korvane
