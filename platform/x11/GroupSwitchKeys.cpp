/*
 * Copies from the keyboard extension's map what is needed to foresee whether a key press would
 * switch the layout, then answers from that copy without asking the server. Read or Assign has to
 * fill the tables first; Switches picks a key's level from the modifiers and tests it against the
 * recorded switching levels. UntilSwitch runs that test over a list of events while simulating
 * which modifiers they press and release. ModifierNames stands apart and words a mask for the
 * user.
 */
#include "platform/x11/GroupSwitchKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <map>

namespace korvane {

namespace {

bool ChangesGroup(const XkbAction* action) {
  if (action == nullptr) return false;
  return action->type == XkbSA_SetGroup || action->type == XkbSA_LatchGroup ||
         action->type == XkbSA_LockGroup;
}

// The level a key of the type chooses with mods in effect.
unsigned LevelOf(const GroupSwitchKey& key, unsigned mods) {
  for (const auto& [entryMods, level] : key.entries) {
    if (entryMods == (mods & key.typeMask)) return level;
  }
  return 0;
}

}  // namespace

bool GroupSwitchKeys::Read(Display* display) {
  keys_.clear();
  modmap_.clear();
  lockMods_ = LockMask;
  // Set before the request, so a failed read also counts as known, with empty tables, until Forget
  // is called.
  known_ = true;
  XkbDescPtr xkb =
      XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask | XkbModifierMapMask,
                XkbUseCoreKbd);
  if (xkb == nullptr) return false;
  if (xkb->map != nullptr && xkb->server != nullptr) {
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
      const auto k = static_cast<KeyCode>(kc);
      if (!XkbKeyHasActions(xkb, k)) continue;
      // Each group is recorded on its own because it can have a different key type, so one keycode
      // may appear in keys_ several times.
      for (int group = 0; group < XkbKeyNumGroups(xkb, k); ++group) {
        GroupSwitchKey key;
        key.keycode = static_cast<unsigned>(kc);
        const int width = XkbKeyGroupWidth(xkb, k, group);
        for (int level = 0; level < width && level < 32; ++level) {
          if (ChangesGroup(XkbKeyActionEntry(xkb, k, level, group))) key.switchLevels |= 1u << level;
        }
        if (key.switchLevels == 0) continue;
        const XkbKeyTypeRec& type = xkb->map->types[XkbKeyKeyTypeIndex(xkb, k, group)];
        key.typeMask = type.mods.mask;
        for (int e = 0; e < type.map_count; ++e) {
          if (type.map[e].active) key.entries.emplace_back(type.map[e].mods.mask, type.map[e].level);
        }
        keys_.push_back(std::move(key));
      }
    }
    if (xkb->map->modmap != nullptr) {
      // Indexed by the keycode itself, so slots below min_key_code stay 0.
      modmap_.assign(static_cast<size_t>(xkb->max_key_code) + 1, 0);
      lockMods_ = LockMask;
      for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        const auto k = static_cast<KeyCode>(kc);
        modmap_[static_cast<size_t>(kc)] = xkb->map->modmap[kc];
        if (XkbKeyNumGroups(xkb, k) > 0 && XkbKeyGroupWidth(xkb, k, 0) > 0 &&
            XkbKeySymEntry(xkb, k, 0, 0) == XK_Num_Lock)
          lockMods_ |= xkb->map->modmap[kc];
      }
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return true;
}

bool GroupSwitchKeys::Switches(unsigned keycode, unsigned mods) const {
  for (const GroupSwitchKey& key : keys_) {
    if (key.keycode == keycode && (key.switchLevels >> LevelOf(key, mods) & 1u) != 0) return true;
  }
  return false;
}

unsigned GroupSwitchKeys::ModsOf(unsigned keycode) const {
  return keycode < modmap_.size() ? modmap_[keycode] : 0;
}

size_t GroupSwitchKeys::UntilSwitch(const std::vector<KeyEvent>& ahead, unsigned user,
                                    unsigned own,
                                    const std::function<unsigned(unsigned long)>& keycodeOf) const {
  // The modifier keys pressed on the way, by keycode: a modifier stays in
  // effect while any key that sets it is down.
  std::map<unsigned, unsigned> down;
  for (size_t i = 0; i < ahead.size(); ++i) {
    const unsigned kc = keycodeOf(ahead[i].keysym);
    if (kc == 0) continue;
    unsigned ours = own;
    for (const auto& [keycode, set] : down) ours |= set;
    if (ahead[i].down) {
      // The press is judged with the modifiers in effect before it; its own are added only
      // afterwards. If the user holds Alt (0x8) and Shift's level under Alt switches, Switches is
      // true with 0x8 and false with 0, so the index of the Shift press is returned.
      if (Switches(kc, user | ours) && !Switches(kc, ours)) return i;
      // A press that sets no modifier is not stored; its release then takes the branch below,
      // where ModsOf gives 0 and own stays as it was.
      if (const unsigned set = ModsOf(kc)) down[kc] = set;
    } else if (down.erase(kc) == 0) {
      // A key of ours down before the run: its modifier goes with its release.
      own &= ~ModsOf(kc);
    }
  }
  return ahead.size();
}

std::string ModifierNames(unsigned mask, unsigned level3Mask) {
  static const char* const kNames[] = {"Shift", "Caps Lock", "Ctrl", "Alt",
                                       "Mod2",  "Mod3",      "Super", "Mod5"};
  std::vector<std::string> names;
  for (unsigned bit = 0; bit < 8; ++bit) {
    const unsigned m = 1u << bit;
    if ((mask & m) == 0) continue;
    names.push_back(m == level3Mask ? "the third-level key (AltGr)" : kNames[bit]);
  }
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Mask 0xD reads "Shift, Ctrl and Alt" if level3Mask is none of those bits; a zero mask gives
    // an empty string.
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace korvane
