// The plan of one batch of queued key events, made before anything is sent:
// the run of events typed together, the characters without a key of their
// own that come next (mapped on the spare keycodes in one key-map change),
// and, once they are mapped, the presses and releases that type the run.
// Pure, no X.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/x11/KeyEvents.h"

namespace korvane {

// How many events at the head of ahead are typed as one batch: those of the
// same kind as the first (finished text, or keys) meant for the same window.
size_t BatchRun(const std::vector<KeyEvent>& ahead);

// A virtual key of the US layout's printable keys (the letters, digits and
// punctuation) is pressed on the keyboard's key of its symbol only where
// that key gives the same with Shift and without in every group (sameKey
// says so of a keysym): there the receiver takes the modifiers held as a
// keyboard's key. Else the press becomes the character its US key gives
// with the Shift held (the text's own, or the user's) and with Caps Lock,
// typed as characters are, whatever group is locked; its release follows
// it. pressed: virtual key -> what its press became, for the presses
// typed before ahead whose release is still to come.
struct KeyModifiers {
  bool userShift = false;
  bool capsLock = false;
};
void ResolveVirtualKeys(std::vector<KeyEvent>& ahead,
                        const std::function<bool(unsigned long)>& sameKey,
                        const std::map<uint16_t, unsigned long>& pressed, KeyModifiers held);

// The levels of the spare keycodes (bit n: level n, out of levels) that
// keysym may go on: only characters go behind Shift, since a function or
// keypad key with Shift is another key to the receiver.
unsigned LevelsFor(unsigned long keysym, unsigned levels);

// The distinct keysyms pressed in ahead that have no key of their own
// (hasKey false), in typing order, at most limit, each with the levels it
// may go on.
struct KeysymsToMap {
  std::vector<unsigned long> keysyms;
  std::vector<unsigned> levels;
};
KeysymsToMap PlanKeysymsToMap(const std::vector<KeyEvent>& ahead, size_t limit,
                              const std::function<bool(unsigned long)>& hasKey, unsigned levels);

// Whether the key-map change planned now (it maps new keysyms, out of
// the batch's slots) waits. Every change makes each client of the keyboard
// read the key map again, so while the head of ahead can still be typed as
// the keys are mapped (mapped says whether a keysym is), a change waits
// until it maps at least half the batch: the text typed meanwhile frees
// more slots, and a text takes fewer, fuller changes. A change the head's
// first press needs does not wait.
bool ChangeWaits(const std::vector<KeyEvent>& ahead,
                 const std::function<bool(unsigned long)>& mapped, size_t maps, size_t batch);

// Where a keysym is typed: a key of its own, or a level of a spare keycode;
// keycode 0 when it has neither.
struct KeyPlace {
  unsigned keycode = 0;
  bool spare = false;
  unsigned level = 0;
};

// One key event to send.
struct KeyStep {
  unsigned keycode = 0;
  bool down = true;
  // A spare keycode: pressed on level with exactly that level's modifiers
  // (shifts: the Shift keys the text holds down, which step aside for it),
  // and its use noted for the round.
  bool spare = false;
  unsigned level = 0;
  std::vector<unsigned> shifts;
  friend bool operator==(const KeyStep&, const KeyStep&) = default;
};

// The keys down now, by keysym: the keycode pressed, and for a spare
// keycode the level it was pressed on. Updated by the plan as its steps
// press and release them.
struct HeldKeys {
  std::map<unsigned long, unsigned>& keycodes;
  std::map<unsigned long, unsigned>& levels;
};

// A place between two steps where no key is down: the batch may end
// there, with events of ahead done.
struct KeyStepsBreak {
  size_t step = 0;    // the steps before it
  size_t events = 0;  // the events of ahead those steps type
  friend bool operator==(const KeyStepsBreak&, const KeyStepsBreak&) = default;
};

struct KeySteps {
  std::vector<KeyStep> steps;
  size_t done = 0;                     // events of ahead done: typed, or with no key at all
  std::vector<KeyStepsBreak> breaks;   // after each release that leaves no key down
  std::vector<size_t> eventOf;         // for each step, the event of ahead it types
  bool blocked = false;                // stopped at a press whose keysym waits for a spare keycode
  std::vector<unsigned long> keyless;  // keysyms pressed that no key can type (no spare keycodes)
};

// The steps that type ahead, in order. find says where a keysym is typed;
// isSpare whether a keycode is one of the spare keycodes; without spare
// keycodes (poolEmpty) a keysym with no key is left out, else the plan
// stops at it. A press of a keysym already down releases it first; a
// release of a spare keysym never pressed sends nothing.
// A change of the input focus seen by a window: it left the window (or a
// keyboard grab took the keys), or came back; serial is the last request of
// ours the X server had handled when it happened.
struct FocusChange {
  unsigned long serial = 0;
  bool left = false;
};

// Which steps' keys met the focus away from their window: step i's key
// request has serials[i] (0 for a step not sent); a key meets the focus as
// the last change before its request left it (none: on the window).
std::vector<bool> StepsAway(const std::vector<unsigned long>& serials,
                            const std::vector<FocusChange>& changes);

KeySteps PlanKeySteps(const std::vector<KeyEvent>& ahead,
                      const std::function<KeyPlace(unsigned long)>& find,
                      const std::function<bool(unsigned)>& isSpare, bool poolEmpty, HeldKeys held);

}  // namespace korvane
