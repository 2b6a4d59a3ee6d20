// Checks of the intermediate tables that tools/build_dict_data.py writes into
// the build directory, read as the library generators read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/WeightLetters.h"
#include "platform/Gbk.h"
#include "quenda3/lookup/HanziTables.h"

namespace korvane {
namespace {

using Row = std::vector<std::string>;

// A separator at the very end counts as opening one more, empty field, which getline alone would
// drop: "a\t" gives "a" and "", while "a\t\tb" gives three parts either way. An empty text gives
// no parts at all.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) out.push_back(part);
  if (!text.empty() && text.back() == sep) out.emplace_back();
  return out;
}

// Rows of a table file, comment lines left out.
std::vector<Row> ReadTable(const std::string& path) {
  std::ifstream in(path);
  // A missing file fails the test but does not end it, as EXPECT does not return; the caller then
  // gets an empty table, which its own size checks must catch.
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Skipping empty lines guarantees that each row has at least one field, so callers may use
    // r[0] before they have checked the row's size.
    if (line.empty() || line[0] == '#') continue;
    rows.push_back(Split(line, '\t'));
  }
  return rows;
}

std::string DataFile(const char* name) { return std::string(KORVANE_DICT_DATA_DIR) + "/" + name; }

// UTF-8 characters of a text.
std::vector<std::string> Utf8Chars(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // Starting at one byte guarantees progress even on a stray continuation byte. For 中 (E4 B8 AD)
    // the loop takes in B8 and AD, whose top two bits are 10, and stops at the next character with
    // n = 3.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Position of a character in the hanzi tables, or -1 when it has no two-byte form in code page 936
// (ASCII gives one byte). The casts matter where char is signed: 0xB0 would otherwise reach
// IndexOf as a negative number.
int TableIndex(const std::string& utf8Char) {
  const std::string gbk = Utf8ToCp936(utf8Char);
  if (gbk.size() != 2) return -1;
  return HanziTable::IndexOf(static_cast<unsigned char>(gbk[0]),
                             static_cast<unsigned char>(gbk[1]));
}

// Holds the two tables that several tests share. They are loaded once before the first test of the
// suite and freed after the last; the tests only read them, so their order does not matter.
class DictTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    letters_ = new std::map<std::string, long>;
    // Rows without exactly two fields are passed over here; a letter lost that way shows up in the
    // count of 46.
    for (const Row& r : ReadTable(std::string(KORVANE_DATA_SOURCE_DIR) + "/weight_letters.tsv"))
      if (r.size() == 2) (*letters_)[r[0]] = std::stol(r[1]);
    zhWords_ = new std::vector<Row>(ReadTable(DataFile("zh_words.tsv")));
  }
  static void TearDownTestSuite() {
    delete letters_;
    delete zhWords_;
  }
  static long LetterValue(const std::string& letter) {
    // Looked up with find because the bracket operator would add the unknown letter to the shared
    // map and change its size for the tests that follow. Real values are positive, so -1 can stand
    // for "no such letter".
    auto it = letters_->find(letter);
    return it == letters_->end() ? -1 : it->second;
  }
  // Rows ordered by a frequency column, highest first, must have letters of
  // falling value, all of them WeightLetters.
  static void ExpectLettersFollowFrequency(std::vector<std::pair<long, std::string>> freqLetter,
                                           const std::string& what) {
    // The sort is stable, so rows of equal frequency stay in file order and their letters may not
    // rise in that order either. The list was passed by value, which leaves the caller's rows as
    // they were.
    std::stable_sort(freqLetter.begin(), freqLetter.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // One million is the value of "a", the highest letter, so the first row can hold any known
    // letter. A failed ASSERT below leaves only this helper; the calling test goes on.
    long previous = 1'000'000;
    for (const auto& [freq, letter] : freqLetter) {
      const long value = LetterValue(letter);
      ASSERT_GT(value, 0) << what << ": unknown letter '" << letter << "'";
      ASSERT_LE(value, previous) << what << ": frequency " << freq << " got '" << letter << "'";
      previous = value;
    }
  }
  static std::map<std::string, long>* letters_;
  static std::vector<Row>* zhWords_;
};
std::map<std::string, long>* DictTables::letters_ = nullptr;
std::vector<Row>* DictTables::zhWords_ = nullptr;

