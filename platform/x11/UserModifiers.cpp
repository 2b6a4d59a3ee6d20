#include "platform/x11/UserModifiers.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>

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

size_t UserModifiers::Typable(const std::vector<KeyEvent>& ahead,
                              const std::vector<unsigned>& ownKeycodes,
                              const std::function<unsigned(unsigned long)>& keycodeOf,
                              unsigned level3Mask, std::string* line) {
  line->clear();
  if (ahead.empty() || !Read()) return ahead.size();
  const unsigned base = modifiers_.Latest();
  planned_ = base;
  // With no modifier held, nothing waits: a press that switches the group
  // with the typing program's own keys alone is typed (waiting would not
  // undo them).
  if (base == 0) {
    waitTold_ = false;
    return ahead.size();
  }
  const bool text = ahead.front().text;
  if (!switches_.Known()) switches_.Read(display_);
  unsigned own = 0;
  for (unsigned kc : ownKeycodes) own |= switches_.ModsOf(kc);
  const unsigned user = base & ~own;
  size_t typable = ahead.size();
  unsigned held = 0;
  if (text) {
    // Lock and Num Lock are locks: their modifiers are held only while the
    // user presses the lock key, and change no level of a key of ours.
    held = user & ~switches_.LockMods();
    if (held != 0) typable = 0;
  } else {
    typable = switches_.UntilSwitch(ahead, user, own, keycodeOf);
    held = user;
  }
  if (typable > 0) {
    waitTold_ = false;
    return typable;
  }
  if (!waitTold_) {
    waitTold_ = true;
    const std::string names = ModifierNames(held, level3Mask);
    const bool one = held != 0 && (held & (held - 1)) == 0;
    *line = text ? "korvane: " + names + (one ? " is" : " are") +
                       " held down: the picked text waits until " + (one ? "it is" : "they are") +
                       " released (typed with " + (one ? "it" : "them") +
                       ", its keys would not arrive as picked)\n"
                 : "korvane: " + names + (one ? " is" : " are") +
                       " held down: the keys wait until " + (one ? "it is" : "they are") +
                       " released (with " + (one ? "it" : "them") +
                       ", the next key would switch the keyboard layout)\n";
  }
  return 0;
}

unsigned UserModifiers::PlanLevels(unsigned poolLevels, bool textShift, const ShiftLevels& keys,
                                   bool lockTurns) {
  shift_ = level3_ = false;
  if (poolLevels < 2) return SparePool::kAnyLevel;
  // Shift held by the user turns every key to a level with Shift, and the
  // third-level key to one with it: only those slots type what they hold.
  // (Shift held by the text is stepped around.)
  if (!Read()) return SparePool::kAnyLevel;
  planned_ = modifiers_.Latest();
  UserLevelsOf(planned_, textShift, keys.level3Mask, poolLevels > 2, shift_, level3_);
  unsigned levels = TypableLevels(poolLevels, shift_, level3_);
  // Without a third-level key (a layout that has none), its levels are out.
  if (poolLevels > 2 && keys.level3Keycode == 0) levels &= 0b11;
  return levels & ~SwitchingLevels(poolLevels, textShift, keys, lockTurns);
}

unsigned UserModifiers::SwitchingLevels(unsigned poolLevels, bool textShift,
                                        const ShiftLevels& keys, bool lockTurns) {
  // With nothing held, the Shift and third-level keys choose their first
  // level, which sets their modifier.
  if (planned_ == 0) return 0;
  if (!switches_.Known()) switches_.Read(display_);
  unsigned out = 0;
  for (unsigned level = 0; level < poolLevels && level < 32; ++level) {
    const LevelSteps steps = StepsForLevel(level, textShift, shift_, level3_, lockTurns);
    unsigned mods = planned_;
    bool switches = false;
    if (steps.pressLevel3) {
      switches = switches_.Switches(keys.level3Keycode, mods);
      mods |= keys.level3Mask;
    }
    if (steps.pressShift) switches = switches || switches_.Switches(keys.shiftKeycode, mods);
    // The text's Shift, released for the key, is pressed again after it.
    if (steps.releaseTextShifts)
      switches = switches || switches_.Switches(keys.shiftKeycode, mods & ~ShiftMask);
    if (switches) out |= 1u << level;
  }
  return out;
}

bool UserModifiers::Read() {
  // Read from the server once; then the state events say every change (one
  // not seen yet comes ahead of the batch grab's reply, and the batch is
  // planned again).
  if (!modifiers_.Known()) {
    XkbStateRec state;
    const unsigned long serial = NextRequest(display_);
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
    modifiers_.Read(serial, state.base_mods);
  }
  return true;
}

}  // namespace korvane
