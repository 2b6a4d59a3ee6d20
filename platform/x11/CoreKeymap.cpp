#include "platform/x11/CoreKeymap.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace korvane {

void CoreKeymap::Load(Display* display) {
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  int count = maxKeycode - minKeycode + 1;
  KeySym* data = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), count, &perKeycode);
  syms.clear();
  if (data != nullptr) {
    syms.assign(data, data + static_cast<size_t>(count) * static_cast<size_t>(perKeycode));
    XFree(data);
  } else {
    perKeycode = 0;
  }
}

unsigned long CoreKeymap::Sym(unsigned keycode, int level) const {
  if (static_cast<int>(keycode) < minKeycode || static_cast<int>(keycode) > maxKeycode ||
      level >= perKeycode)
    return NoSymbol;
  return syms[static_cast<size_t>((static_cast<int>(keycode) - minKeycode) * perKeycode + level)];
}

std::vector<unsigned> CoreKeymap::EmptyKeycodes() const {
  std::vector<unsigned> out;
  if (perKeycode == 0) return out;
  for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
    bool empty = true;
    for (int l = 0; l < perKeycode; ++l) {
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
  for (int level = 0; level < levels && level < perKeycode; ++level) {
    for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
      if (syms[static_cast<size_t>((kc - minKeycode) * perKeycode + level)] != keysym) continue;
      if (std::find(skip.begin(), skip.end(), static_cast<unsigned>(kc)) != skip.end()) continue;
      if (shift != nullptr) *shift = level == 1;
      return static_cast<unsigned>(kc);
    }
  }
  return 0;
}

}  // namespace korvane
