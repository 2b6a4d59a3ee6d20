/*
 * Reads and writes the root-window property that lists claims on spare keycodes, and tells from
 * the live key map whether a claimed key still holds what its claim names. Reading takes three
 * layouts, told apart by the property's type, while writing produces the four-level layout alone,
 * so that older claims are converted when the list is written back. OwnKeys works apart from the
 * property and asks the server for the layout behind the keymap names.
 */
#include "platform/x11/ClaimRecords.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "platform/x11/KeyOutputRequests.h"

namespace korvane::keyout {

std::vector<Claim> ReadClaims(Display* display, Atom property) {
  std::vector<Claim> claims;
  Atom actual = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  // Any type is accepted here because the type tells the layouts apart below. A property that does
  // not exist gives Success with null data, thus an empty list.
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 16384, False,
                         AnyPropertyType, &actual, &format, &n, &after, &data) != Success ||
      data == nullptr)
    return claims;
  if (format == 32) {
    // Xlib hands over format 32 items as longs, which take 8 bytes each on 64-bit Linux, so a cast
    // to a 32-bit type would misread them.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const bool four = actual == XInternAtom(display, kClaimRowsType, False);
    if (four || actual == XInternAtom(display, kClaimTwoLevelRowsType, False)) {
      const size_t levels = four ? kClaimLevels : 2, width = 2 + 2 * levels;
      // A row is 10 values wide with four levels and 6 with two; an incomplete row at the end is
      // ignored.
      for (unsigned long i = 0; i + width <= n; i += width) {
        // The first keysym alone tells whether the row is recorded; if not, syms and before stay
        // zero. A two-level row leaves levels 2 and 3 zero.
        Claim c{values[i], static_cast<unsigned>(values[i + 1]), values[i + 2] != kNotRecorded};
        for (size_t l = 0; l < levels && c.recorded; ++l) {
          c.syms[l] = values[i + 2 + l];
          c.before[l] = values[i + 2 + levels + l];
        }
        claims.push_back(c);
      }
    } else if (actual == XA_CARDINAL) {
      for (unsigned long i = 0; i + 1 < n; i += 2)
        claims.push_back({values[i], static_cast<unsigned>(values[i + 1]), false});
    }
  }
  XFree(data);
  return claims;
}

void WriteClaims(Display* display, Atom property, const std::vector<Claim>& claims) {
  Window root = DefaultRootWindow(display);
  if (claims.empty()) {
    XDeleteProperty(display, root, property);
    return;
  }
  std::vector<unsigned long> values;
  for (const Claim& c : claims) {
    values.insert(values.end(), {c.owner, c.keycode});
    // An unrecorded claim is marked in each keysym place, so that ReadClaims finds it unrecorded
    // again instead of taking its zeros for a record.
    for (unsigned long sym : c.syms) values.push_back(c.recorded ? sym : kNotRecorded);
    values.insert(values.end(), std::begin(c.before), std::end(c.before));
  }
  XChangeProperty(display, root, property, XInternAtom(display, kClaimRowsType, False), 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

// What a claim of ours records (for comparing claims): keycode, keysyms, before.
std::vector<unsigned long> ClaimValues(const Claim& c) {
  // The owner is left out, so claims of different owners on the same keycode and keysyms compare
  // equal.
  std::vector<unsigned long> v{c.keycode};
  v.insert(v.end(), std::begin(c.syms), std::end(c.syms));
  v.insert(v.end(), std::begin(c.before), std::end(c.before));
  return v;
}

bool HoldsWhatWasMapped(XkbDescPtr xkb, const Claim& claim) {
  const std::optional<std::vector<unsigned long>> row = KeyRow(xkb, claim.keycode);
  if (!row || row->empty()) return false;
  if (!claim.recorded) {
    if (row->size() > 2) return false;
    // Unicode keysyms are 0x1000000 plus the code point: U+0416 gives 0x1000416 and passes, while
    // the Latin letter a, 0x61, does not.
    for (unsigned long sym : *row) {
      if (sym != NoSymbol && (sym < 0x1000100 || sym > 0x110FFFF)) return false;
    }
    return true;
  }
  for (const unsigned long* syms : {claim.syms, claim.before}) {
    // Trailing empty levels are cut before comparing: {0x61, 0x41, 0, 0} becomes {0x61, 0x41}. A
    // side with no keysyms becomes empty and cannot match, since the row is known to hold
    // something.
    std::vector<unsigned long> mapped(syms, syms + kClaimLevels);
    while (!mapped.empty() && mapped.back() == 0) mapped.pop_back();
    if (*row == mapped) return true;
  }
  return false;
}

// The keycodes that the keyboard's own layout gives symbols (its key map as
// compiled from the server's keymap names, not loaded); empty when the
// server cannot tell.
std::set<unsigned> OwnKeys(Display* display) {
  std::set<unsigned> own;
  // Asking for no map parts gives a bare description, enough to receive the component names.
  XkbDescPtr current = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (current == nullptr) return own;
  if (XkbGetNames(display, XkbComponentNamesMask, current) == Success &&
      current->names != nullptr) {
    const Atom parts[] = {current->names->keycodes, current->names->symbols, current->names->types,
                          current->names->compat};
    char* text[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
      text[i] = parts[i] != None ? XGetAtomName(display, parts[i]) : nullptr;
    // Keycodes and symbols are required to compile the layout; types and compat may be null.
    if (text[0] != nullptr && text[1] != nullptr) {
      XkbComponentNamesRec names{};
      names.keycodes = text[0];
      names.symbols = text[1];
      names.types = text[2];
      names.compat = text[3];
      // The last argument, False, has the server compile and return the keymap without putting it
      // in use, so the live mapping is not disturbed.
      XkbDescPtr layout =
          XkbGetKeyboardByName(display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                               XkbGBN_ClientSymbolsMask | XkbGBN_KeyNamesMask, False);
      if (layout != nullptr && layout->map != nullptr) {
        for (int kc = layout->min_key_code; kc <= layout->max_key_code; ++kc) {
          if (XkbKeyNumSyms(layout, kc) > 0) own.insert(static_cast<unsigned>(kc));
        }
      }
      if (layout != nullptr) XkbFreeKeyboard(layout, 0, True);
    }
    // The names record only borrowed these strings, so they are freed after the request that used
    // them.
    for (char* t : text) {
      if (t != nullptr) XFree(t);
    }
  }
  XkbFreeKeyboard(current, 0, True);
  return own;
}

}  // namespace korvane::keyout
