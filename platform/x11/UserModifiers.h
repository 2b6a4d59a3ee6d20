// Shift and the third-level key as the user holds them (Shift held by the
// text's own Shift key does not count): read from the server the first
// time, then followed through the keyboard extension's state events, and
// what the batch being planned was planned with. A key on a spare keycode
// is typed on a level the user's modifiers leave it on. It owns the
// keyboard's base modifiers as last known and the batch's.
#pragma once

#include "platform/x11/ModifierNotes.h"

typedef struct _XDisplay Display;

namespace korvane {

class UserModifiers {
 public:
  void Open(Display* display) { display_ = display; }
  // A state event of the keyboard extension (its serial and base modifiers).
  void Note(unsigned long serial, unsigned baseMods) { modifiers_.Note(serial, baseMods); }

  // Plans a batch: the levels of a pool of poolLevels it may type on with
  // the modifiers the user holds now (textShift: the text holds Shift
  // down; level3Mask and level3Keycode: the keyboard's third-level key, 0
  // when it has none; lockTurns: Caps Lock is on and turns the levels).
  unsigned PlanLevels(unsigned poolLevels, bool textShift, unsigned level3Mask,
                      unsigned level3Keycode, bool lockTurns = false);
  // Either modifier differs from what the batch was planned with, as the
  // state events seen since the read have it (no request).
  bool Changed(unsigned poolLevels, bool textShift, unsigned level3Mask) const;
  // What the batch was planned with.
  bool shift() const { return shift_; }
  bool level3() const { return level3_; }

 private:
  // Reads the modifiers (from the server the first time); false when unreadable.
  bool Read(unsigned poolLevels, bool textShift, unsigned level3Mask);

  Display* display_ = nullptr;
  ModifierNotes modifiers_;  // the keyboard's base modifiers, read and then from events
  bool shift_ = false;       // Shift held by the user (not by the text) for this batch
  bool level3_ = false;      // the third-level key held by the user for this batch
};

}  // namespace korvane
