// Keystroke strings in the pads' notation, parsed once into keystrokes and
// sent as keyboard records through KeyOutput.
//
// Notation: a character stands for itself; "+", "^" and "%" hold Shift, Ctrl
// and Alt for the next key or the next group "( … )"; "~" is Enter; "{NAME}"
// is a named key ("{BS}", "{ESC}", "{ENTER}", "{PGUP}", "{pgdn}", "{F1}", …,
// names in any case), "{NAME n}" the key n times, and "{c}" the character c
// itself ("{~}", "{+}", "{{}", "{}}"). Modifiers with nothing after them
// ("^+") press and release those modifiers together.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/KeyOutput.h"

namespace korvane::pelmora {

inline constexpr uint8_t kModShift = 1;
inline constexpr uint8_t kModCtrl = 2;
inline constexpr uint8_t kModAlt = 4;

struct Keystroke {
  enum class Kind { Character, VirtualKey, ModifiersOnly };
  Kind kind = Kind::Character;
  uint8_t modifiers = 0;
  char32_t character = 0;  // Kind::Character
  uint16_t vk = 0;         // Kind::VirtualKey
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

struct ParsedKeystrokes {
  std::vector<Keystroke> strokes;
  std::string error;  // empty when the string parsed
  bool ok() const { return error.empty(); }
};

// Parses a UTF-8 keystroke string. A malformed string gives no strokes and
// an error naming the fault and its place.
ParsedKeystrokes ParseKeystrokes(const std::string& notation);

// The keyboard records of the strokes: modifiers down, the key (with Shift
// as the layout needs it for a character, inverted for letters while Caps
// Lock is on, or a Unicode record when the layout has no key), modifiers up.
std::vector<KeyRecord> KeystrokeRecords(const std::vector<Keystroke>& strokes, KeyOutput& keys);

// The key events that the records make arrive: one per record, but one for
// both units of a surrogate pair.
size_t KeyEventsOf(const std::vector<KeyRecord>& records);

// Sends keystroke strings, each parsed once. Sending with waiting returns
// after the key events have been delivered and handled (the waiter given,
// told how many key events to wait for, does that); without waiting it
// returns at once. A malformed string sends nothing and is reported on
// stderr once.
class KeystrokeSender {
 public:
  using Waiter = std::function<void(size_t keyEvents)>;
  KeystrokeSender(KeyOutput& keys, Waiter waitForDelivery)
      : keys_(keys), wait_(std::move(waitForDelivery)) {}
  bool Send(const std::string& notation, bool wait);

 private:
  KeyOutput& keys_;
  Waiter wait_;
  std::map<std::string, ParsedKeystrokes> parsed_;
  std::set<std::string> reported_;
};

}  // namespace korvane::pelmora
