#include "quenda3/lookup/HanziTables.h"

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

}  // namespace korvane
