// Keyboard records turned into key events by keysym, in order: a Unicode
// record becomes the keysym of its character (a surrogate pair one
// character), a virtual-key record the keysym its key gives. Pure, no X.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/KeyOutput.h"

namespace korvane {

struct KeyEvent {
  unsigned long keysym = 0;
  bool down = true;
  bool text = false;         // part of finished text (KeyOutput::BeginText)
  unsigned long target = 0;  // the window it is meant for (0: the one that has the focus)
  uint16_t vk = 0;           // the virtual key of a key record (0: a character)
  bool textShift = false;    // a key record's Shift key of its own was down at it
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The keysym of a character: Latin-1 keysyms equal their code points, a few
// control characters have keys of their own, the rest use the Unicode range.
unsigned long KeysymOfChar(char32_t ch);

// The keysym of a virtual key (the base, unshifted symbol of its key), 0
// when it has none.
unsigned long KeysymOfVk(uint16_t vk);

class RecordDecoder {
 public:
  // The keysym of a virtual key, 0 when there is none.
  using VkKeysym = unsigned long (*)(uint16_t vk);
  explicit RecordDecoder(VkKeysym vkKeysym) : vkKeysym_(vkKeysym) {}

  // Appends the events of one record to out (a virtual key's with its
  // virtual key, and whether the records hold Shift down at it). A record
  // that cannot be typed (an unpaired surrogate, a virtual key without
  // keysym) adds nothing and leaves its reason in *problem.
  void Decode(const KeyRecord& record, std::vector<KeyEvent>* out, std::string* problem);

 private:
  VkKeysym vkKeysym_;
  int shiftsDown_ = 0;     // the Shift keys the records hold down
  char16_t high_ = 0;      // a high surrogate pressed, waiting for its low half
  char32_t lastPair_ = 0;  // the character of the last pair pressed, for its release
};

}  // namespace korvane
