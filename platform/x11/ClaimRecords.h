// The claims on spare keycodes recorded on the root window, read and
// written as a whole.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <set>
#include <vector>

namespace korvane::keyout {

// One claim on a spare keycode: its owner (a window of the instance that
// mapped it), the keycode, and what it maps there (the keysym of each level)
// and what the key held before that change, when the claim records them (a
// program killed in the middle of a change has left the one or the other).
constexpr size_t kClaimLevels = 4;
struct Claim {
  unsigned long owner = 0;
  unsigned keycode = 0;
  bool recorded = false;
  unsigned long syms[kClaimLevels] = {};
  unsigned long before[kClaimLevels] = {};
};

// The claims on the root window. The property holds tuples (owner, keycode,
// the keysyms of the four levels, the four before) of type kClaimRowsType;
// as written before, sextuples (owner, keycode, keysym, Shift keysym, the
// two before) of type kClaimTwoLevelRowsType, or pairs (owner, keycode) of
// type CARDINAL.
constexpr const char* kClaimRowsType = "_KORVANE_SPARE_KEYCODE_LEVELS";
constexpr const char* kClaimTwoLevelRowsType = "_KORVANE_SPARE_KEYCODE_ROWS";
// The keysyms of a claim kept from the oldest form, which recorded none.
constexpr unsigned long kNotRecorded = 0xFFFFFFFFul;

std::vector<Claim> ReadClaims(Display* display, Atom property);
void WriteClaims(Display* display, Atom property, const std::vector<Claim>& claims);
std::vector<unsigned long> ClaimValues(const Claim& c);
// Whether a key holds what the claim says its owner mapped there: exactly
// the recorded keysyms; for a claim without a record, characters alone (the
// keysyms of Unicode characters, which a typist maps and a layout's keys
// hardly ever hold).
bool HoldsWhatWasMapped(XkbDescPtr xkb, const Claim& claim);
// The keycodes that the keyboard's own layout gives symbols (its key map as
// compiled from the server's keymap names, not loaded); empty when the
// server cannot tell.
std::set<unsigned> OwnKeys(Display* display);

// The claims of owner (0: of every owner whose window is gone) cleared, and
// the keycodes they name emptied where they still hold exactly what was
// mapped there (for a gone owner, only outside the keyboard's own keys).
void RestoreClaimsOf(Display* display, unsigned long owner);

// The claim records and the key-map changes that go with them are made by
// one typing program at a time, without holding the server: the program
// takes a token, a property of the root window that one request reads and
// deletes (only one program can get it), and puts it back when done. A
// program that finds the token taken tries again until kClaimsLockWait has
// passed, and then goes on without it: the holder may have died with it,
// or be stopped, and a stopped program holds up the others no longer.
constexpr std::chrono::milliseconds kClaimsLockWait{500};
constexpr const char* kClaimsLockProperty = "_KORVANE_SPARE_KEYCODES_LOCK";
class ClaimsLock {
 public:
  explicit ClaimsLock(Display* display);
  ~ClaimsLock() { Release(); }
  ClaimsLock(const ClaimsLock&) = delete;
  ClaimsLock& operator=(const ClaimsLock&) = delete;
  // Puts the token back (once).
  void Release();
  // Whether the token was taken (false: the wait ran out).
  bool taken() const { return taken_; }

 private:
  Display* display_;
  unsigned long atom_ = 0;
  bool taken_ = false;
  bool released_ = false;
};

}  // namespace korvane::keyout
