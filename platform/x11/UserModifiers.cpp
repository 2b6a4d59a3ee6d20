#include "platform/x11/UserModifiers.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/x11/ShiftLevels.h"
#include "platform/x11/SparePool.h"

namespace korvane {

namespace {

// Shift and the third-level key held by the user in base modifiers (Shift
// held by the text does not count).
void UserLevelsOf(unsigned baseMods, bool textShift, unsigned level3Mask, bool fourLevels,
                  bool& shift, bool& level3) {
  shift = (baseMods & ShiftMask) != 0 && !textShift;
  level3 = fourLevels && (baseMods & level3Mask) != 0;
}

}  // namespace

unsigned UserModifiers::PlanLevels(unsigned poolLevels, bool textShift, unsigned level3Mask,
                                   unsigned level3Keycode, bool lockTurns) {
  shift_ = level3_ = false;
  if (poolLevels < 2) return SparePool::kAnyLevel;
  // Shift held by the user turns every key to a level with Shift, and the
  // third-level key to one with it: only those slots type what they hold.
  // (Shift held by the text is stepped around.)
  if (!Read(poolLevels, textShift, level3Mask)) return SparePool::kAnyLevel;
  unsigned levels = TypableLevels(poolLevels, shift_, level3_, lockTurns);
  // Without a third-level key (a layout that has none), its levels are out.
  if (poolLevels > 2 && level3Keycode == 0) levels &= 0b11;
  return levels;
}

bool UserModifiers::Read(unsigned poolLevels, bool textShift, unsigned level3Mask) {
  // Read from the server once; then the state events say every change (one
  // not seen yet comes ahead of the batch grab's reply, and the batch is
  // planned again).
  if (!modifiers_.Known()) {
    XkbStateRec state;
    const unsigned long serial = NextRequest(display_);
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
    modifiers_.Read(serial, state.base_mods);
  }
  UserLevelsOf(modifiers_.Latest(), textShift, level3Mask, poolLevels > 2, shift_, level3_);
  return true;
}

bool UserModifiers::Changed(unsigned poolLevels, bool textShift, unsigned level3Mask) const {
  bool shift = false;
  bool level3 = false;
  UserLevelsOf(modifiers_.Latest(), textShift, level3Mask, poolLevels > 2, shift, level3);
  return shift != shift_ || level3 != level3_;
}

}  // namespace korvane
