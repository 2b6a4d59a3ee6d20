// The shift levels of a spare keycode that hold characters, and the
// modifier keys pressed to reach each of them.
//
// With a Shift key a spare keycode holds two characters: on the key alone
// and behind Shift. Where the keyboard also has a key that chooses the third
// level (ISO_Level3_Shift, bound to a modifier of its own) and its key map a
// four-level key type over Shift and that modifier, a keycode holds four:
// alone, behind Shift, behind the third-level key, behind both. Each
// key-map change then maps twice as many characters, and every client of
// the display (the window manager among them) is told of half as many
// changes.
//
// A character is always typed with exactly the modifiers of its level, so
// the level it is read on does not depend on the key type its row has when
// the receiver translates it (a row goes from one to two to four levels as
// it fills). Levels that the user's own Shift or third-level key rule out
// are not used while the user holds them.
//
// Caps Lock: a receiver (Xlib, xkbcommon, GTK) gives the capital of a
// letter read with Lock on unless the key's type takes Lock in. Where the
// key map has them, spare keycodes therefore get the alphabetic types (Lock
// turns the level as Shift does, and is taken in): with Lock on, a level is
// typed with Shift where it has none and without Shift where it has it, and
// every character arrives as mapped, small letters too. The key map's own
// types are used as they are: none is added or changed, which would make
// every client of the display take in a new set of key types.
#pragma once

#include <optional>
#include <vector>

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

struct ShiftLevels {
  unsigned levels = 1;         // 1, 2 or 4 characters on each keycode
  unsigned shiftKeycode = 0;   // the Shift key pressed for levels 1 and 3
  unsigned level3Keycode = 0;  // the third-level key pressed for levels 2 and 3
  unsigned level3Mask = 0;     // the real modifier that key sets
  int fourLevelType = -1;      // index of the four-level key type, -1: none
  // Index of the two-level type of rows of one or two levels, -1: the
  // standard ones (one level alone, two levels without Lock).
  int twoLevelType = -1;
  // The types of the rows take Lock in and turn the level with it.
  bool lockTurns = false;
};

// The levels the keyboard (its key map and modifier map, as the server has
// them now) gives spare keycodes. xkb holds the key types.
ShiftLevels FindShiftLevels(Display* display, XkbDescPtr xkb);

// The key type of the keyboard's map whose levels are 0 alone, 1 Shift,
// 2 level3Mask, 3 both (every other modifier ignored); -1 when it has none.
// types: each type's modifier mask, and its map entries (modifiers, level).
struct KeyTypeShape {
  unsigned mask = 0;
  unsigned numLevels = 0;
  std::vector<std::pair<unsigned, unsigned>> entries;  // active entries only
  bool preserves = false;
};
int FourLevelTypeIndex(const std::vector<KeyTypeShape>& types, unsigned shiftMask,
                       unsigned level3Mask);
// The type whose levels are 0 alone, 1 Shift or Lock (0 again with both),
// and with level3Mask (0: a two-level type) 2 and 3 the same behind that
// modifier; -1 when the map has none.
int AlphabeticTypeIndex(const std::vector<KeyTypeShape>& types, unsigned shiftMask,
                        unsigned lockMask, unsigned level3Mask);

// The levels (bit n: level n) of a pool of `levels` levels that a key can be
// typed on while the user holds Shift or the third-level key: those whose
// modifiers include what is held (lockTurns: Lock is on and turns the
// level, so a level with Shift is typed without it). ~0u when nothing rules
// any out.
unsigned TypableLevels(unsigned levels, bool userShift, bool userLevel3, bool lockTurns = false);

// The modifier keys pressed or released around a key typed on level.
// textShift: Shift keys held by the text itself (which step aside for a
// level without Shift).
struct LevelSteps {
  bool pressShift = false;
  bool releaseTextShifts = false;
  bool pressLevel3 = false;
  friend bool operator==(const LevelSteps&, const LevelSteps&) = default;
};
LevelSteps StepsForLevel(unsigned level, bool textShift, bool userShift, bool userLevel3,
                         bool lockTurns = false);

// The column of the core key map that shows a level of a one-group key
// (columns 2 and 3 are the second group's, which repeats the first).
unsigned CoreColumn(unsigned level);

}  // namespace korvane
