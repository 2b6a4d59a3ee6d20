/*
 * Reads entries out of packed text tables and ranks characters by how likely a bar is to show
 * them. The ranking groups the weighted characters by reading, credits those on each first line
 * with the syllable's total weight, and sorts by the credit gathered.
 */
#include "quenda3/lookup/HanziTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace korvane {

namespace hanzi_data {
// Generated into the build directory (HanziTableData.cpp): every table's
// entries concatenated, and the end offset of each entry.
extern const char kReadingText[];
// Offsets of 16 bits limit each table's text to 65,535 bytes.
extern const std::uint16_t kReadingEnds[HanziTable::kSize];
extern const char kWeightText[];
extern const std::uint16_t kWeightEnds[HanziTable::kSize];
}  // namespace hanzi_data

std::string_view HanziTable::operator[](int index) const {
  if (index < 0 || index >= kSize) return {};
  // An entry starts where the one before it ends, so two equal neighbouring offsets give an empty
  // entry.
  const std::uint16_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_ + begin, ends_[index] - begin);
}

constinit const HanziTable HanziReadingTable(hanzi_data::kReadingText, hanzi_data::kReadingEnds);
constinit const HanziTable CharWeightTable(hanzi_data::kWeightText, hanzi_data::kWeightEnds);

std::vector<std::string> LikelyBarCharacters(size_t count, size_t line) {
  // Each syllable's characters by index, and the weight of each character.
  std::vector<int> weights(HanziTable::kSize, -1);
  // The keys are views into the static reading text, so they outlive the map.
  std::map<std::string_view, std::vector<int>, std::less<>> bySyllable;
  for (int i = 0; i < HanziTable::kSize; ++i) {
    const std::string_view weight = CharWeightTable[i];
    // A character without a weight keeps -1, which leaves it out of the result; a weight of 0
    // stays in.
    if (weight.empty()) continue;
    weights[static_cast<size_t>(i)] = std::atoi(std::string(weight).c_str());
    std::string_view readings = HanziReadingTable[i];
    while (!readings.empty()) {
      const size_t bar = readings.find('|');
      bySyllable[readings.substr(0, bar)].push_back(i);
      // The last reading needs its own case: npos + 1 wraps to 0, and the loop would never end.
      readings = bar == std::string_view::npos ? std::string_view() : readings.substr(bar + 1);
    }
  }
  // The chance of each character: the weights of the syllables on whose
  // first line it stands.
  std::vector<std::int64_t> chances(HanziTable::kSize, 0);
  const auto heavier = [&](int a, int b) {
    const int wa = weights[static_cast<size_t>(a)], wb = weights[static_cast<size_t>(b)];
    // The index settles equal weights, so the order is the same on each run.
    return wa != wb ? wa > wb : a < b;
  };
  for (auto& [syllable, characters] : bySyllable) {
    // The sum covers all the syllable's characters, also those past the first line. With weights
    // 50, 30 and 20 and a line of 2, the first two gain 100 each and the third nothing.
    std::int64_t together = 0;
    for (const int i : characters) together += weights[static_cast<size_t>(i)];
    const size_t first = std::min(line, characters.size());
    std::partial_sort(characters.begin(), characters.begin() + static_cast<std::ptrdiff_t>(first),
                      characters.end(), heavier);
    for (size_t k = 0; k < first; ++k) chances[static_cast<size_t>(characters[k])] += together;
  }
  std::vector<int> order;
  for (int i = 0; i < HanziTable::kSize; ++i) {
    if (weights[static_cast<size_t>(i)] >= 0) order.push_back(i);
  }
  // partial_sort needs its middle within the range, so a larger `count` is cut to what there is.
  const size_t kept = std::min(order.size(), count);
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                    [&](int a, int b) {
                      const std::int64_t ca = chances[static_cast<size_t>(a)];
                      const std::int64_t cb = chances[static_cast<size_t>(b)];
                      return ca != cb ? ca > cb : heavier(a, b);
                    });
  std::vector<std::string> characters;
  characters.reserve(kept);
  for (size_t k = 0; k < kept; ++k) {
    const int i = order[k];
    // The inverse of IndexOf: index 95 gives lead 0xB0 + 1 and trail 0xA1 + 1, the bytes B1 A2.
    characters.push_back({static_cast<char>(HanziTable::kFirstLead + i / 94),
                          static_cast<char>(HanziTable::kFirstTrail + i % 94)});
  }
  return characters;
}

}  // namespace korvane
