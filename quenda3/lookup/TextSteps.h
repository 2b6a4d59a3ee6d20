// Small text steps of the pinyin lookups.
#pragma once

#include <string>

namespace korvane::lookup_text {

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

}  // namespace korvane::lookup_text
