// Test texts for typing: Chinese characters with many distinct ones, the
// distinct ones spread through the text as new words are in real writing.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace korvane::e2e {

inline std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The characters of a UTF-8 text.
inline size_t CharCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// length characters of the CJK block U+4E00-U+9FA5 (all of them in GBK), of
// which distinct are different; the same seed gives the same text. The
// characters come from first..last, a part of the block.
inline std::string ChineseText(size_t length, size_t distinct, uint32_t seed = 1,
                               char32_t first = 0x4E00, char32_t last = 0x9FA5) {
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::vector<char32_t> seen;
  std::set<char32_t> used;
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const size_t left = length - i;
    const size_t newLeft = distinct > seen.size() ? distinct - seen.size() : 0;
    char32_t cp;
    if (seen.empty() || (newLeft > 0 && next() % left < newLeft)) {
      do {
        cp = first + next() % (last - first + 1);
      } while (used.count(cp) != 0);
      used.insert(cp);
      seen.push_back(cp);
    } else {
      cp = seen[next() % seen.size()];
    }
    out += Utf8Of(cp);
  }
  return out;
}

}  // namespace korvane::e2e
