/*
 * Maps a character to its US key code by ranges and tables, and finds the character on a key by
 * trying printable ASCII through that same mapping, so the two directions agree.
 */
#include "platform/UsLayout.h"

namespace korvane {

namespace {

struct Punct {
  char plain;
  char shifted;
  uint16_t vk;
};

// Punctuation keys of the US layout with their virtual-key codes.
constexpr Punct kPunct[] = {
    {'`', '~', 0xC0}, {'-', '_', 0xBD},  {'=', '+', 0xBB}, {'[', '{', 0xDB},
    {']', '}', 0xDD}, {'\\', '|', 0xDC}, {';', ':', 0xBA}, {'\'', '"', 0xDE},
    {',', '<', 0xBC}, {'.', '>', 0xBE},  {'/', '?', 0xBF},
};

// Indexed by the key's digit: '@' at index 2 gives 0x132.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

int16_t UsLayoutKeyScan(char16_t ch) {
  constexpr int16_t kShift = 0x100;
  // Letter keys use the uppercase code: 'a' gives 0x41, 'A' 0x141.
  if (ch >= 'a' && ch <= 'z') return static_cast<int16_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return static_cast<int16_t>(kShift | ch);
  if (ch >= '0' && ch <= '9') return static_cast<int16_t>(ch);
  for (int d = 0; d < 10; ++d) {
    if (ch == static_cast<char16_t>(kShiftedDigits[d]))
      return static_cast<int16_t>(kShift | ('0' + d));
  }
  for (const auto& p : kPunct) {
    if (ch == static_cast<char16_t>(p.plain)) return static_cast<int16_t>(p.vk);
    if (ch == static_cast<char16_t>(p.shifted)) return static_cast<int16_t>(kShift | p.vk);
  }
  switch (ch) {
    case ' ':
      return 0x20;
    case '\t':
      return 0x09;
    case '\r':
      return 0x0D;
    case '\n':
      return 0x20D;  // Ctrl+Enter, as the layout reports it
    case '\b':
      return 0x08;
    case 0x1B:
      return 0x1B;
    default:
      return -1;
  }
}

char16_t UsLayoutCharOnKeyOf(char16_t ch, bool shift) {
  const int16_t scan = UsLayoutKeyScan(ch);
  if (scan == -1) return 0;
  // The low byte drops ch's own modifiers: '%' without shift wants 0x35 and finds '5', while '\n'
  // wants 0x0D, which no printable character has, so the result is 0.
  const int16_t want = static_cast<int16_t>((scan & 0xFF) | (shift ? 0x100 : 0));
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    if (UsLayoutKeyScan(c) == want) return c;
  }
  return 0;
}

}  // namespace korvane
