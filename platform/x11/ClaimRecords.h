// The claims on spare keycodes recorded on the root window, read and
// written as a whole.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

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

}  // namespace korvane::keyout
