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
  // The records sent between BeginText and EndText are finished text (a
  // word picked from a bar, a stock name, an amount): they are to arrive as
  // they stand whatever the receiver's input method would make of keys.
  // Records sent outside are keys, meant for that input method as well.
  virtual void BeginText() {}
  virtual void EndText() {}
};

// Marks the records sent during its life as finished text.
class FinishedText {
 public:
  explicit FinishedText(KeyOutput& keys) : keys_(keys) { keys_.BeginText(); }
  ~FinishedText() { keys_.EndText(); }
  FinishedText(const FinishedText&) = delete;
  FinishedText& operator=(const FinishedText&) = delete;

 private:
  KeyOutput& keys_;
};

}  // namespace korvane
