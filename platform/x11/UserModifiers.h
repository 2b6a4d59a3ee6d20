// The modifiers as the user holds them: Shift and the third-level key (Shift
// held by the text's own Shift key does not count), and any other modifier
// key held down. Read from the server the first time, then followed through
// the keyboard extension's state events, and what the batch being planned
// was planned with. A key on a spare keycode is typed on a level the user's
// modifiers leave it on, and on none whose Shift or third-level key would
// switch the keyboard's group with what is held (GroupSwitchKeys). Finished
// text waits while the user holds a modifier; keys stop before a press that
// would switch the group. It owns the keyboard's base modifiers as last
// known and the batch's, and the key map's group-switch keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/x11/GroupSwitchKeys.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/ModifierNotes.h"

typedef struct _XDisplay Display;

namespace korvane {

struct ShiftLevels;

class UserModifiers {
 public:
  void Open(Display* display) { display_ = display; }
  // A state event of the keyboard extension (its serial and base modifiers).
  void Note(unsigned long serial, unsigned baseMods) { modifiers_.Note(serial, baseMods); }
  // The key map changed other than by us: its group-switch keys are read
  // again when next needed.
  void ForgetKeyMap() { switches_.Forget(); }

  // How many events at the head of ahead (a run of finished text, or of
  // keys) may be typed with the modifiers held now: none of finished text
  // while the user holds a modifier (ownKeycodes: the keys the typing
  // program holds down itself, whose modifiers are its own), since a
  // receiver takes a key with Ctrl, Alt or Super as a shortcut and with
  // Shift or the third-level key as another character; keys up to the first
  // press that would switch the keyboard's group (keycodeOf: the key of a
  // keysym, 0 for a spare keycode). While nothing may be typed, *line is
  // the line for stderr, once for each wait (empty else).
  size_t Typable(const std::vector<KeyEvent>& ahead, const std::vector<unsigned>& ownKeycodes,
                 const std::function<unsigned(unsigned long)>& keycodeOf, unsigned level3Mask,
                 std::string* line);

  // Plans a batch: the levels of a pool of poolLevels it may type on with
  // the modifiers the user holds now (textShift: the text holds Shift
  // down; keys: the keyboard's Shift and third-level keys, whose presses
  // must not switch the group; lockTurns: Caps Lock is on and turns the
  // levels).
  unsigned PlanLevels(unsigned poolLevels, bool textShift, const ShiftLevels& keys,
                      bool lockTurns = false);
  // The modifiers differ from what the batch was planned with, as the
  // state events seen since the read have it (no request).
  bool Changed() const { return modifiers_.Latest() != planned_; }
  // What the batch was planned with.
  bool shift() const { return shift_; }
  bool level3() const { return level3_; }

 private:
  // Reads the modifiers from the server the first time; false when unreadable.
  bool Read();
  // The levels of the pool whose modifier keys would switch the group if
  // pressed with what is held now.
  unsigned SwitchingLevels(unsigned poolLevels, bool textShift, const ShiftLevels& keys,
                           bool lockTurns);

  Display* display_ = nullptr;
  ModifierNotes modifiers_;   // the keyboard's base modifiers, read and then from events
  GroupSwitchKeys switches_;  // the keys that switch the group, read when first needed
  unsigned planned_ = 0;      // the base modifiers the batch was planned with
  bool shift_ = false;        // Shift held by the user (not by the text) for this batch
  bool level3_ = false;       // the third-level key held by the user for this batch
  bool waitTold_ = false;     // the wait for the modifiers to come up was said
};

}  // namespace korvane
