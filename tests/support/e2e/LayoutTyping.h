// Typing tests across keyboard layouts: the layouts set (setxkbmap), texts
// whose characters sit on different keys in the US and German layouts, and
// the check that every stretch of a text either arrived as typed or was
// reported.
#pragma once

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

// The characters of got that are not want's at the same place, and those
// missing or extra at the end.
inline size_t WrongCharacters(const std::string& want, const std::string& got) {
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
      if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
      out.back() += static_cast<char>(c);
    }
    return out;
  };
  const std::vector<std::string> w = split(want), g = split(got);
  size_t wrong = w.size() > g.size() ? w.size() - g.size() : g.size() - w.size();
  for (size_t i = 0; i < w.size() && i < g.size(); ++i) wrong += w[i] != g[i];
  return wrong;
}

// "" when got is want with the stretches reported cut out: the reports are
// stretches of want, in order, and every part between them arrived whole and
// in order, with nothing after the last; else what went wrong.
inline std::string TypedOrReported(const std::string& want, const std::string& got,
                                   const std::vector<std::string>& reports) {
  std::vector<std::string> kept;
  size_t at = 0;
  for (const std::string& r : reports) {
    const size_t found = want.find(r, at);
    if (found == std::string::npos) return "a report that is not the text's, in order: " + r;
    kept.push_back(want.substr(at, found - at));
    at = found + r.size();
  }
  kept.push_back(want.substr(at));
  size_t from = 0;
  for (size_t k = 0; k < kept.size(); ++k) {
    const size_t found =
        k == 0 ? (got.rfind(kept[0], 0) == 0 ? 0 : std::string::npos) : got.find(kept[k], from);
    if (found == std::string::npos)
      return "the text after report " + std::to_string(k) + " did not arrive as typed: \"" +
             kept[k] + "\"";
    from = found + kept[k].size();
  }
  if (from != got.size()) return "more arrived after the text: \"" + got.substr(from) + "\"";
  return "";
}

}  // namespace korvane::e2e
