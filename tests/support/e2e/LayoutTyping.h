// Typing tests across keyboard layouts: the layouts set (setxkbmap), texts
// whose characters sit on different keys in the US and German layouts, and
// the check that every character of a text either arrived as typed or was
// reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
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

// "" when got is want with some of the reported characters changed (into
// one character each) or missing: the reports, one after another, are
// characters of want in order (not necessarily together), and every other
// character of want arrived, in order, with nothing else between. Else what
// went wrong.
inline std::string TypedOrReported(const std::string& want, const std::string& got,
                                   const std::vector<std::string>& reports) {
  const std::vector<std::string> w = Characters(want), g = Characters(got);
  std::string all;
  for (const std::string& r : reports) all += r;
  const std::vector<std::string> reported = Characters(all);
  if (!InOrderWithin(reported, w)) return "reports that are not the text's, in order: " + all;
  // where[c]: the places of character c among the reported, in order.
  std::map<std::string, std::vector<size_t>> where;
  for (size_t k = 0; k < reported.size(); ++k) where[reported[k]].push_back(k);
  const size_t none = reported.size() + 1;
  // The reported characters used up, fewest first, when want's character i
  // (that did not arrive as typed) is taken as the next reported one after
  // the first `used`.
  const std::vector<size_t> nowhere;
  auto take = [&](size_t used, const std::vector<size_t>& places) {
    if (used >= none) return none;
    auto at = std::lower_bound(places.begin(), places.end(), used);
    return at == places.end() ? none : *at + 1;
  };
  // row[j]: the fewest reported characters that account for want up to i
  // and got up to j, each of want's either arrived as typed, or reported
  // and missing or changed into got's character there.
  std::vector<size_t> row(g.size() + 1, none), next(g.size() + 1, none);
  row[0] = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    next.assign(g.size() + 1, none);
    const auto found = where.find(w[i]);
    const std::vector<size_t>& places = found != where.end() ? found->second : nowhere;
    bool any = false;
    for (size_t j = 0; j <= g.size(); ++j) {
      size_t best = take(row[j], places);  // missing
      if (j > 0) {
        if (w[i] == g[j - 1]) best = std::min(best, row[j - 1]);  // arrived
        best = std::min(best, take(row[j - 1], places));          // changed
      }
      next[j] = best;
      any = any || best < none;
    }
    row.swap(next);
    if (!any) {
      std::string at;
      for (size_t k = i >= 20 ? i - 20 : 0; k <= i; ++k) at += w[k];
      return "a character neither arrived as typed nor reported: the last of \"" + at + "\"";
    }
  }
  if (row[g.size()] >= none) return "more arrived than the text and the reports account for";
  return "";
}

}  // namespace korvane::e2e