TEST_F(DictTables, WeightLettersAreTheFortySixDecimalSteps) {
  ASSERT_EQ(letters_->size(), 46u);
  std::set<long> values;
  for (const auto& [letter, value] : *letters_) {
    EXPECT_EQ(letter.size(), 1u);
    // Finds the largest power of ten not above the value, starting from 10. For 7000 the unit ends
    // at 1000, the remainder is 0 and the digit 7, so it passes; 7500 fails on the remainder, and
    // a value below 10 fails as well.
    long unit = 10;
    while (unit * 10 <= value) unit *= 10;
    EXPECT_TRUE(value % unit == 0 && value / unit >= 1 && value / unit <= 9 && value <= 1'000'000)
        << letter;
    values.insert(value);
  }
  // Nine steps each from 10, 100, 1000, 10000 and 100000 make 45, and one million is the 46th. As
  // each value is one of these steps, 46 different values mean that no step is missing.
  EXPECT_EQ(values.size(), 46u);
  EXPECT_EQ(LetterValue("a"), 1'000'000);
  EXPECT_EQ(LetterValue("P"), 90);
  EXPECT_EQ(LetterValue("Z"), 7000);
  EXPECT_EQ(LetterValue("z"), 70000);
  for (const char* none : {"A", "B", "C", "E", "F", "G"}) EXPECT_EQ(LetterValue(none), -1) << none;
}

// The generators letter the weights by this table; the candidate lookups
// read the letters back with their own copy of it (dictionary/WeightLetters).
TEST_F(DictTables, TheLookupsReadEveryLetterAsTheTableDefinesIt) {
  // Goes through all byte values, not just letters, so a byte the table lacks must give an empty
  // string from the lookup. The value is compared as decimal text, the form the lookup returns.
  for (int b = 0; b < 256; ++b) {
    const std::string letter(1, static_cast<char>(b));
    const long value = LetterValue(letter);
    EXPECT_EQ(dictionary::WeightLetterValue(letter[0]),
              value < 0 ? std::string() : std::to_string(value))
        << b;
  }
}

TEST_F(DictTables, ChineseWordsAreWellFormed) {
  ASSERT_GT(zhWords_->size(), 300000u);
  std::set<std::string> seen;
  for (const Row& r : *zhWords_) {
    // The columns are word, syllables parted by spaces, frequency and weight letter. The checks
    // below index r[1] and r[2], so the test must stop here if a row is short.
    ASSERT_EQ(r.size(), 4u) << r[0];
    const std::vector<std::string> chars = Utf8Chars(r[0]);
    const std::vector<std::string> syllables = Split(r[1], ' ');
    ASSERT_TRUE(chars.size() >= 1 && chars.size() <= 5) << r[0];
    ASSERT_EQ(syllables.size(), chars.size()) << r[0] << " " << r[1];
    // A character outside the tables has index -1, for which the reading table gives an empty
    // entry, so it fails here as one without a reading does.
    for (const std::string& c : chars)
      ASSERT_FALSE(HanziReadingTable[TableIndex(c)].empty()) << r[0];
    for (const std::string& s : syllables)
      ASSERT_TRUE(!s.empty() &&
                  s.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
          << r[0];
    // Digits only, so a sign or a blank is refused too; the frequency test turns this column into
    // a number with std::stol.
    ASSERT_TRUE(!r[2].empty() && r[2].find_first_not_of("0123456789") == std::string::npos) << r[0];
    ASSERT_TRUE(seen.insert(r[0]).second) << "twice: " << r[0];
  }
}

TEST_F(DictTables, ChineseWordLettersFollowFrequencyPerLength) {
  std::map<size_t, std::vector<std::pair<long, std::string>>> byLength;
  for (const Row& r : *zhWords_)
    byLength[Utf8Chars(r[0]).size()].emplace_back(std::stol(r[2]), r[3]);
  // Each of the lengths one to five must occur. They are judged apart because the letters fall
  // with frequency within one length, not across the whole table.
  ASSERT_EQ(byLength.size(), 5u);
  for (auto& [length, rows] : byLength) {
    ExpectLettersFollowFrequency(rows, "length " + std::to_string(length));
    // The most frequent word of each length takes the top weight, and the
    // weight with two character weights added still fits the seven-digit key.
    const auto top = std::max_element(rows.begin(), rows.end());
    EXPECT_EQ(top->second, "a") << length;
    EXPECT_LT(LetterValue("a") + 2 * 7935, 10'000'000);
  }
}

TEST_F(DictTables, CharReadingsMatchTheReadingTable) {
  std::map<int, std::vector<std::string>> listed;
  std::vector<std::pair<long, std::string>> freqLetter;
  for (const Row& r : ReadTable(DataFile("zh_char_readings.tsv"))) {
    ASSERT_EQ(r.size(), 4u);
    const int index = TableIndex(r[0]);
    ASSERT_GE(index, 0) << r[0];
    // Readings are collected in file order, and that order counts: the rows of 的 must list "de"
    // before "di" to join to the table's "de|di".
    listed[index].push_back(r[1]);
    freqLetter.emplace_back(std::stol(r[2]), r[3]);
  }
  EXPECT_EQ(listed.size(), 6763u);
  for (const auto& [index, readings] : listed) {
    std::string joined;
    for (const std::string& r : readings) joined += (joined.empty() ? "" : "|") + r;
    EXPECT_EQ(joined, HanziReadingTable[index]) << index;
  }
  // All characters are ranked together here, unlike the words, which are ranked per length.
  ExpectLettersFollowFrequency(freqLetter, "character readings");
}

// The pinyin of the word table against two sources it was not made from.
TEST_F(DictTables, WordPinyinAgreesWithIndependentReadings) {
  // rime's word readings (its own spelling of the u-umlaut after l and n is "ue").
  std::map<std::string, std::set<std::string>> rime;
  std::ifstream in(KORVANE_RIME_DICT);
  ASSERT_TRUE(in);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    // Everything up to and including the line "..." is the dictionary's header and holds no words.
    if (!body) {
      body = line == "...";
      continue;
    }
    const Row r = Split(line, '\t');
    // The field count is tested first, since an empty line splits into no fields and has no r[0].
    // Single characters are left out, as the comparison below covers only words of two or more.
    if (r.size() < 2 || line[0] == '#' || Utf8Chars(r[0]).size() < 2) continue;
    std::string spelled;
    for (std::string s : Split(r[1], ' ')) {
      // Brings rime's spelling to that of the word table: "lue" becomes "l" + "ve" = "lve".
      // Without it, words with these syllables would count as disagreements.
      if (s == "lue" || s == "nue") s = s.substr(0, 1) + "ve";
      spelled += (spelled.empty() ? "" : " ") + s;
    }
    // A word listed several times keeps each of its readings, and the word table agrees if it has
    // one of them.
    rime[r[0]].insert(spelled);
  }
  int shared = 0, agreeing = 0, plainShared = 0, plainAgreeing = 0;
  for (const Row& r : *zhWords_) {
    const std::vector<std::string> chars = Utf8Chars(r[0]);
    if (chars.size() < 2) continue;
    if (auto it = rime.find(r[0]); it != rime.end()) {
      ++shared;
      agreeing += it->second.count(r[1]) > 0;
    }
    // Characters of a single reading leave the word no choice.
    std::string expected;
    bool plain = true;
    for (const std::string& c : chars) {
      const std::string_view readings = HanziReadingTable[TableIndex(c)];
      plain = plain && readings.find('|') == std::string_view::npos;
      // Built for each word but compared only while plain holds; with a several-reading character
      // it would contain a bar and match no pinyin.
      expected += (expected.empty() ? "" : " ") + std::string(readings);
    }
    if (plain) {
      ++plainShared;
      plainAgreeing += expected == r[1];
    }
  }
  // These minimums also keep the divisors below from being zero, and the percentages from resting
  // on a handful of words.
  ASSERT_GT(shared, 30000);
  ASSERT_GT(plainShared, 100000);
  EXPECT_GE(100.0 * agreeing / shared, 98.0) << agreeing << " of " << shared;
  EXPECT_GE(100.0 * plainAgreeing / plainShared, 98.0) << plainAgreeing << " of " << plainShared;
}

