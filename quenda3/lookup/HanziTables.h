// HanziReadingTable and CharWeightTable: constant tables over the 6,768 code
// positions of the GB2312 hanzi rows (lead byte 0xB0-0xF7, trail byte
// 0xA1-0xFE), index (lead - 0xB0) * 94 + (trail - 0xA1).
//
// HanziReadingTable holds a character's toneless readings ("v" for the
// u-umlaut), several separated by "|", most used first. CharWeightTable holds
// its frequency weight as decimal text (0 to 7935). The five positions
// 0xD7FA-0xD7FE hold no character and have empty entries in both tables.
//
// The data is generated at build time from Unihan, rime pinyin-simp and
// jieba by tools/build_dict_data.py (see data/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class HanziTable {
 public:
  static constexpr int kSize = 6768;
  static constexpr unsigned char kFirstLead = 0xB0, kLastLead = 0xF7;
  static constexpr unsigned char kFirstTrail = 0xA1, kLastTrail = 0xFE;

  constexpr HanziTable(const char* text, const std::uint16_t* ends) : text_(text), ends_(ends) {}

  // The index of a GBK byte pair, or -1 when it lies outside the hanzi rows.
  static constexpr int IndexOf(unsigned char lead, unsigned char trail) {
    if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail)
      return -1;
    return (lead - kFirstLead) * 94 + (trail - kFirstTrail);
  }

  // The entry at an index; empty outside 0 .. kSize - 1.
  std::string_view operator[](int index) const;
  // The entry of a GBK byte pair; empty outside the hanzi rows.
  std::string_view At(unsigned char lead, unsigned char trail) const {
    return (*this)[IndexOf(lead, trail)];
  }
  static constexpr int size() { return kSize; }

 private:
  const char* text_;
  const std::uint16_t* ends_;  // end offset of every entry in text_
};

extern const HanziTable HanziReadingTable;
extern const HanziTable CharWeightTable;

// The `count` characters most likely to be drawn when a bar first shows a
// syllable's characters, each as its GBK bytes, most likely first. A
// syllable's characters stand on its bar by their weight (CharWeightTable),
// and a syllable is stroked about as often as its characters are written
// together; a character counts for each syllable it reads (HanziReadingTable)
// on whose first `line` characters it stands, by that syllable's weight. Of
// equal chances, the heavier first, then the first in code order.
std::vector<std::string> LikelyBarCharacters(size_t count, size_t line);

}  // namespace korvane
