/*
 * Holds a copy of the server's core key map and answers which key types a keysym, which keycodes
 * are empty and which keys change with the locked group. Load fills the flat keysym table through
 * Assign, then marks group-dependent levels through NoteGroups. Find searches an index built on
 * first use from both table and marks, so whatever changes either one clears the index.
 */
#include "platform/x11/CoreKeymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <utility>

namespace korvane {

void CoreKeymap::Load(Display* display) {
  int first = 8, last = 255, per = 0;
  XDisplayKeycodes(display, &first, &last);
  const int count = last - first + 1;
  KeySym* data = XGetKeyboardMapping(display, static_cast<KeyCode>(first), count, &per);
  std::vector<unsigned long> keysyms;
  if (data != nullptr) {
    // One row of per keysyms for each keycode, in order: keycodes 8 to 255 with 4 keysyms each
    // give 992 entries.
    keysyms.assign(data, data + static_cast<size_t>(count) * static_cast<size_t>(per));
    XFree(data);
  } else {
    // A width of 0 keeps the readers off the empty table: Sym gives NoSymbol, EmptyKeycodes gives
    // none and Find gives 0.
    per = 0;
  }
  // Must precede NoteGroups, which works within the keycode range set here, and whose marks Assign
  // would clear.
  Assign(first, last, per, std::move(keysyms));
  if (XkbDescPtr xkb = XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd)) {
    NoteGroups(xkb);
    XkbFreeKeyboard(xkb, 0, True);
  }
}

void CoreKeymap::SetGroupDependent(unsigned keycode, unsigned levels) {
  if (static_cast<int>(keycode) < minKeycode || static_cast<int>(keycode) > maxKeycode) return;
  // The marks are allocated with the first dependent key; an empty vector means that no key
  // depends on the group.
  if (groupDependent_.empty())
    groupDependent_.assign(static_cast<size_t>(maxKeycode - minKeycode + 1), 0);
  groupDependent_[keycode - static_cast<unsigned>(minKeycode)] = static_cast<uint8_t>(levels & 3u);
  byKeysym_.clear();
  indexed_ = false;
}

void CoreKeymap::NoteGroups(XkbDescPtr xkb) {
  groupDependent_.clear();
  byKeysym_.clear();
  indexed_ = false;
  if (xkb == nullptr || xkb->map == nullptr) return;
  // The two descriptions may cover different ranges; only keycodes in both are compared.
  const int lo = std::max(minKeycode, static_cast<int>(xkb->min_key_code));
  const int hi = std::min(maxKeycode, static_cast<int>(xkb->max_key_code));
  for (int k = lo; k <= hi; ++k) {
    const auto kc = static_cast<KeyCode>(k);
    const int groups = XkbKeyNumGroups(xkb, kc);
    unsigned levels = 0;
    for (int level = 0; level < 2; ++level) {
      // A level past a group's width gives no keysym in that group.
      auto sym = [&](int group) {
        return level < XkbKeyGroupWidth(xkb, kc, group) ? XkbKeySymEntry(xkb, kc, level, group)
                                                        : NoSymbol;
      };
      // Each further group is compared with the first. A key giving a and A in one group and
      // Cyrillic letters in another gets levels 3; one differing only behind Shift gets 2. A key
      // with one group is never marked.
      for (int group = 1; group < groups; ++group) {
        if (sym(group) != sym(0)) levels |= 1u << level;
      }
    }
    if (levels != 0) SetGroupDependent(static_cast<unsigned>(k), levels);
  }
}

void CoreKeymap::Assign(int first, int last, int per, std::vector<unsigned long> keysyms) {
  minKeycode = first;
  maxKeycode = last;
  perKeycode = per;
  syms = std::move(keysyms);
  byKeysym_.clear();
  indexed_ = false;
  groupDependent_.clear();
}

bool CoreKeymap::SameInEveryGroup(unsigned keycode) const {
  if (static_cast<int>(keycode) < minKeycode || static_cast<int>(keycode) > maxKeycode)
    return false;
  // No marks at all, as when the XKB map could not be read, counts as the same in every group.
  return groupDependent_.empty() ||
         groupDependent_[keycode - static_cast<unsigned>(minKeycode)] == 0;
}

unsigned long CoreKeymap::Sym(unsigned keycode, int level) const {
  if (static_cast<int>(keycode) < minKeycode || static_cast<int>(keycode) > maxKeycode ||
      level >= perKeycode)
    return NoSymbol;
  // With minKeycode 8 and 4 keysyms per key, level 1 of keycode 10 is entry (10 - 8) * 4 + 1 = 9.
  return syms[static_cast<size_t>((static_cast<int>(keycode) - minKeycode) * perKeycode + level)];
}

std::vector<unsigned> CoreKeymap::EmptyKeycodes() const {
  std::vector<unsigned> out;
  if (perKeycode == 0) return out;
  for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
    bool empty = true;
    for (int l = 0; l < perKeycode; ++l) {
      // One keysym on any level, even past the two that Find searches, means the key is not empty.
      if (syms[static_cast<size_t>((kc - minKeycode) * perKeycode + l)] != NoSymbol) empty = false;
    }
    if (empty) out.push_back(static_cast<unsigned>(kc));
  }
  return out;
}

unsigned CoreKeymap::Find(unsigned long keysym, const std::vector<unsigned>& skip,
                          bool* shift) const {
  // Level 0 first, then (when asked) level 1, over the whole keymap, so a
  // symbol that has a key of its own is preferred to one behind Shift.
  const int levels = shift != nullptr ? 2 : 1;
  if (!indexed_) {
    for (int level = 0; level < 2 && level < perKeycode; ++level) {
      for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
        const unsigned long sym = syms[static_cast<size_t>((kc - minKeycode) * perKeycode + level)];
        const bool dependent =
            !groupDependent_.empty() &&
            (groupDependent_[static_cast<size_t>(kc - minKeycode)] >> level & 1u) != 0;
        // A level that varies with the group is left out, because pressing it would give another
        // keysym while another group is locked.
        if (sym != NoSymbol && !dependent)
          byKeysym_.emplace_back(sym, level, static_cast<unsigned>(kc));
      }
    }
    // Sorted by keysym, then level, then keycode, so the first hit is the lowest keycode on the
    // lowest level.
    std::sort(byKeysym_.begin(), byKeysym_.end());
    indexed_ = true;
  }
  auto it = std::lower_bound(byKeysym_.begin(), byKeysym_.end(), std::make_tuple(keysym, 0, 0u));
  for (; it != byKeysym_.end() && std::get<0>(*it) == keysym; ++it) {
    const auto [sym, level, kc] = *it;
    // Levels only rise from here for this keysym, so nothing further can fit a caller that did not
    // ask for Shift.
    if (level >= levels) break;
    if (std::find(skip.begin(), skip.end(), kc) != skip.end()) continue;
    if (shift != nullptr) *shift = level == 1;
    return kc;
  }
  // No key found, or each one skipped; shift is left unwritten.
  return 0;
}

}  // namespace korvane
