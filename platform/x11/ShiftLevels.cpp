#include "platform/x11/ShiftLevels.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

namespace korvane {

namespace {

// The keycode whose first level is keysym in every group of the key (the
// group the user has locked does not change what pressing it does), 0 when
// none.
unsigned KeyOf(XkbDescPtr xkb, unsigned long keysym) {
  for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
    const auto k = static_cast<KeyCode>(kc);
    const int groups = XkbKeyNumGroups(xkb, k);
    bool every = groups > 0;
    for (int group = 0; group < groups && every; ++group)
      every = XkbKeyGroupWidth(xkb, k, group) > 0 && XkbKeySymEntry(xkb, k, 0, group) == keysym;
    if (every) return static_cast<unsigned>(kc);
  }
  return 0;
}

bool ChoosesLevelOrGroup(unsigned long keysym) {
  return keysym == XK_ISO_Level3_Shift || keysym == XK_ISO_Level3_Latch ||
         keysym == XK_ISO_Level3_Lock || keysym == XK_Mode_switch || keysym == NoSymbol;
}

// The real modifier bound to keycode in the modifier map, 0 when none. Only
// one of Mod1..Mod5 whose keys all choose a level or group counts: pressing
// it must mean nothing else to a receiver (Alt, Super, NumLock).
unsigned ModifierOf(Display* display, XkbDescPtr xkb, unsigned keycode) {
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned mask = 0;
  for (int mod = Mod1MapIndex; mod <= Mod5MapIndex && mask == 0; ++mod) {
    const KeyCode* row = map->modifiermap + mod * map->max_keypermod;
    if (std::find(row, row + map->max_keypermod, keycode) == row + map->max_keypermod) continue;
    bool alone = true;
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode kc = row[i];
      if (kc == 0) continue;
      if (kc < xkb->min_key_code || kc > xkb->max_key_code || XkbKeyNumGroups(xkb, kc) == 0 ||
          !ChoosesLevelOrGroup(XkbKeySymEntry(xkb, kc, 0, 0)))
        alone = false;
    }
    if (alone) mask = 1u << mod;
  }
  XFreeModifiermap(map);
  return mask;
}

// Whether pressing keycode sets the modifier mask (its action, as the
// server has it).
bool SetsModifier(Display* display, unsigned keycode, unsigned mask) {
  XkbDescPtr desc = XkbGetMap(display, XkbKeyActionsMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (desc == nullptr) return false;
  bool sets = false;
  const auto kc = static_cast<KeyCode>(keycode);
  if (desc->server != nullptr && XkbKeyHasActions(desc, kc)) {
    const XkbAction* action = XkbKeyActionEntry(desc, kc, 0, 0);
    sets = action != nullptr && action->type == XkbSA_SetMods && action->mods.mask == mask;
  }
  XkbFreeKeyboard(desc, 0, True);
  return sets;
}

}  // namespace

int FourLevelTypeIndex(const std::vector<KeyTypeShape>& types, unsigned shiftMask,
                       unsigned level3Mask) {
  using Entries = std::vector<std::pair<unsigned, unsigned>>;
  const Entries want = {{shiftMask, 1}, {level3Mask, 2}, {shiftMask | level3Mask, 3}};
  for (size_t i = 0; i < types.size(); ++i) {
    const KeyTypeShape& t = types[i];
    if (t.numLevels != 4 || t.mask != (shiftMask | level3Mask) || t.preserves) continue;
    Entries got = t.entries;
    std::sort(got.begin(), got.end());
    Entries sorted = want;
    std::sort(sorted.begin(), sorted.end());
    if (got == sorted) return static_cast<int>(i);
  }
  return -1;
}

