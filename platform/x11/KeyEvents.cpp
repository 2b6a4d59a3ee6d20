#include "platform/x11/KeyEvents.h"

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
      return 0x1000000 + ch;
  }
}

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
    out->push_back({keysym, down});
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
      lastPair_ = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00);
      high_ = 0;
      out->push_back({KeysymOfChar(lastPair_), true});
      return;
    }
    // The release of a pair: its own character when the pair was pressed.
    if (lastPair_ != 0 && (lastPair_ & 0x3FF) == static_cast<char32_t>(unit - 0xDC00)) {
      out->push_back({KeysymOfChar(lastPair_), false});
      lastPair_ = 0;
    }
    return;
  }
  if (high_ != 0 && down) {
    *problem = "a lone high surrogate U+" + Hex(high_) + " was dropped";
    high_ = 0;
  }
  out->push_back({KeysymOfChar(unit), down});
}

}  // namespace korvane
