// Small text steps of the pinyin lookups.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/ByteString.h"

namespace korvane::lookup_text {

// The inner readings of a record ("chang|zhang-de|di-": each character's
// readings between '|', each character followed by '-') cut down, per
// character, to the readings that hold no letter foreign to the filter code;
// a character none of whose readings fits keeps them all.
void KeepFittingReadings(std::string& readings, const std::string& filterCode);

// Removes every leading and trailing c.
inline void TrimChar(std::string& s, char c) {
  const size_t begin = s.find_first_not_of(c);
  if (begin == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(begin, s.find_last_not_of(c) - begin + 1);
}

// The number a text starts with; 0 when it starts with no digit. Digits
// beyond any weight's size are not read.
inline long long LeadingNumber(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 1'000'000'000'000LL) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A label that sorts, as a whole byte string, from "a" to "z" or from "A" to
// "Z": a one-letter label that is a letter, or a longer one that starts with
// a letter other than z and Z ("sh" passes, "zh" does not).
inline bool SortsAsLetter(std::string_view label) {
  return (label >= "a" && label <= "z") || (label >= "A" && label <= "Z");
}

struct TextRewrite {
  std::string_view from;
  std::string_view to;
};

// Replaces every occurrence of each from, one rewrite after the other.
inline void ReplaceInOrder(std::string& s, std::initializer_list<TextRewrite> rewrites) {
  for (const TextRewrite& r : rewrites) Replace(s, r.from, r.to);
}

}  // namespace korvane::lookup_text
