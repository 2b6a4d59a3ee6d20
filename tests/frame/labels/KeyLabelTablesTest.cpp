/*
 * Pins down the key label tables H0 to H218 from three sides: the global strings and arrays
 * themselves, the enumeration KeyLabelTables() returns, and the named KeyLabelGroups that divide
 * it into runs. Labels are compared as code page 936 bytes, so expected Chinese text passes
 * through Utf8ToCp936 first, with a few raw byte checks that do not depend on the converter. One
 * test also reads the tables' source file and compares its literals with the labels in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "quenda3/frame/KeyLabelTables.h"

namespace korvane {
namespace {

// Element counts of every array, one-element arrays included.
const std::map<int, int> kArrayCounts = {
    {0, 2},    {1, 2},   {2, 2},    {3, 2},    {4, 2},    {5, 2},   {6, 2},   {7, 2},    {8, 2},
    {9, 2},    {10, 2},  {11, 2},   {12, 2},   {13, 2},   {14, 2},  {15, 2},  {16, 2},   {17, 2},
    {18, 2},   {19, 2},  {20, 2},   {21, 2},   {22, 2},   {35, 2},  {36, 2},  {37, 2},   {38, 2},
    {39, 2},   {40, 2},  {41, 2},   {42, 2},   {43, 2},   {44, 10}, {45, 9},  {46, 7},   {47, 10},
    {48, 9},   {49, 7},  {141, 20}, {142, 16}, {143, 20}, {144, 5}, {145, 5}, {146, 5},  {147, 5},
    {148, 20}, {155, 2}, {156, 2},  {169, 1},  {170, 1},  {171, 8}, {172, 8}, {173, 4},  {174, 3},
    {175, 8},  {176, 5}, {177, 6},  {178, 4},  {179, 2},  {180, 3}, {181, 3}, {182, 12}, {183, 12},
    {184, 12}, {185, 2}, {186, 2},  {187, 2},  {188, 2},  {189, 2}, {190, 2}, {191, 2},  {192, 2},
    {193, 2},  {194, 2}, {195, 2},  {196, 2},  {197, 2},  {198, 6}, {199, 6}, {200, 8},  {201, 3},
    {202, 3},  {203, 1}, {204, 1},  {207, 5},  {208, 1},  {209, 1},
};

TEST(KeyLabelTables, HaveTheirNumbersCountsAndKinds) {
  const auto tables = KeyLabelTables();
  ASSERT_EQ(tables.size(), 219u);
  int strings = 0, arrays = 0, singles = 0, oneElementArrays = 0;
  for (int n = 0; n < static_cast<int>(tables.size()); ++n) {
    const KeyLabelTable& table = tables[n];
    EXPECT_EQ(table.number, n);
    ASSERT_NE(table.labels, nullptr) << "H" << n;
    strings += table.count;
    // A number missing from kArrayCounts must be a plain string with a count of 1, so turning a
    // table into an array, or back, needs a change in that map too.
    const auto expected = kArrayCounts.find(n);
    if (expected != kArrayCounts.end()) {
      EXPECT_TRUE(table.isArray) << "H" << n;
      EXPECT_EQ(table.count, expected->second) << "H" << n;
    } else {
      EXPECT_FALSE(table.isArray) << "H" << n;
      EXPECT_EQ(table.count, 1) << "H" << n;
    }
    // One-element arrays are tallied with the singles although isArray is true for them, so arrays
    // counts only tables of two or more labels.
    if (table.isArray && table.count >= 2) {
      ++arrays;
      EXPECT_LE(table.count, 20) << "H" << n;
    } else {
      ++singles;
      if (table.isArray) ++oneElementArrays;
    }
  }
  // The totals tie together: 81 arrays and 138 singles make 219 tables. Of the singles 6 are
  // one-element arrays, which leaves 132 plain strings; with the 369 labels in kArrayCounts they
  // make 501.
  EXPECT_EQ(strings, 501);
  EXPECT_EQ(arrays, 81);
  EXPECT_EQ(singles, 138);
  EXPECT_EQ(oneElementArrays, 6);
}

TEST(KeyLabelTables, EnumerationPointsAtTheNamedGlobals) {
  const auto tables = KeyLabelTables();
  // These compare addresses, not text, so an enumeration that held copies of the labels would
  // fail. Plain strings such as H23 need the &, while arrays decay to a pointer to their first
  // element.
  EXPECT_EQ(tables[0].labels, H0);
  EXPECT_EQ(tables[45].labels, H45);
  EXPECT_EQ(tables[45].count, static_cast<int>(std::size(H45)));
  EXPECT_EQ(&tables[45][6], &H45[6]);
  EXPECT_EQ(tables[23].labels, &H23);
  EXPECT_EQ(tables[169].labels, H169);
  EXPECT_EQ(tables[218].labels, &H218);
  EXPECT_EQ(std::size(H141), 20u);
  EXPECT_EQ(std::size(H142), 16u);
  EXPECT_EQ(std::size(H143), 20u);
  EXPECT_EQ(std::size(H203), 1u);
}

TEST(KeyLabelTables, EveryElementIsASeparateObjectAndArraysAreContiguous) {
  std::set<const CString*> seen;
  for (const KeyLabelTable& table : KeyLabelTables()) {
    for (int i = 0; i < table.count; ++i) {
      // insert reports false for an address already seen, which would mean that two tables share
      // or overlap storage.
      EXPECT_TRUE(seen.insert(&table[i]).second) << "H" << table.number << "[" << i << "]";
      EXPECT_EQ(&table[i], table.labels + i);
    }
  }
  EXPECT_EQ(seen.size(), 501u);

  // Equal strings in different tables stay apart.
  const std::vector<const CString*> py3 = {&H79, &H85, &H199[5], &H200[0], &H203[0]};
  EXPECT_EQ(std::set<const CString*>(py3.begin(), py3.end()).size(), py3.size());
  for (const CString* label : py3) EXPECT_EQ(*label, "PY3");
}

TEST(KeyLabelTables, BlanksAndEmptyStringsAreKeptByteForByte) {
  EXPECT_EQ(H45[6], " j");
  EXPECT_EQ(H48[6], "J");
  EXPECT_EQ(H115, "j");
  EXPECT_EQ(H141[10], "SP ");
  EXPECT_EQ(H142[8], "SP ");
  EXPECT_EQ(H143[10], "SP ");
  EXPECT_NE(H198[3], H141[10]);  // "SP" is another key than "SP "
  // The blanks are added outside the conversion because ASCII bytes are the same in code page 936.
  // The padded label here and the bare one in H188 are both exact, so trimming either table breaks
  // the test.
  EXPECT_EQ(H182[1], "  " + Utf8ToCp936("丑"));
  EXPECT_EQ(H188[1], Utf8ToCp936("丑"));
  EXPECT_EQ(H182[3], "  " + Utf8ToCp936("川"));
  EXPECT_EQ(H185[1], " " + Utf8ToCp936("川"));
  EXPECT_EQ(H184[9], "  " + Utf8ToCp936("夫"));
  EXPECT_EQ(H193[1], Utf8ToCp936("夫"));
  EXPECT_EQ(H182[9], Utf8ToCp936("小") + "K ");
  EXPECT_EQ(H184[0], Utf8ToCp936("广") + "L ");
  EXPECT_EQ(H10[1], "`");
  EXPECT_EQ(H37[1], "\\");
  EXPECT_EQ(H39[0], "\"");
  EXPECT_EQ(H39[1], "'");
}

TEST(KeyLabelTables, EmptyStringsStandWhereTheLayoutsLeaveCellsBare) {
  const struct {
    const CString* first;
    int count;
    std::set<int> empty;
  } cases[] = {
      {H5, 2, {1}},         {H43, 2, {1}},           {H143, 20, {7, 11, 14, 17, 19}},
      {H144, 5, {1, 2, 3}}, {H146, 5, {0, 1, 2, 3}}, {H147, 5, {0, 1, 2, 3}},
      {H197, 2, {1}},       {H198, 6, {1}},          {&H76, 1, {0}},
  };
  // Counts the 21 empty labels listed above. The loop proves that those positions are empty and
  // their neighbours are not; the equal total over all tables then rules out a further empty label
  // elsewhere.
  size_t listed = 0;
  for (const auto& c : cases) {
    listed += c.empty.size();
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(c.first[i].empty(), c.empty.count(i) == 1)
          << "element " << i << " \"" << c.first[i] << "\"";
    }
  }
  // No empty string anywhere else.
  size_t empties = 0;
  for (const KeyLabelTable& table : KeyLabelTables())
    for (const CString& label : table.Labels()) empties += label.empty();
  EXPECT_EQ(empties, listed);
}

TEST(KeyLabelTables, ChineseLabelsAreCodePage936Bytes) {
  const struct {
    const CString& label;
    const char* utf8;
  } cases[] = {
      {H0[1], "，"},     {H1[1], "。"},        {H6[0], "中>"},     {H7[1], "中<auto"},
      {H8[0], "标c>"},   {H9[0], "标e>"},      {H58, "←"},         {H59, "↓"},
      {H60, "→"},        {H61, "↑"},           {H63, "标"},        {H78, "英2"},
      {H80, "数"},       {H81, "形"},          {H84, "拼2"},       {H87, "+回车"},
      {H88, "拼1"},      {H142[14], "1000万"}, {H142[1], "1千"},   {H143[9], "股"},
      {H165, "uür"},     {H172[3], "uür"},     {H176[4], "uür"},   {H178[3], "uür"},
      {H182[0], "勹肀"}, {H182[11], "犭丂"},   {H183[11], "纟乃"}, {H184[11], "匕弋"},
      {H197[0], "井开"}, {H198[4], "Cr↑"},     {H200[1], "英2"},   {H200[4], "标"},
      {H201[0], "拼1"},  {H202[0], "英1"},     {H204[0], "英2"},   {H205, "英1"},
      {H206, "拼1"},     {H210, "百"},         {H213, "亿"},       {H217, "亿+回车"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.label, Utf8ToCp936(c.utf8)) << c.utf8;

  // Spot checks of the bytes themselves, independent of the converter.
  EXPECT_EQ(H6[0], "\xD6\xD0>");
  // The second byte 0x40 is also ASCII '@': a GBK trail byte can lie below 0x80, so a byte in the
  // ASCII range is not necessarily a character of its own.
  EXPECT_EQ(H182[11], "\xE1\xEB\x81\x40");  // 丂 is a GBK extension character
  EXPECT_EQ(H165, "u\xA8\xB9r");
}

TEST(KeyLabelTables, EveryLabelRoundTripsThroughCodePage936) {
  for (const KeyLabelTable& table : KeyLabelTables()) {
    for (int i = 0; i < table.count; ++i) {
      const CString& label = table[i];
      const std::string utf8 = Cp936ToUtf8(label);
      // These three bytes are U+FFFD, the replacement character, in UTF-8.
      EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos)
          << "H" << table.number << "[" << i << "] holds bytes that are no GBK character";
      EXPECT_EQ(Utf8ToCp936(utf8), label) << "H" << table.number << "[" << i << "]";
      // The limit of 14 is in code page 936 bytes, so seven Chinese characters fill it. Table 218
      // is the long product title and is exempt.
      if (table.number != 218) {
        EXPECT_LE(label.size(), 14u) << "H" << table.number << "[" << i << "]";
      }
    }
  }
}

// The source writes every non-ASCII label as its text, compiled with a GBK
// execution character set: the text of each, in GBK, must be the bytes the
// tables hold.
std::string LiteralText(const std::string& code) {
  std::string text;
  // The re delimiter is needed because the pattern itself contains )" and would otherwise end the
  // raw string early.
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
       it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[1];
    // Drops the backslash and keeps the character after it, which suits \" and \\. The pattern
    // admits a backslash only with a character behind it, so ++i stays in range. Bodies of several
    // literals are joined, so a source line with a non-ASCII label must hold no other label.
    for (size_t i = 0; i < body.size(); ++i) text += body[i] == '\\' ? body[++i] : body[i];
  }
  return text;
}

TEST(KeyLabelTables, SourceTextOfEveryChineseLabelIsItsGbkBytes) {
  std::ifstream source(KEY_LABEL_TABLES_SOURCE);
  ASSERT_TRUE(source) << "cannot read " << KEY_LABEL_TABLES_SOURCE;

  // A multiset, because equal labels occur in several tables, such as H63 and H200[4], and each
  // occurrence must be written in the source.
  std::multiset<std::string> written;
  std::string line;
  while (std::getline(source, line)) {
    // Cuts off a trailing comment, whose Chinese text must not count as a label; without one, find
    // gives npos and the whole line stays.
    const std::string code = line.substr(0, line.find("//"));
    const bool nonAsciiCode = std::any_of(
        code.begin(), code.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!nonAsciiCode) continue;
    const std::string bytes = Utf8ToCp936(LiteralText(code));
    ASSERT_FALSE(bytes.empty()) << line;
    EXPECT_EQ(Cp936ToUtf8(bytes), LiteralText(code)) << "no GBK form: " << line;
    written.insert(bytes);
  }

  std::multiset<std::string> nonAscii;
  for (const KeyLabelTable& table : KeyLabelTables())
    for (const CString& label : table.Labels())
      for (unsigned char byte : label)
        if (byte >= 0x80) {
          // The lead byte of a GBK pair is at least 0x81, so one high byte is enough to find a
          // Chinese label; the break keeps it from being inserted twice.
          nonAscii.insert(label);
          break;
        }
  EXPECT_EQ(written, nonAscii);
}

TEST(KeyLabelGroups, CoverTheTablesInOrderUnderTheirNames) {
  const std::vector<std::string> names = {
      "PunctuationPairLabels", "FaceKeyLabels",        "LanguageKeyLabels", "DigitRowLabels",
      "FunctionKeyLabels",     "PunctuationKeyLabels", "AlphaKeyLabels",    "LetterRowLabels",
      "SpecialKeyLabels",      "PageKeyLabels",        "LetterLabels",      "KeypadLayouts",
      "TopRowLabels",          "InitialLabels",        "FinalLabels",       "RadicalLabels",
      "PageMenuLabels",        "PopupRowLabels",       "AmountUnitLabels",  "ProductTitleLabel"};
  ASSERT_EQ(std::size(KeyLabelGroups), names.size());
  int next = 0;
  for (size_t g = 0; g < names.size(); ++g) {
    const KeyLabelGroup& group = KeyLabelGroups[g];
    EXPECT_EQ(group.name, names[g]);
    // Each group must start right after the one before it ended, so with the final check for 219
    // the groups cover 0 to 218 without gap or overlap.
    EXPECT_EQ(group.first, next);
    const auto tables = group.Tables();
    ASSERT_EQ(static_cast<int>(tables.size()), group.Count());
    EXPECT_EQ(tables.front().number, group.first);
    EXPECT_EQ(tables.back().number, group.last);
    next = group.last + 1;
  }
  EXPECT_EQ(next, 219);
}

TEST(KeyLabelGroups, NameTheRunsThePagesUse) {
  EXPECT_EQ(FunctionKeyLabels.Count(), 12);
  EXPECT_EQ(*FunctionKeyLabels.Tables()[11].labels, "F12");
  EXPECT_EQ(LetterLabels.Count(), 52);
  // Starting at H89 with 52 tables, the group ends at H140. Indexes into Tables() count from the
  // group's first table, not from H0.
  EXPECT_EQ(LetterLabels.Tables().front().labels, &H89);
  EXPECT_EQ(*LetterLabels.Tables().back().labels, "M");
  EXPECT_TRUE(RadicalLabels.Contains(197));
  EXPECT_TRUE(RadicalLabels.Contains(199));
  EXPECT_FALSE(RadicalLabels.Contains(200));
  EXPECT_TRUE(PageMenuLabels.Contains(200));
  EXPECT_EQ(PageMenuLabels.Tables()[0].labels, H200);
  EXPECT_EQ(KeypadLayouts.Tables()[1].count, 16);
  EXPECT_EQ(InitialLabels.Tables()[0][19], "r");
  EXPECT_EQ(ProductTitleLabel.Tables()[0].labels, &H218);
}

TEST(KeyLabelTables, ProductTitleNamesTheProductAndTheMakersAddress) {
  EXPECT_EQ(H218, "Korvane-www.korvane.net-invention & design");
  // Builds the same title from the shared constants, so changing one of them without the table, or
  // the other way round, fails here.
  EXPECT_EQ(H218,
            std::string(ProductName) + "-" + std::string(MakerWebAddress) + "-invention & design");
}

}  // namespace
}  // namespace korvane
