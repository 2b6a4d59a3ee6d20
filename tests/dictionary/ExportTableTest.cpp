// The table of every library's exports and the heads that the families ask.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "dictionary/DataLookup.h"

namespace korvane::dictionary {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for a negative value other than
// EOF, which a plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(ExportTable, OrdinalCountsAndOrdinalsOfEveryLibrary) {
  const std::map<Library, std::size_t> counts = {
      {Library::Lorvex001, 26},  {Library::Lorvex002a, 14}, {Library::Lorvex002b, 12},
      {Library::Lorvex003a, 14}, {Library::Lorvex003b, 12}, {Library::Lorvex004a, 15},
      {Library::Lorvex004b, 11}, {Library::Lorvex0056, 26}, {Library::LorvexEN, 2},
  };
  // at() throws for a library that the map lacks, so a library added to kAllLibraries fails here
  // until its count is entered.
  for (Library library : kAllLibraries) {
    const auto exports = LibraryExports(library);
    EXPECT_EQ(exports.size(), counts.at(library)) << LibraryName(library);
    for (std::size_t i = 0; i < exports.size(); ++i) {
      EXPECT_EQ(exports[i].library, library);
      // An ordinal is the position in the table plus one; Info below relies on this to turn an
      // ordinal back into an index.
      EXPECT_EQ(exports[i].ordinal, static_cast<int>(i) + 1);
    }
  }
}

TEST(ExportTable, SymbolsAreUniqueAndOrdinalsFollowTheNamesWithoutRegardToCase) {
  // The set lives across the libraries, so a symbol repeated in another library fails too, while
  // the order is compared only within one library.
  std::set<std::string> symbols;
  for (Library library : kAllLibraries) {
    const auto exports = LibraryExports(library);
    for (std::size_t i = 0; i < exports.size(); ++i) {
      EXPECT_TRUE(symbols.insert(exports[i].symbol).second) << exports[i].symbol;
      if (i > 0) {
        // Lowering matters for names such as "..._p_H4_2_m004": as "h4" it falls between "gg" and
        // "hh", but a capital H would sort before "aa". The strict comparison also rejects two
        // names that differ only in case.
        EXPECT_LT(Lower(exports[i - 1].symbol), Lower(exports[i].symbol)) << exports[i].symbol;
      }
    }
  }
}

TEST(ExportTable, FixedNamesOfLorvex004aAndLorvexEN) {
  const char* const names004a[] = {
      "get_ChineseData_p_aa_5_m004", "get_ChineseData_p_bb_5_m004", "get_ChineseData_p_cc_5_m004",
      "get_ChineseData_p_dd_5_m004", "get_ChineseData_p_ee_5_m004", "get_ChineseData_p_ff_5_m004",
      "get_ChineseData_p_gg_5_m004", "get_ChineseData_p_H4_2_m004", "get_ChineseData_p_hh_5_m004",
      "get_ChineseData_p_ii_5_m004", "get_ChineseData_p_ll_5_m004", "get_ChineseData_p_mm_5_m004",
      "get_ChineseData_p_nn_5_m004", "get_ChineseData_p_O0_2_m004", "get_ChineseData_p_oo_5_m004"};
  const char* const heads004a[] = {"l", "m", "n", "o", "p", "q", "r", "4",
                                   "s", "t", "w", "x", "y", "0", "z"};
  const auto exports = LibraryExports(Library::Lorvex004a);
  // The size is asserted first because the loop indexes 15 entries without another check.
  ASSERT_EQ(exports.size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_STREQ(exports[i].symbol, names004a[i]);
    EXPECT_STREQ(exports[i].head, heads004a[i]);
  }
  const auto english = LibraryExports(Library::LorvexEN);
  ASSERT_EQ(english.size(), 2u);
  EXPECT_STREQ(english[0].symbol, "get_EnglishData_p_EN");
  EXPECT_STREQ(english[1].symbol, "get_EnglishData_p_EN2");
}

// Ordinal 1 is index 0, so the ordinal must lie between 1 and the library's count. The reference
// points into what LibraryExports hands out, which must therefore be lasting storage and not a
// temporary container.
const ExportInfo& Info(const ExportRef& ref) {
  return LibraryExports(ref.library)[static_cast<std::size_t>(ref.ordinal - 1)];
}

TEST(ExportTable, EveryFamilyAsksEachOfTheTwentySixHeadsOnce) {
  const std::set<std::string> heads = {"a", "b", "c", "3", "d", "e", "f", "g", "h",
                                       "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                       "s", "4", "t", "w", "x", "y", "z", "0"};
  std::set<std::string> called;  // every Chinese export lies in exactly one family
  for (int length = kMinWordLength; length <= kMaxWordLength; ++length) {
    // A multiset keeps repeats: comparing it as a set finds missing or foreign heads, and
    // comparing its size with 26 finds a head asked twice.
    std::multiset<std::string> asked;
    for (const ExportRef& ref : FamilyCallOrder(length)) {
      asked.insert(Info(ref).head);
      EXPECT_TRUE(called.insert(Info(ref).symbol).second) << Info(ref).symbol;
    }
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), heads) << length;
    EXPECT_EQ(asked.size(), heads.size()) << length;
  }
  std::size_t chinese = 0;
  for (Library library : kAllLibraries) {
    if (library != Library::LorvexEN) chinese += LibraryExports(library).size();
  }
  // Five families of 26 calls make 130, the same as the Chinese exports counted by library; as no
  // symbol was inserted twice, none is left uncalled.
  EXPECT_EQ(called.size(), chinese);
}

TEST(ExportTable, SingleSyllablesAskTheHeadsInAlphabeticalOrder) {
  std::string heads;
  for (const ExportRef& ref : FamilyCallOrder(1)) heads += std::string(Info(ref).head) + " ";
  // The digit heads have places of their own: 3 after c, 4 after s, and 0 between y and z.
  EXPECT_EQ(heads, "a b c 3 d e f g h j k l m n o p q r s 4 t w x y 0 z ");
}

}  // namespace
}  // namespace korvane::dictionary
