/*
 * Turns keyboard records into press and release events named by keysym, carrying state from one
 * record to the next. Decode splits on the record's flags: a virtual-key record goes through the
 * lookup given to the decoder and updates the count of held Shift keys, while a Unicode record
 * goes through KeysymOfChar, its surrogate halves joined first. As a pair arrives as separate
 * records, one decoder must see the records in the order they were made.
 */
#include "platform/x11/KeyEvents.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

namespace korvane {

namespace {

constexpr unsigned long kXkTab = 0xFF09;
constexpr unsigned long kXkReturn = 0xFF0D;
constexpr unsigned long kXkBackSpace = 0xFF08;
constexpr unsigned long kXkEscape = 0xFF1B;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

}  // namespace

unsigned long KeysymOfChar(char32_t ch) {
  // The gap from 0x7F to 0x9F holds control characters, which have no Latin-1 keysym.
  if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  switch (ch) {
    case '\t':
      return kXkTab;
    case '\r':
    case '\n':
      return kXkReturn;
    case '\b':
      return kXkBackSpace;
    case 0x1B:
      return kXkEscape;
    default:
      // U+20AC, for example, becomes 0x10020AC.
      return 0x1000000 + ch;
  }
}

// Writes *problem only when something is dropped and never clears it, so the caller empties it
// beforehand. A dropped high half is reported by the press that follows it, which can still add
// its own event.
void RecordDecoder::Decode(const KeyRecord& r, std::vector<KeyEvent>* out, std::string* problem) {
  const bool down = (r.flags & kKeyEventKeyUp) == 0;
  if ((r.flags & kKeyEventUnicode) == 0) {
    if (high_ != 0 && down) {
      *problem = "a lone high surrogate U+" + Hex(high_) + " was dropped";
      high_ = 0;
    }
    unsigned long keysym = vkKeysym_(r.vk);
    if (keysym == 0) {
      *problem = "no key for virtual key 0x" + Hex(r.vk);
      return;
    }
    // A count, not a flag: with both Shift keys down, releasing one leaves 1. The floor of 0 keeps
    // a release without a press from cancelling the next press.
    if (keysym == XK_Shift_L || keysym == XK_Shift_R)
      shiftsDown_ = down ? shiftsDown_ + 1 : std::max(shiftsDown_ - 1, 0);
    KeyEvent e{keysym, down};
    e.vk = r.vk;
    // Read after the count changes, so a Shift press already counts itself.
    e.textShift = shiftsDown_ > 0;
    out->push_back(e);
    return;
  }
  const char16_t unit = r.scan;
  if (IsHigh(unit)) {
    if (down) {
      if (high_ != 0) *problem = "a lone high surrogate U+" + Hex(high_) + " was dropped";
      high_ = unit;
    }
    return;  // the low half carries the character
  }
  if (IsLow(unit)) {
    if (down) {
      if (high_ == 0) {
        *problem = "a lone low surrogate U+" + Hex(unit) + " was dropped";
        return;
      }
      // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      lastPair_ = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00);
      high_ = 0;
      out->push_back({KeysymOfChar(lastPair_), true});
      return;
    }
    // The release of a pair: its own character when the pair was pressed.
    if (lastPair_ != 0 && (lastPair_ & 0x3FF) == static_cast<char32_t>(unit - 0xDC00)) {
      // The low ten bits of the character are the low half's offset (0x200 for U+1F600), so they
      // tell whether this release belongs to the pair. Any other low-half release adds nothing.
      out->push_back({KeysymOfChar(lastPair_), false});
      lastPair_ = 0;
    }
    return;
  }
  // Only a press ends the wait for a low half; releases may fall between the two.
  if (high_ != 0 && down) {
    *problem = "a lone high surrogate U+" + Hex(high_) + " was dropped";
    high_ = 0;
  }
  out->push_back({KeysymOfChar(unit), down});
}

unsigned long KeysymOfVk(uint16_t vk) {
  // The ranges rely on consecutive keysyms: 0x43 gives XK_c, 0x7B gives XK_F12.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  switch (vk) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0C:
      return XK_Clear;
    case 0x0D:
      return XK_Return;
    case 0x10:
      // The codes that name no side take the left key.
      return XK_Shift_L;
    case 0x11:
      return XK_Control_L;
    case 0x12:
      return XK_Alt_L;
    case 0x13:
      return XK_Pause;
    case 0x14:
      return XK_Caps_Lock;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x21:
      return XK_Prior;
    case 0x22:
      return XK_Next;
    case 0x23:
      return XK_End;
    case 0x24:
      return XK_Home;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    case 0x2C:
      return XK_Print;
    case 0x2D:
      return XK_Insert;
    case 0x2E:
      return XK_Delete;
    case 0x5B:
      return XK_Super_L;
    case 0x5C:
      return XK_Super_R;
    case 0x5D:
      return XK_Menu;
    case 0x6A:
      return XK_KP_Multiply;
    case 0x6B:
      return XK_KP_Add;
    case 0x6C:
      return XK_KP_Separator;
    case 0x6D:
      return XK_KP_Subtract;
    case 0x6E:
      return XK_KP_Decimal;
    case 0x6F:
      return XK_KP_Divide;
    case 0x90:
      return XK_Num_Lock;
    case 0x91:
      return XK_Scroll_Lock;
    case 0xA0:
      return XK_Shift_L;
    case 0xA1:
      return XK_Shift_R;
    case 0xA2:
      return XK_Control_L;
    case 0xA3:
      return XK_Control_R;
    case 0xA4:
      return XK_Alt_L;
    case 0xA5:
      return XK_Alt_R;
    // Punctuation follows the US layout.
    case 0xBA:
      return XK_semicolon;
    case 0xBB:
      return XK_equal;
    case 0xBC:
      return XK_comma;
    case 0xBD:
      return XK_minus;
    case 0xBE:
      return XK_period;
    case 0xBF:
      return XK_slash;
    case 0xC0:
      return XK_grave;
    case 0xDB:
      return XK_bracketleft;
    case 0xDC:
      return XK_backslash;
    case 0xDD:
      return XK_bracketright;
    case 0xDE:
      return XK_apostrophe;
    default:
      return 0;
  }
}

}  // namespace korvane
