// Typing tests across keyboard layouts: the layouts set (setxkbmap), texts
// whose characters sit on different keys in the US and German layouts, and
// the check that every character of a text either arrived as typed or was
// reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/KeyOutput.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) out += Utf8Of(u);
  return out;
}

// Runs setxkbmap with args (a layout, or -layout us,ru); true when it ended well.
inline bool SetLayout(const std::vector<std::string>& args) {
  using namespace std::chrono_literals;
  Process setxkbmap("/usr/bin/setxkbmap", args);
  return WaitUntil([&] { return !setxkbmap.Running(); }, 30s) &&
         setxkbmap.Ended() == "exit status 0";
}

// Sends each character of text as a Unicode key, as a picked text is sent.
inline void TypeUnicode(KeyOutput& keys, const std::u16string& text) {
  for (char16_t u : text) {
    keys.Send({{0, u, kKeyEventUnicode}});
    keys.Send({{0, u, kKeyEventUnicode | kKeyEventKeyUp}});
  }
}

// length characters: Chinese (on spare keycodes), letters and symbols whose
// keys differ between the US and the German layout, and the German letters
// (keys of their own in one layout, spare keycodes in the other).
inline std::u16string MixedLayoutText(size_t length, uint32_t seed) {
  const std::u16string latin = u"yzYZaqwm[]/;'-=()@#~|<>{}\"^&*_+";
  const std::u16string german = u"äöüßÄÖÜ";
  const std::string chinese = ChineseText(length, length / 5, seed);
  std::u16string chineseUnits;
  for (size_t i = 0; i < chinese.size(); i += 3) {
    chineseUnits += static_cast<char16_t>((chinese[i] & 0x0F) << 12 | (chinese[i + 1] & 0x3F) << 6 |
                                          (chinese[i + 2] & 0x3F));
  }
  uint32_t state = seed * 2654435761u + 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::u16string out;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t pick = next() % 10;
    if (pick < 5) {
      out += chineseUnits[i];
    } else if (pick < 8) {
      out += latin[next() % latin.size()];
    } else {
      out += german[next() % german.size()];
    }
  }
  return out;
}

// The characters of s, each as its UTF-8 bytes.
inline std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
    out.back() += static_cast<char>(c);
  }
  return out;
}

// The characters of got that are not want's at the same place, and those
// missing or extra at the end.
inline size_t WrongCharacters(const std::string& want, const std::string& got) {
  const std::vector<std::string> w = Characters(want), g = Characters(got);
  size_t wrong = w.size() > g.size() ? w.size() - g.size() : g.size() - w.size();
  for (size_t i = 0; i < w.size() && i < g.size(); ++i) wrong += w[i] != g[i];
  return wrong;
}

// Whether part is a subsequence of whole (in order, not necessarily together).
inline bool InOrderWithin(const std::vector<std::string>& part,
                          const std::vector<std::string>& whole) {
  size_t at = 0;
  for (const std::string& c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

// "" when got is want with some of the reported characters changed or
// missing: the reports, one after another, are characters of want in order
// (not necessarily together); every other character of want arrived, in
// order, and nothing else did but at most one character for each reported
// one. Else what went wrong. (got is lined up with want by their longest
// common subsequence.)
inline std::string TypedOrReported(const std::string& want, const std::string& got,
                                   const std::vector<std::string>& reports) {
  const std::vector<std::string> w = Characters(want), g = Characters(got);
  std::string all;
  for (const std::string& r : reports) all += r;
  const std::vector<std::string> reported = Characters(all);
  if (!InOrderWithin(reported, w)) return "reports that are not the text's, in order: " + all;
  // lcs[i][j]: the longest common subsequence of w from i and g from j.
  const size_t n = w.size(), m = g.size();
  std::vector<uint16_t> lcs((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return lcs[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;)
      at(i, j) = w[i] == g[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                              : std::max(at(i + 1, j), at(i, j + 1));
  }
  std::vector<std::string> notArrived;
  size_t extra = 0;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && w[i] == g[j]) {
      ++i, ++j;
    } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
      notArrived.push_back(w[i++]);
    } else {
      ++extra, ++j;
    }
  }
  std::string missing;
  for (const std::string& c : notArrived) missing += c;
  if (!InOrderWithin(notArrived, reported))
    return "characters neither arrived as typed nor reported: \"" + missing + "\" (reported \"" +
           all + "\")";
  if (extra > notArrived.size())
    return std::to_string(extra) + " characters arrived that are not the text's, for " +
           std::to_string(notArrived.size()) + " reported that did not arrive as typed";
  return "";
}

}  // namespace korvane::e2e
