// Synthesised keyboard input: the records the program sends, one send per call,
// and what the current keyboard layout says about characters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/VirtualKeys.h"

namespace korvane {

// Flags of a keyboard record.
inline constexpr uint32_t kKeyEventKeyUp = 2;
inline constexpr uint32_t kKeyEventUnicode = 4;

// One keyboard input record: a virtual key (wVk), or a UTF-16 unit (wScan)
// with kKeyEventUnicode; kKeyEventKeyUp marks the release.
struct KeyRecord {
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t flags = 0;
  friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

class KeyOutput {
 public:
  virtual ~KeyOutput() = default;
  // Inserts the records in order, without other input between them.
  virtual void Send(const std::vector<KeyRecord>& records) = 0;
  // The key of a character in the current layout: low byte the virtual key,
  // high byte the shift state (bit 0 Shift, bit 1 Ctrl, bit 2 Alt); -1 when
  // the layout has no key for it.
  virtual int16_t KeyScan(char16_t ch) = 0;
  // Caps Lock is toggled on.
  virtual bool CapsLockOn() = 0;
  // A Shift key is held down now (on the physical keyboard or by sent input).
  virtual bool ShiftKeyDown() = 0;
  // A Ctrl key is held down now (on the physical keyboard or by sent input).
  virtual bool ControlKeyDown() = 0;
};

}  // namespace korvane
