#include "platform/x11/CoreKeymap.h"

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
    keysyms.assign(data, data + static_cast<size_t>(count) * static_cast<size_t>(per));
    XFree(data);
  } else {
    per = 0;
  }
  Assign(first, last, per, std::move(keysyms));
}

void CoreKeymap::Assign(int first, int last, int per, std::vector<unsigned long> keysyms) {
  minKeycode = first;
  maxKeycode = last;
  perKeycode = per;
  syms = std::move(keysyms);
  byKeysym_.clear();
  indexed_ = false;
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
  if (!indexed_) {
    for (int level = 0; level < 2 && level < perKeycode; ++level) {
      for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
        const unsigned long sym = syms[static_cast<size_t>((kc - minKeycode) * perKeycode + level)];
        if (sym != NoSymbol) byKeysym_.emplace_back(sym, level, static_cast<unsigned>(kc));
      }
    }
    std::sort(byKeysym_.begin(), byKeysym_.end());
    indexed_ = true;
  }
  auto it = std::lower_bound(byKeysym_.begin(), byKeysym_.end(), std::make_tuple(keysym, 0, 0u));
  for (; it != byKeysym_.end() && std::get<0>(*it) == keysym; ++it) {
    const auto [sym, level, kc] = *it;
    if (level >= levels) break;
    if (std::find(skip.begin(), skip.end(), kc) != skip.end()) continue;
    if (shift != nullptr) *shift = level == 1;
    return kc;
  }
  return 0;
}

}  // namespace korvane
