// The core keymap of a connection, as the translation of keysyms to
// keycodes needs it: the keysyms of every keycode, level by level, and the
// levels on which a key gives another keysym in another group of the
// keyboard (a second layout, `setxkbmap -layout us,ru`).
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

struct CoreKeymap {
  int minKeycode = 8;
  int maxKeycode = 255;
  int perKeycode = 0;
  std::vector<unsigned long> syms;
  // Reads the keymap from the server (its groups too, where the server has
  // the keyboard extension).
  void Load(Display* display);
  // Takes the keysyms of keycodes first to last, perKeycode of each (every
  // key the same in every group).
  void Assign(int first, int last, int perKeycode, std::vector<unsigned long> keysyms);
  // The levels of keycode (bit n: level n, of levels 0 and 1) whose keysym
  // differs from one group of the key to another: a key event carries the
  // keyboard's group of the moment (the one the user locked), and the
  // receiver translates it in that group, so such a level types a keysym
  // only while that group is the first. Find passes over them.
  void SetGroupDependent(unsigned keycode, unsigned levels);
  // The same for every key, as the keyboard extension's map xkb has its
  // groups (nullptr: none differs).
  void NoteGroups(XkbDescPtr xkb);
  // Both levels of keycode give the same keysym in every group: the key
  // types the same with Shift or without whatever group is locked.
  bool SameInEveryGroup(unsigned keycode) const;
  unsigned long Sym(unsigned keycode, int level) const;
  std::vector<unsigned> EmptyKeycodes() const;
  // Keycode and Shift level of keysym on a key outside skip, 0 when none;
  // only on a level that gives keysym in every group.
  unsigned Find(unsigned long keysym, const std::vector<unsigned>& skip, bool* shift) const;

 private:
  // The keysyms of levels 0 and 1 with their keycodes, in the order Find
  // prefers them (by keysym, then level, then keycode): a text's characters
  // are looked up many times each, and most have no key. Made at the first
  // Find after the keysyms were taken (a map read only to be compared with
  // another needs none); a keymap is used by one thread at a time.
  mutable std::vector<std::tuple<unsigned long, int, unsigned>> byKeysym_;
  mutable bool indexed_ = false;
  // By keycode from minKeycode: the levels that differ between groups
  // (empty: none does).
  std::vector<uint8_t> groupDependent_;
};

}  // namespace korvane
