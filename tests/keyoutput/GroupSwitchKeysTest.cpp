#include <gtest/gtest.h>

#include "platform/x11/GroupSwitchKeys.h"

namespace korvane {
namespace {

constexpr unsigned kShift = 1u << 0, kLock = 1u << 1, kControl = 1u << 2, kMod1 = 1u << 3,
                   kMod2 = 1u << 4, kMod4 = 1u << 6, kMod5 = 1u << 7;
constexpr unsigned kLShift = 50, kRShift = 62, kLAlt = 64, kLCtrl = 37, kCaps = 66, kA = 38;
constexpr unsigned long kXkShiftL = 0xFFE1, kXkAltL = 0xFFE9, kXkControlL = 0xFFE3, kXkA = 'a';

std::vector<unsigned> Modmap() {
  std::vector<unsigned> modmap(256, 0);
  modmap[kLShift] = modmap[kRShift] = kShift;
  modmap[kLAlt] = kMod1;
  modmap[kLCtrl] = kControl;
  modmap[kCaps] = kLock;
  return modmap;
}

// A key of two levels whose second, chosen by `by`, switches the group.
GroupSwitchKey SecondLevelBy(unsigned keycode, unsigned by) {
  return {keycode, by, {{by, 1}}, 0b10};
}

// The key map's group switches as the grp: options set them.
struct Option {
  const char* name;
  std::vector<GroupSwitchKey> keys;
};
const Option kAltShift{"grp:alt_shift_toggle",
                       {SecondLevelBy(kLShift, kMod1), SecondLevelBy(kRShift, kMod1),
                        SecondLevelBy(kLAlt, kShift)}};
const Option kLAltLShift{"grp:lalt_lshift_toggle",
                         {SecondLevelBy(kLShift, kMod1), SecondLevelBy(kLAlt, kShift)}};
const Option kCtrlShift{"grp:ctrl_shift_toggle",
                        {SecondLevelBy(kLShift, kControl), SecondLevelBy(kRShift, kControl),
                         SecondLevelBy(kLCtrl, kShift)}};
const Option kShifts{"grp:shifts_toggle",
                     {SecondLevelBy(kLShift, kShift), SecondLevelBy(kRShift, kShift)}};
// Caps Lock alone switches; with Shift it is Caps Lock.
const Option kCapsToggle{"grp:caps_toggle", {{kCaps, kShift, {{kShift, 1}}, 0b01}}};

// A press switches the group where its key type chooses a level whose
// action changes the group, with the modifiers in effect then.
TEST(GroupSwitchKeys, APressSwitchesWhereTheModifiersChooseALevelThatChangesTheGroup) {
  struct Case {
    const Option* option;
    unsigned keycode, mods;
    bool switches;
  } cases[] = {
      {&kAltShift, kLShift, 0, false},
      {&kAltShift, kLShift, kMod1, true},
      {&kAltShift, kRShift, kMod1 | kMod2, true},  // Num Lock on: the type ignores it
      {&kAltShift, kLShift, kControl, false},
      {&kAltShift, kLAlt, kShift, true},
      {&kAltShift, kA, kMod1 | kShift, false},
      {&kLAltLShift, kRShift, kMod1, false},  // the right Shift is a plain Shift
      {&kLAltLShift, kLShift, kMod1, true},
      {&kCtrlShift, kLShift, kMod1, false},
      {&kCtrlShift, kLShift, kControl, true},
      {&kShifts, kLShift, 0, false},
      {&kShifts, kLShift, kShift, true},
      {&kCapsToggle, kCaps, 0, true},
      {&kCapsToggle, kCaps, kShift, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option->name << ", keycode " << c.keycode << ", mods 0x"
                                    << std::hex << c.mods);
    GroupSwitchKeys keys;
    keys.Assign(c.option->keys, Modmap());
    EXPECT_EQ(keys.Switches(c.keycode, c.mods), c.switches);
  }
}

// Keys stop before the first press that would switch the group with the
// modifiers the user holds, following the modifier keys the run presses
// and releases itself; a chord of the typing program's own keys alone is
// not waited for (nothing the user does would undo it).
TEST(GroupSwitchKeys, KeysStopBeforeThePressThatWouldSwitchWithTheUsersModifiers) {
  auto keycodeOf = [](unsigned long keysym) -> unsigned {
    switch (keysym) {
      case kXkShiftL:
        return kLShift;
      case kXkAltL:
        return kLAlt;
      case kXkControlL:
        return kLCtrl;
      case kXkA:
        return kA;
      default:
        return 0;  // on a spare keycode
    }
  };
  const KeyEvent shiftDown{kXkShiftL, true}, shiftUp{kXkShiftL, false}, a{kXkA, true},
      aUp{kXkA, false}, altDown{kXkAltL, true}, altUp{kXkAltL, false}, spare{0x1004E2D, true};
  struct Case {
    const char* name;
    const Option* option;
    std::vector<KeyEvent> ahead;
    unsigned user, own;
    size_t typable;
  } cases[] = {
      {"nothing held", &kAltShift, {shiftDown, a, aUp, shiftUp}, 0, 0, 4},
      {"the user's Alt, Korvane's Shift", &kAltShift, {a, aUp, shiftDown, a, aUp, shiftUp},
       kMod1, 0, 2},
      {"the user's Ctrl, Ctrl+Shift option", &kCtrlShift, {shiftDown, a}, kControl, 0, 0},
      {"the user's Ctrl, Alt+Shift option", &kAltShift, {shiftDown, a}, kControl, 0, 2},
      {"Korvane's own Shift then Alt", &kAltShift, {shiftDown, altDown, a, altUp, shiftUp}, 0, 0,
       5},
      {"Korvane's Shift held, its Alt", &kAltShift, {altDown, a}, 0, kShift, 2},
      {"Korvane's Shift released, the user's Alt", &kAltShift, {shiftUp, spare, shiftDown}, kMod1,
       kShift, 2},
      {"characters on spare keycodes", &kAltShift, {spare, spare, spare}, kMod1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupSwitchKeys keys;
    keys.Assign(c.option->keys, Modmap());
    EXPECT_EQ(keys.UntilSwitch(c.ahead, c.user, c.own, keycodeOf), c.typable);
  }
}

TEST(GroupSwitchKeys, ModifiersAreNamedAsUsersKnowThem) {
  EXPECT_EQ(ModifierNames(kMod1, kMod5), "Alt");
  EXPECT_EQ(ModifierNames(kControl | kMod1, kMod5), "Ctrl and Alt");
  EXPECT_EQ(ModifierNames(kShift | kMod4 | kMod5, kMod5), "Shift, Super and the third-level key (AltGr)");
  EXPECT_EQ(ModifierNames(kLock, 0), "Caps Lock");
}

}  // namespace
}  // namespace korvane
