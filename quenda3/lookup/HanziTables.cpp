#include "quenda3/lookup/HanziTables.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace hanzi_data {
// Generated into the build directory (HanziTableData.cpp): every table's
// entries concatenated, and the end offset of each entry.
extern const char kReadingText[];
extern const std::uint16_t kReadingEnds[HanziTable::kSize];
extern const char kWeightText[];
extern const std::uint16_t kWeightEnds[HanziTable::kSize];
}  // namespace hanzi_data

std::string_view HanziTable::operator[](int index) const {
  if (index < 0 || index >= kSize) return {};
  const std::uint16_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_ + begin, ends_[index] - begin);
}

constinit const HanziTable HanziReadingTable(hanzi_data::kReadingText, hanzi_data::kReadingEnds);
constinit const HanziTable CharWeightTable(hanzi_data::kWeightText, hanzi_data::kWeightEnds);

std::vector<std::string> MostWrittenCharacters(size_t count) {
  std::vector<std::pair<int, int>> weighted;  // weight, index
  for (int i = 0; i < HanziTable::kSize; ++i) {
    const std::string_view weight = CharWeightTable[i];
    if (weight.empty()) continue;
    weighted.emplace_back(std::atoi(std::string(weight).c_str()), i);
  }
  const size_t kept = std::min(weighted.size(), count);
  std::partial_sort(weighted.begin(), weighted.begin() + static_cast<std::ptrdiff_t>(kept),
                    weighted.end(), [](const auto& a, const auto& b) {
                      return a.first != b.first ? a.first > b.first : a.second < b.second;
                    });
  std::vector<std::string> characters;
  characters.reserve(kept);
  for (size_t k = 0; k < kept; ++k) {
    const int i = weighted[k].second;
    characters.push_back({static_cast<char>(HanziTable::kFirstLead + i / 94),
                          static_cast<char>(HanziTable::kFirstTrail + i % 94)});
  }
  return characters;
}

}  // namespace korvane
