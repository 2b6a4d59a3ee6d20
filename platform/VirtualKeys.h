// Virtual-key codes the programs send or compare by name, one table for all
// of them.
#pragma once

#include <cstdint>

namespace korvane {

// Names key codes as inline compile-time constants, so the files that include them share one set.
// Letter and digit keys have no entry: their codes equal the characters 'A' to 'Z' and '0' to '9'.
inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkTab = 0x09;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkShift = 0x10;
inline constexpr uint16_t kVkControl = 0x11;
inline constexpr uint16_t kVkMenu = 0x12;  // Alt
inline constexpr uint16_t kVkCapital = 0x14;
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkSpace = 0x20;
inline constexpr uint16_t kVkPrior = 0x21;
inline constexpr uint16_t kVkNext = 0x22;
inline constexpr uint16_t kVkEnd = 0x23;
inline constexpr uint16_t kVkHome = 0x24;
inline constexpr uint16_t kVkLeft = 0x25;
inline constexpr uint16_t kVkUp = 0x26;
inline constexpr uint16_t kVkRight = 0x27;
inline constexpr uint16_t kVkDown = 0x28;
inline constexpr uint16_t kVkSnapshot = 0x2C;
// Same number as the character '.', whose key is 0xBE, so a character cannot stand in for a key
// code.
inline constexpr uint16_t kVkDelete = 0x2E;
// The keypad digits run on from here: digit 9 is 0x60 + 9 = 0x69.
inline constexpr uint16_t kVkNumpad0 = 0x60;
inline constexpr uint16_t kVkMultiply = 0x6A;
inline constexpr uint16_t kVkAdd = 0x6B;
inline constexpr uint16_t kVkSubtract = 0x6D;
inline constexpr uint16_t kVkDecimal = 0x6E;
inline constexpr uint16_t kVkDivide = 0x6F;
inline constexpr uint16_t kVkF1 = 0x70;
inline constexpr uint16_t kVkOemComma = 0xBC;
inline constexpr uint16_t kVkOemPeriod = 0xBE;

}  // namespace korvane
