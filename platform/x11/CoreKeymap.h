// The core keymap of a connection, as the translation of keysyms to
// keycodes needs it: the keysyms of every keycode, level by level.
#pragma once

#include <tuple>
#include <vector>

typedef struct _XDisplay Display;

namespace korvane {

struct CoreKeymap {
  int minKeycode = 8;
  int maxKeycode = 255;
  int perKeycode = 0;
  std::vector<unsigned long> syms;
  // Reads the keymap from the server.
  void Load(Display* display);
  // Takes the keysyms of keycodes first to last, perKeycode of each.
  void Assign(int first, int last, int perKeycode, std::vector<unsigned long> keysyms);
  unsigned long Sym(unsigned keycode, int level) const;
  std::vector<unsigned> EmptyKeycodes() const;
  // Keycode and Shift level of keysym on a key outside skip, 0 when none.
  unsigned Find(unsigned long keysym, const std::vector<unsigned>& skip, bool* shift) const;

 private:
  // The keysyms of levels 0 and 1 with their keycodes, in the order Find
  // prefers them (by keysym, then level, then keycode): a text's characters
  // are looked up many times each, and most have no key. Made at the first
  // Find after the keysyms were taken (a map read only to be compared with
  // another needs none); a keymap is used by one thread at a time.
  mutable std::vector<std::tuple<unsigned long, int, unsigned>> byKeysym_;
  mutable bool indexed_ = false;
};

}  // namespace korvane