int AlphabeticTypeIndex(const std::vector<KeyTypeShape>& types, unsigned shiftMask,
                        unsigned lockMask, unsigned level3Mask) {
  using Entries = std::vector<std::pair<unsigned, unsigned>>;
  Entries want = {{shiftMask, 1}, {lockMask, 1}};
  if (level3Mask != 0) {
    const Entries third = {{level3Mask, 2},
                           {shiftMask | level3Mask, 3},
                           {lockMask | level3Mask, 3},
                           {shiftMask | lockMask | level3Mask, 2}};
    want.insert(want.end(), third.begin(), third.end());
  }
  std::sort(want.begin(), want.end());
  const unsigned levels = level3Mask != 0 ? 4 : 2;
  for (size_t i = 0; i < types.size(); ++i) {
    const KeyTypeShape& t = types[i];
    if (t.numLevels != levels || t.mask != (shiftMask | lockMask | level3Mask) || t.preserves)
      continue;
    // Shift with Lock on level 0 may be said or left out: both read level 0.
    Entries got;
    for (const auto& e : t.entries) {
      if (!(e.first == (shiftMask | lockMask) && e.second == 0)) got.push_back(e);
    }
    std::sort(got.begin(), got.end());
    if (got == want) return static_cast<int>(i);
  }
  return -1;
}

ShiftLevels FindShiftLevels(Display* display, XkbDescPtr xkb) {
  ShiftLevels out;
  if (xkb == nullptr || xkb->map == nullptr) return out;
  out.shiftKeycode = KeyOf(xkb, XK_Shift_L);
  if (out.shiftKeycode == 0) return out;
  out.levels = 2;
  std::vector<KeyTypeShape> shapes;
  for (int i = 0; i < xkb->map->num_types; ++i) {
    const XkbKeyTypeRec& t = xkb->map->types[i];
    KeyTypeShape shape;
    shape.mask = t.mods.mask;
    shape.numLevels = t.num_levels;
    for (int e = 0; e < t.map_count; ++e) {
      if (t.map[e].active) shape.entries.push_back({t.map[e].mods.mask, t.map[e].level});
      if (t.preserve != nullptr && t.preserve[e].mask != 0) shape.preserves = true;
    }
    shapes.push_back(shape);
  }
  const int twoLevel = AlphabeticTypeIndex(shapes, ShiftMask, LockMask, 0);
  out.twoLevelType = twoLevel;
  out.lockTurns = twoLevel >= 0;
  const unsigned level3 = KeyOf(xkb, XK_ISO_Level3_Shift);
  if (level3 == 0) return out;
  const unsigned mask = ModifierOf(display, xkb, level3);
  if (mask == 0 || !SetsModifier(display, level3, mask)) return out;
  // A row keeps its level when it widens from two levels to four only if
  // both of its types take Lock in, or neither does.
  const int alphabetic =
      twoLevel >= 0 ? AlphabeticTypeIndex(shapes, ShiftMask, LockMask, mask) : -1;
  const int type = alphabetic >= 0 ? alphabetic : FourLevelTypeIndex(shapes, ShiftMask, mask);
  if (type < 0) return out;
  out.levels = 4;
  out.level3Keycode = level3;
  out.level3Mask = mask;
  out.fourLevelType = type;
  if (alphabetic < 0) {
    out.twoLevelType = -1;
    out.lockTurns = false;
  }
  return out;
}

unsigned TypableLevels(unsigned levels, bool userShift, bool userLevel3, bool lockTurns) {
  if (!userShift && !userLevel3) return ~0u;
  unsigned mask = 0;
  for (unsigned level = 0; level < levels && level < 32; ++level) {
    const bool shift = ((level & 1u) != 0) != lockTurns, third = (level & 2u) != 0;
    if ((!userShift || shift) && (!userLevel3 || third)) mask |= 1u << level;
  }
  return mask;
}

LevelSteps StepsForLevel(unsigned level, bool textShift, bool userShift, bool userLevel3,
                         bool lockTurns) {
  LevelSteps steps;
  // With Lock turning the level, Shift is what leads back to the other one.
  const bool shift = ((level & 1u) != 0) != lockTurns, third = (level & 2u) != 0;
  steps.pressShift = shift && !textShift && !userShift;
  steps.releaseTextShifts = !shift && textShift;
  steps.pressLevel3 = third && !userLevel3;
  return steps;
}

unsigned CoreColumn(unsigned level) { return level < 2 ? level : level + 2; }

}  // namespace korvane
