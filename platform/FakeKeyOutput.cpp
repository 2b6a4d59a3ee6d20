/*
 * Answers key-layout questions and renders the recorded sends as one string, so a whole key
 * sequence can be compared at once. KeyScan consults noKey before the US layout; Trace walks sends
 * and names each record without the Unicode flag through VkName.
 */
#include "platform/FakeKeyOutput.h"

#include <cstdio>

#include "platform/UsLayout.h"

namespace korvane {

int16_t FakeKeyOutput::KeyScan(char16_t ch) {
  if (noKey.find(ch) != std::u16string::npos) return -1;
  return UsLayoutKeyScan(ch);
}

static std::string VkName(uint16_t vk) {
  // The virtual-key codes of digits and letters equal their ASCII codes, so 0x41 prints as A.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
    return std::string(1, static_cast<char>(vk));
  switch (vk) {
    case kVkShift:
      return "Shift";
    case kVkControl:
      return "Ctrl";
    case kVkMenu:
      return "Alt";
    case 0x20:
      return "Space";
    default: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "vk%02X", vk);
      return buf;
    }
  }
}

std::string FakeKeyOutput::Trace() const {
  std::string out;
  for (const auto& send : sends) {
    if (!out.empty()) out += ' ';
    bool first = true;
    for (const auto& r : send) {
      if (!first) out += '+';
      first = false;
      if (r.flags & kKeyEventUnicode) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "u%04X", r.scan);
        out += buf;
      } else {
        out += VkName(r.vk);
      }
      if (r.flags & kKeyEventKeyUp) out += '^';
    }
  }
  return out;
}

}  // namespace korvane
