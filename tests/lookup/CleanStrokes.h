// Typing a composition as a user writes it, one clean stroke per syllable: a
// run of four samples on each key of the syllable's compact letters, a turn
// on every key between the first and the last. Shared by the tests, the
// benchmarks and the quality report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quenda3/frame/MainFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::lookup_test {

// The stroke code and start key of one syllable in compact letters ("ZoG");
// the start key is the syllable's first letter ("zh" for "Z") unless given.
inline void PrepareCleanStroke(CMainFrame& f, const std::string& syllable, std::string key = {}) {
  std::string code;
  for (size_t i = 0; i < syllable.size(); ++i) {
    std::string run(4, syllable[i]);
    if (i > 0 && i + 1 < syllable.size()) run[2] = '^';
    code += run;
  }
  if (key.empty()) key = syllable.substr(0, 1);
  if (key == "S" || key == "Z" || key == "C")
    key = std::string(1, static_cast<char>(key[0] - 'A' + 'a')) + "h";
  f.StartKey = key;
  f.StrokeCode = code;
  f.StrokeTraceX.clear();
  f.StrokeTraceY.clear();
  Composed(f).LookupBuffer.clear();
  f.KeyRunLengths.clear();
  f.HitRow = 3;
}

// One clean stroke through the keys of a syllable, ending in the builder.
inline void StrokeSyllable(CMainFrame& f, const std::string& syllable,
                           const std::string& startKey = {}) {
  PrepareCleanStroke(f, syllable, startKey);
  f.BuildPinyinCandidates();
}

// The compositions that the stroke benchmarks replay.
inline constexpr const char* kBenchCompositions[] = {
    "wo-meN-miG-tiaN-yi-qi-qu-bei-jiG-kaN-diaN-yiG",
    "ZoG-hua-reN-miN-goG-he-guo-waN-sui",
    "ZoG-guo",
    "lai-loG-qu-mai",
    "ni-hao",
    "bei-jiG",
    "Zi-dao",
    "xie-xie",
};

// The syllables of a composition written with '-' ("ZoG-guo").
inline std::vector<std::string> SyllablesOf(const std::string& composition) {
  std::vector<std::string> syllables;
  size_t start = 0;
  while (start <= composition.size()) {
    size_t dash = composition.find('-', start);
    if (dash == std::string::npos) dash = composition.size();
    if (dash > start) syllables.push_back(composition.substr(start, dash - start));
    start = dash + 1;
  }
  return syllables;
}

// A frame's composition emptied, as before the first stroke of a new one.
inline void StartComposition(CMainFrame& f) {
  f.ResetComposition();
  Composed(f).Composition.clear();
  Carried(f).SyllableCount = 0;
  Composed(f).PickedParts.clear();
}

// FNV-1a over a text, continuing from `hash`.
inline uint64_t Fnv1a(const std::string& text, uint64_t hash = 0xcbf29ce484222325ULL) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// What the user sees after a stroke: the composition and the bar's lines.
inline std::string ShownText(const CMainFrame& f) {
  std::string shown = Composed(f).Composition;
  for (const std::string& line : Composed(f).CandidateBar) shown += '\n' + line;
  return shown + '\f';
}

// Types a composition stroke by stroke and hashes what is shown after each.
inline uint64_t ReplayDigest(CMainFrame& f, const std::string& composition,
                             std::string* lastShown = nullptr) {
  StartComposition(f);
  uint64_t hash = Fnv1a("");
  for (const std::string& syllable : SyllablesOf(composition)) {
    StrokeSyllable(f, syllable);
    const std::string shown = ShownText(f);
    hash = Fnv1a(shown, hash);
    if (lastShown != nullptr) *lastShown = shown;
  }
  return hash;
}

}  // namespace korvane::lookup_test