TEST(EnglishWords, UpperCaseRankedAndCoveringEveryLetter) {
  const std::vector<Row> rows = ReadTable(DataFile("en_words.tsv"));
  ASSERT_GT(rows.size(), 250000u);
  std::set<std::string> seen;
  std::map<char, int> perLetter;
  std::map<std::string, int> rank;
  int previousRank = 0;
  for (const Row& r : rows) {
    ASSERT_EQ(r.size(), 2u);
    const std::string& w = r[0];
    ASSERT_TRUE(w.front() >= 'A' && w.front() <= 'Z' && w.back() >= 'A' && w.back() <= 'Z') << w;
    // The apostrophe is allowed inside a word but, by the check above, not at either end: DON'T
    // passes, 'TIS would not.
    ASSERT_EQ(w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ'"), std::string::npos) << w;
    ASSERT_TRUE(seen.insert(w).second) << "twice: " << w;
    const int k = std::stoi(r[1]);
    // Rows must come in rank order, though neighbours may share a rank. After the loop
    // previousRank therefore holds the highest rank of the file.
    ASSERT_GE(k, previousRank) << w;
    previousRank = k;
    rank[w] = k;
    ++perLetter[w.front()];
  }
  // First letters were checked to be A to Z, so 26 keys mean that each letter starts at least one
  // word.
  EXPECT_EQ(perLetter.size(), 26u);
  // Ranked by use in spoken English, commonest first; words it lacks after all
  // of those.
  EXPECT_LE(rank["THE"], 5);
  EXPECT_LT(rank["HELLO"], 1000);
  EXPECT_LT(rank["HELLO"], rank["HELIO"]);
  EXPECT_LT(rank["THAT"], rank["TARGET"]);
  EXPECT_LT(rank["AND"], rank["ADD"]);
  EXPECT_LT(rank["WHAT"], rank["WEST"]);
  EXPECT_GT(previousRank, 1000000);  // the words spoken English lacks come last
  EXPECT_GT(rank.count("DON'T"), 0u);
  EXPECT_GT(rank.count("ECLAIR"), 0u);  // folded from the accented spelling
}

}  // namespace
}  // namespace korvane
