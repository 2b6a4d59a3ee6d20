// The keys whose press switches the keyboard's group (a layout switch such
// as Alt+Shift, Ctrl+Shift, both Shift keys or Caps Lock, as a `grp:`
// option sets it), read from the actions the keyboard extension's map gives
// each level of each key, and the real modifiers each key sets. A key
// chooses its level by its key type from the modifiers in effect when it is
// pressed: with grp:alt_shift_toggle the Shift key's level under Alt locks
// the next group, so a Shift pressed while the user holds Alt switches the
// layout. The typing program presses no key on such a level.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/KeyEvents.h"

typedef struct _XDisplay Display;

namespace korvane {

// One group of a key whose levels include a group switch.
struct GroupSwitchKey {
  unsigned keycode = 0;
  unsigned typeMask = 0;                               // the modifiers its key type looks at
  std::vector<std::pair<unsigned, unsigned>> entries;  // modifiers -> level (active entries)
  unsigned switchLevels = 0;                           // bit n: level n changes the group
};

class GroupSwitchKeys {
 public:
  // Reads the key map's actions, key types and modifier map (one request
  // and its answer); false when the server gave none (then nothing switches).
  bool Read(Display* display);
  // The key map changed: read again when next needed.
  void Forget() { known_ = false; }
  bool Known() const { return known_; }

  // Takes the keys as given (a key map already read).
  void Assign(std::vector<GroupSwitchKey> keys, std::vector<unsigned> modmap,
              unsigned lockMods = 0) {
    keys_ = std::move(keys);
    modmap_ = std::move(modmap);
    lockMods_ = lockMods;
    known_ = true;
  }
  // Pressing keycode while mods are in effect changes the group (in any of
  // its groups: the group locked may change under the typing program).
  bool Switches(unsigned keycode, unsigned mods) const;
  // The real modifiers keycode sets (its row of the modifier map).
  unsigned ModsOf(unsigned keycode) const;

  // The modifiers of the lock keys (Caps Lock, Num Lock).
  unsigned LockMods() const { return lockMods_; }

  // How many events of ahead come before the first press that would change
  // the group with the user's modifiers: user and own (those of the keys
  // the typing program holds) are in effect before the first, and each key
  // pressed or released on the way adds or takes its own. A press that
  // switches with the typing program's own keys alone is not stopped at
  // (waiting would not undo them). keycodeOf: the key an event is typed on
  // (0: a spare keycode, which never switches).
  size_t UntilSwitch(const std::vector<KeyEvent>& ahead, unsigned user, unsigned own,
                     const std::function<unsigned(unsigned long)>& keycodeOf) const;

 private:
  bool known_ = false;
  std::vector<GroupSwitchKey> keys_;
  std::vector<unsigned> modmap_;  // by keycode
  unsigned lockMods_ = 0;
};

// The modifiers of mask by the names users know them by ("Alt and Ctrl");
// level3Mask: the one the third-level key sets.
std::string ModifierNames(unsigned mask, unsigned level3Mask);

}  // namespace korvane
