// The family query and the English query, driven through recording fakes of
// the library exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "tests/dictionary/StoredLists.h"
#include "dictionary/FamilyQuery.h"

namespace korvane::dictionary {

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ExportRef; inside the unnamed namespace below it would not be found. Failed comparisons then
// show library and ordinal instead of raw bytes.
void PrintTo(const ExportRef& e, std::ostream* os) {
  *os << LibraryName(e.library) << "#" << e.ordinal;
}

namespace {

using test::kDe;
using test::kShi;
using test::StoredCandidateList;
using test::StoredWordList;
using ::testing::ElementsAre;

// What the fakes saw.
struct CallLog {
  // Library and ordinal of each call, in call order; they come from the template arguments of the
  // fake that ran, since the export's signature carries neither.
  std::vector<ExportRef> calls;
  std::vector<const void*> arrays;  // the EntryCode array of every call
  std::vector<std::string> codes;   // "first|last" of every call
};
// Global because the fakes are plain function pointers and can capture nothing. It has to be reset
// before each query whose calls are compared.
CallLog g_log;

// Each pair of arguments makes a separate function with its own address, and that is how a call
// through a bare pointer can be told apart. Nothing is appended to the two vectors, so a query
// over these fakes yields no records.
template <int LibraryIndex, int Ordinal>
void RecordingLookup(const std::string* first, const std::string* last,
                     std::vector<std::string>* entryCodes, std::vector<const char*>* lists) {
  g_log.calls.push_back({static_cast<Library>(LibraryIndex), Ordinal});
  g_log.arrays.push_back(entryCodes);
  g_log.codes.push_back(*first + "|" + *last);
  (void)lists;
}

template <int LibraryIndex, std::size_t... I>
constexpr std::array<ChineseDataLookup*, kFamilySize> FakesOf(std::index_sequence<I...>) {
  return {&RecordingLookup<LibraryIndex, static_cast<int>(I) + 1>...};
}

template <std::size_t... L>
constexpr auto AllFakes(std::index_sequence<L...>) {
  // Every row has kFamilySize fakes, even for a library with fewer exports, because std::array
  // deduces one element type for all rows. ResolveFake cuts off the surplus.
  return std::array{FakesOf<static_cast<int>(L)>(std::make_index_sequence<kFamilySize>{})...};
}

// Rows are found by the numeric value of Library, so the enum values must run from 0 without gaps
// up to the size of kAllLibraries.
constexpr auto kFakes = AllFakes(std::make_index_sequence<kAllLibraries.size()>{});

// A recording fake for every ordinal that the library has.
ChineseDataLookup* ResolveFake(Library library, int ordinal) {
  // An ordinal the library lacks gives null, not a surplus fake: Lorvex002b has 12 exports, so
  // ordinal 13 is refused although its row holds 26. A wrong ordinal in the call order then shows
  // up as a missing call.
  if (ordinal < 1 || ordinal > static_cast<int>(LibraryExports(library).size())) return nullptr;
  return kFakes[static_cast<std::size_t>(library)][static_cast<std::size_t>(ordinal - 1)];
}

std::vector<ExportRef> Ordinals(Library library, std::initializer_list<std::pair<int, int>> runs) {
  std::vector<ExportRef> refs;
  // Both ends of a run are included: {{1, 2}, {4, 4}, {3, 3}} gives 1, 2, 4, 3.
  for (auto [first, last] : runs) {
    for (int o = first; o <= last; ++o) refs.push_back({library, o});
  }
  return refs;
}

std::vector<ExportRef> Join(std::vector<ExportRef> a, const std::vector<ExportRef>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FamilyQuery, EachWordLengthCallsItsExportsInTheFixedOrder) {
  using L = Library;
  // Calls do not simply follow the ordinals. For length 1, ordinal 4 comes before 3 and 20 before
  // 19, because the call order follows the heads (c before 3, s before 4) and the ordinals follow
  // the symbol names. For lengths 2 to 4 the "b" library is called before the "a" library. Each
  // row adds up to 26 calls.
  const std::vector<ExportRef> expected[] = {
      Ordinals(L::Lorvex001, {{1, 2}, {4, 4}, {3, 3}, {5, 18}, {20, 20}, {19, 19}, {21, 26}}),
      Join(Ordinals(L::Lorvex002b, {{1, 12}}), Ordinals(L::Lorvex002a, {{1, 14}})),
      Join(Ordinals(L::Lorvex003b, {{1, 12}}), Ordinals(L::Lorvex003a, {{1, 14}})),
      Join(Ordinals(L::Lorvex004b, {{1, 11}}), Ordinals(L::Lorvex004a, {{1, 15}})),
      Ordinals(L::Lorvex0056, {{1, 26}}),
  };
  for (int length = 1; length <= 5; ++length) {
    // Without this reset the calls of the previous length would still be in the log.
    g_log = {};
    std::vector<std::string> out;
    QueryWordLibraries(MakeFamilyTable(length, ResolveFake), "la", "do2", &out);
    EXPECT_EQ(g_log.calls, expected[length - 1]) << "word length " << length;
    ASSERT_EQ(g_log.calls.size(), 26u);
    // Every call of one query gets the same codes and the same arrays.
    for (std::size_t i = 0; i < g_log.calls.size(); ++i) {
      EXPECT_EQ(g_log.codes[i], "la|do2");
      // The same address each time means that the exports append to one shared array, so entries
      // pile up in call order.
      EXPECT_EQ(g_log.arrays[i], g_log.arrays[0]);
    }
    EXPECT_TRUE(out.empty());
  }
  // Lengths just outside 1 to 5 give an empty order and not an error.
  EXPECT_TRUE(FamilyCallOrder(0).empty());
  EXPECT_TRUE(FamilyCallOrder(6).empty());
}

// Fakes that append entries, as a library's export does.
const std::string& ListA() {
  // Static, because the fakes hand out data() and the query reads through that pointer after the
  // fake has returned. In the second record the leading 'B' brings back the code letter "a" of the
  // first, so it reads as code "a" with its own word.
  static const std::string list = StoredCandidateList({"aA" + kDe + "\tb", "BA" + kShi + "\tc"});
  return list;
}
const std::string& ListB() {
  static const std::string list = StoredCandidateList({"xA" + kShi + "\td"});
  return list;
}

void AppendsThree(const std::string*, const std::string*, std::vector<std::string>* codes,
                  std::vector<const char*>* lists) {
  for (const char* code : {"l/2^a/do", "l/2^a/lo", "l/2^i/do"}) {
    codes->push_back(code);
    // code[4] is the character after '^': 'a' in the first two codes and 'i' in the third. Two
    // entries thus share the pointer to ListA and the third gets ListB.
    lists->push_back(code[4] == 'a' ? ListA().data() : ListB().data());
  }
}

void AppendsNullAndOneWithoutPointer(const std::string*, const std::string*,
                                     std::vector<std::string>* codes,
                                     std::vector<const char*>* lists) {
  codes->push_back("m/a^e/");
  lists->push_back(nullptr);
  // The code array is now longer than the pointer array, so a reader that indexes the pointers by
  // entry has to check their size first.
  codes->push_back("m/a^o/");  // no pointer at its index
}

void AppendsNothing(const std::string*, const std::string*, std::vector<std::string>*,
                    std::vector<const char*>*) {}

TEST(FamilyQuery, ListsAreReadInEntryOrderEachRecordWithItsEntryCode) {
  const std::array<ChineseDataLookup*, 3> family = {&AppendsNothing, &AppendsThree,
                                                    &AppendsNothing};
  std::vector<std::string> out = {"earlier"};
  QueryWordLibraries(family, "la", "do2", &out);
  // The two records of ListA appear twice, once under each entry code, followed by the one of
  // ListB. "earlier" stays in front because results are appended to the caller's vector.
  EXPECT_THAT(out, ElementsAre("earlier", "l/2^a/do^a" + kDe + "\tb", "l/2^a/do^a" + kShi + "\tc",
                               "l/2^a/lo^a" + kDe + "\tb", "l/2^a/lo^a" + kShi + "\tc",
                               "l/2^i/do^x" + kShi + "\td"));
}

TEST(FamilyQuery, NullListsEntriesWithoutPointerAndEmptyFamiliesGiveNothing) {
  std::vector<std::string> out = {"kept"};
  // The null slot stands for an export that could not be resolved; the query has to step over it
  // and go on.
  const std::array<ChineseDataLookup*, 3> family = {&AppendsNullAndOneWithoutPointer, nullptr,
                                                    &AppendsNothing};
  QueryWordLibraries(family, "ma", "e", &out);
  EXPECT_THAT(out, ElementsAre("kept"));
}

TEST(FamilyQuery, ExtentBoundsTheWalk) {
  // The extent says the data ends right after the first list's first record:
  // the walk stops there without its end record.
  const std::array<ChineseDataLookup*, 1> family = {&AppendsThree};
  std::vector<std::string> out;
  // find stops at the NUL that closes the first record, and the 1 includes that NUL, so this
  // record is still whole within the extent.
  const std::size_t firstRecord = ListA().find('\0') + 1;
  QueryWordLibraries(family, "la", "do2", &out, [&](const char* list) {
    return list == ListA().data() ? firstRecord : ListB().size();
  });
  EXPECT_THAT(out, ElementsAre("l/2^a/do^a" + kDe + "\tb", "l/2^a/lo^a" + kDe + "\tb",
                               "l/2^i/do^x" + kShi + "\td"));
}

TEST(FamilyQuery, AListThatEndsWithoutItsEndRecordIsReported) {
  const std::array<ChineseDataLookup*, 1> family = {&AppendsThree};
  const std::size_t firstRecord = ListA().find('\0') + 1;
  std::vector<const char*> unended;
  std::vector<std::string> out;
  QueryWordLibraries(
      family, "la", "do2", &out,
      [&](const char* list) { return list == ListA().data() ? firstRecord : ListB().size(); },
      [&](const char* list) { unended.push_back(list); });
  // ListA is reported twice because two entries point to it: reports go by entry, not by distinct
  // list. ListB has its full size and is not reported.
  EXPECT_EQ(unended, (std::vector<const char*>{ListA().data(), ListA().data()}));
  unended.clear();
  out.clear();
  // With an empty extent function the walk is ended by each list's own end record.
  QueryWordLibraries(family, "la", "do2", &out, {},
                     [&](const char* list) { unended.push_back(list); });
  EXPECT_TRUE(unended.empty()) << "whole lists are not reported";
  EXPECT_EQ(out.size(), 5u);
}

// English: a fake export that records the word and answers with one list.
std::vector<std::string> g_englishWords;
// Points into a string local to the running test, so a test must set it before its first query.
const char* g_englishList = nullptr;
bool g_appendNothing = false;

void EnglishFake(const std::string* word, std::vector<const char*>* lists) {
  g_englishWords.push_back(*word);
  // A null g_englishList still appends one element, a null pointer. That is a different case from
  // appending nothing, where even the first element does not exist.
  if (!g_appendNothing) lists->push_back(g_englishList);
}

TEST(EnglishQuery, WordsCarryTheCodesKeyLettersInLowerCase) {
  const std::string list = StoredWordList({"ell", "Bi", "al"});
  g_englishList = list.data();
  g_englishWords.clear();
  g_appendNothing = false;
  std::vector<std::string> words;
  QueryEnglishLibrary(&EnglishFake, "HelO", &words);
  EXPECT_THAT(g_englishWords, ElementsAre("HelO"));
  // The export gets the code as typed, while H and O return as the lower-case ends of each word.
  // "ell" gives "hello"; 'B' in "Bi" keeps the two letters "el", giving "helio"; "al" has no
  // marker and gives "halo".
  EXPECT_THAT(words, ElementsAre("hello", "helio", "halo"));
}

TEST(EnglishQuery, NoListOrNoKeyLettersGiveNoWordsOrBareMiddles) {
  const std::string list = StoredWordList({"ell"});
  std::vector<std::string> words;
  g_appendNothing = false;
  g_englishList = nullptr;
  QueryEnglishLibrary(&EnglishFake, "HO", &words);
  EXPECT_TRUE(words.empty());
  g_appendNothing = true;  // an export that breaks its promise of one element
  QueryEnglishLibrary(&EnglishFake, "HO", &words);
  EXPECT_TRUE(words.empty());
  // A last character that is not a letter: no key letters.
  g_appendNothing = false;
  g_englishList = list.data();
  QueryEnglishLibrary(&EnglishFake, "H-", &words);
  // Without key letters the middle is returned bare: not even the valid 'H' is put in front. The
  // empty code below behaves the same.
  EXPECT_THAT(words, ElementsAre("ell"));
  words.clear();
  QueryEnglishLibrary(&EnglishFake, "", &words);
  EXPECT_THAT(words, ElementsAre("ell"));
  words.clear();
  QueryEnglishLibrary(nullptr, "HO", &words);
  EXPECT_TRUE(words.empty());
}

}  // namespace
}  // namespace korvane::dictionary
