/*
 * Checks the reading table and the weight table of the GB2312 hanzi, which share one index: 94
 * positions per lead byte, counted from the pair B0 A1. Small helpers turn a UTF-8 character into
 * its index, an index back into its byte pair, and a table entry into readings or a number. Some
 * tests compare chosen characters with fixed values, while others sweep the whole index range for
 * form, counts and distribution. The last test checks the character order that LikelyBarCharacters
 * returns. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "quenda3/lookup/HanziTables.h"

namespace korvane {
namespace {

int IndexOfChar(const char* utf8) {
  const std::string gbk = Utf8ToCp936(utf8);
  if (gbk.size() != 2) return -1;
  return HanziTable::IndexOf(static_cast<unsigned char>(gbk[0]),
                             static_cast<unsigned char>(gbk[1]));
}

// Lead and Trail undo IndexOf for indexes from 0 to 6767. Index 3754 is 39 * 94 + 88, which gives
// 0xB0 + 39 = 0xD7 and 0xA1 + 88 = 0xF9.
unsigned char Lead(int index) { return static_cast<unsigned char>(0xB0 + index / 94); }
unsigned char Trail(int index) { return static_cast<unsigned char>(0xA1 + index % 94); }

// True when the byte pair at the index is a GB2312 hanzi (one unified ideograph).
bool IsHanziPosition(int index) {
  // The pair has no closing NUL, so its length must be passed along with it.
  const char pair[2] = {static_cast<char>(Lead(index)), static_cast<char>(Trail(index))};
  const std::u16string text = Cp936ToUtf16(std::string_view(pair, 2));
  // A pair that decodes to a character outside this range, for example a private-use one, counts
  // as an empty position.
  return text.size() == 1 && text[0] >= 0x4E00 && text[0] <= 0x9FFF;
}

// Malformed entries come out as empty readings, which the caller refuses: an empty entry gives one
// empty string, and "a|" gives "a" and "".
std::vector<std::string> SplitReadings(std::string_view entry) {
  std::vector<std::string> out;
  size_t start = 0;
  // The comparison includes the end of the entry, so that a bar in last place still yields the
  // empty part after it.
  while (start <= entry.size()) {
    const size_t bar = entry.find('|', start);
    const size_t end = bar == std::string_view::npos ? entry.size() : bar;
    out.emplace_back(entry.substr(start, end - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

// Weight at an index, or -1 when the entry is empty or is not a number to its last byte, such as
// "12x". Zero is a real weight, so callers must keep it apart from -1.
int WeightAt(int index) {
  const std::string_view text = CharWeightTable[index];
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

TEST(HanziTableIndex, FollowsTheCodePosition) {
  EXPECT_EQ(HanziTable::IndexOf(0xB0, 0xA1), 0);
  EXPECT_EQ(HanziTable::IndexOf(0xB0, 0xFE), 93);
  EXPECT_EQ(HanziTable::IndexOf(0xB1, 0xA1), 94);
  EXPECT_EQ(HanziTable::IndexOf(0xD7, 0xF9), 3754);
  EXPECT_EQ(HanziTable::IndexOf(0xF7, 0xFE), 6767);
  // The first four pairs lie one step outside each edge of the range: lead bytes B0 to F7, trail
  // bytes A1 to FE. The last has a valid trail byte but a lead far below the hanzi.
  for (auto [lead, trail] :
       {std::pair{0xAF, 0xA1}, {0xF8, 0xA1}, {0xB0, 0xA0}, {0xB0, 0xFF}, {0xA1, 0xA1}}) {
    EXPECT_EQ(HanziTable::IndexOf(lead, trail), -1) << std::hex << lead << " " << trail;
    EXPECT_EQ(HanziReadingTable.At(lead, trail), "");
  }
  // Indexes just outside the table give an empty entry. Other code relies on this when it passes
  // on the -1 of a character that was not found.
  EXPECT_EQ(HanziReadingTable[-1], "");
  EXPECT_EQ(HanziReadingTable[HanziTable::kSize], "");
  EXPECT_EQ(CharWeightTable[HanziTable::kSize], "");
  EXPECT_EQ(HanziReadingTable.At(0xB0, 0xA2), HanziReadingTable[1]);
}

TEST(HanziReadingTable, TellingEntries) {
  const struct {
    int index;
    // Indexes 93 and 3754 are the last of the first row and the last before the empty positions;
    // 6767 is the last of the table.
    const char* readings;
  } cases[] = {{0, "a"}, {1, "a|e"}, {11, "ai|yi"}, {93, "bo|bao"}, {3754, "zuo"}, {6767, "zha"}};
  for (const auto& c : cases)
    EXPECT_EQ(HanziReadingTable[c.index], c.readings) << "index " << c.index;
}

// The whole entry is compared, so the order of the readings counts too. The u-umlaut is written
// "v" in "lv" and "nv", but 略 is listed as "lue".
TEST(HanziReadingTable, CommonCharactersReadAsExpected) {
  const struct {
    const char* hanzi;
    const char* readings;
  } cases[] = {{"的", "de|di"},       {"是", "shi"},       {"绿", "lv|lu"},
               {"女", "nv"},          {"略", "lue"},       {"中", "zhong"},
               {"长", "chang|zhang"}, {"行", "xing|hang"}, {"嗯", "en"}};
  for (const auto& c : cases) {
    const int index = IndexOfChar(c.hanzi);
    ASSERT_GE(index, 0) << c.hanzi;
    EXPECT_EQ(HanziReadingTable[index], c.readings) << c.hanzi;
  }
}

TEST(HanziTables, FiveEmptyPositionsAndEveryHanziHasAReading) {
  // The positions are collected, not just counted, so that the check at the end can tell exactly
  // which ones are empty.
  std::vector<int> empty;
  int hanzi = 0;
  for (int index = 0; index < HanziTable::kSize; ++index) {
    if (!IsHanziPosition(index)) {
      empty.push_back(index);
      EXPECT_EQ(HanziReadingTable[index], "") << index;
      EXPECT_EQ(CharWeightTable[index], "") << index;
      continue;
    }
    ++hanzi;
    const std::vector<std::string> readings = SplitReadings(HanziReadingTable[index]);
    EXPECT_LE(readings.size(), 4u) << index;
    // A set drops duplicates, so equal sizes mean that no reading is listed twice for a character.
    EXPECT_EQ(std::set<std::string>(readings.begin(), readings.end()).size(), readings.size())
        << index;
    for (const std::string& r : readings) {
      EXPECT_TRUE(!r.empty() && r.size() <= 6 &&
                  r.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
          << index << " '" << HanziReadingTable[index] << "'";
      // The letter v stands only for the u-umlaut, which these four syllables alone may carry.
      if (r.find('v') != std::string::npos) {
        EXPECT_TRUE(r == "lv" || r == "nv" || r == "lve" || r == "nve") << index << " " << r;
      }
    }
    EXPECT_GE(WeightAt(index), 0) << index << " '" << CharWeightTable[index] << "'";
  }
  EXPECT_EQ(hanzi, 6763);
  EXPECT_EQ(empty, (std::vector<int>{3755, 3756, 3757, 3758, 3759}));
  // Ties the first empty index to its code: 39 * 94 + 89 = 3755, right after the last filled
  // position of lead byte D7.
  EXPECT_EQ(HanziTable::IndexOf(0xD7, 0xFA), 3755);
}

TEST(HanziReadingTable, SeveralReadingsAreTheException) {
  int several = 0;
  size_t longest = 0;
  for (int index = 0; index < HanziTable::kSize; ++index) {
    several += HanziReadingTable[index].find('|') != std::string_view::npos;
    // Measured over the whole entry, bars included.
    longest = std::max(longest, HanziReadingTable[index].size());
  }
  EXPECT_GT(several, 400);
  EXPECT_LT(several, 520);
  EXPECT_LE(longest, 18u);
}

TEST(CharWeightTable, TellingValues) {
  const struct {
    const char* hanzi;
    int weight;
  } cases[] = {{"的", 7935}, {"一", 3054}, {"是", 2618}, {"不", 2240}, {"了", 2131},
               {"在", 2011}, {"啊", 48},   {"阿", 87},   {"埃", 25},   {"挨", 6}};
  for (const auto& c : cases) EXPECT_EQ(WeightAt(IndexOfChar(c.hanzi)), c.weight) << c.hanzi;
  EXPECT_EQ(IndexOfChar("啊"), 0);
  EXPECT_EQ(IndexOfChar("挨"), 3);
}

TEST(CharWeightTable, DistributionHasTheDesignedShape) {
  int atLeast1000 = 0, zeros = 0, zeroOrOne = 0, largest = 0, largestByRadical = 0;
  for (int index = 0; index < HanziTable::kSize; ++index) {
    // Empty positions must be left out, because WeightAt gives -1 for them and they would be
    // counted among the weights of at most 1.
    if (CharWeightTable[index].empty()) continue;
    const int w = WeightAt(index);
    atLeast1000 += w >= 1000;
    zeros += w == 0;
    zeroOrOne += w <= 1;
    largest = std::max(largest, w);
    // Index 40 * 94 = 3760 is the first with lead byte D8, where GB2312 starts its less common
    // hanzi, ordered by radical.
    if (index >= (0xD8 - 0xB0) * 94) largestByRadical = std::max(largestByRadical, w);
  }
  EXPECT_EQ(largest, 7935);
  EXPECT_EQ(atLeast1000, 19);
  EXPECT_NEAR(zeros, 3184, 40);
  // More than half of the hanzi, at least 3382 of 6763, weigh 0 or 1.
  EXPECT_GT(zeroOrOne, 6763 / 2);
  EXPECT_LE(largestByRadical, 84);
  // Shows that the hanzi from D8 on have some weight, so the upper limit above is not met by a
  // part that is all zeros.
  EXPECT_GT(largestByRadical, 0);
}

TEST(CharWeightTable, CommonCharactersOutweighRareOnes) {
  EXPECT_GT(WeightAt(IndexOfChar("我")), WeightAt(IndexOfChar("爱")));
  EXPECT_GT(WeightAt(IndexOfChar("爱")), WeightAt(IndexOfChar("蔼")));
  EXPECT_GT(WeightAt(IndexOfChar("国")), 1000);
}

// The characters readied ahead of a bar: the whole first line of a syllable
// stroked often comes early, its rare characters too, before characters
// written more often that stand only on the later lines of their
// syllables; every character once, and each of them at most once.
TEST(CharWeightTable, LikelyBarCharactersAreThoseOfTheFirstLinesOfCommonSyllables) {
  // Position of a character in the list, or -1 if it is absent. The lists hold code page 936
  // bytes, so the UTF-8 text is converted before the search.
  const auto place = [](const std::vector<std::string>& characters, const char* utf8) {
    const std::string gbk = Utf8ToCp936(utf8);
    const auto found = std::find(characters.begin(), characters.end(), gbk);
    return found == characters.end() ? -1 : static_cast<int>(found - characters.begin());
  };
  const std::vector<std::string> likely = LikelyBarCharacters(768, 13);
  ASSERT_EQ(likely.size(), 768u);
  // 中's syllable: 中, and its rarely written 衷 and 盅 (on its first line
  // of 13) within the 768.
  EXPECT_GE(place(likely, "中"), 0);
  for (const char* rare : {"衷", "盅"}) {
    EXPECT_GE(place(likely, rare), 0) << rare;
    // So small a weight shows that these two got in through their syllable's first line and not by
    // how often they are written.
    EXPECT_LT(WeightAt(IndexOfChar(rare)), 10) << rare << " is rarely written";
  }
  // With a line of one character, only the heaviest of each syllable.
  const std::vector<std::string> heads = LikelyBarCharacters(400, 1);
  EXPECT_GE(place(heads, "中"), 0);
  EXPECT_LT(place(heads, "衷"), 0);
  // Every character once.
  const std::vector<std::string> all = LikelyBarCharacters(100000, 13);
  EXPECT_EQ(all.size(), 6763u);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
}

}  // namespace
}  // namespace korvane
