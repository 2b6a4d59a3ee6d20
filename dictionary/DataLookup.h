// The two lookup call shapes that every dictionary library exports and that
// quenda3 calls, the table of every library's exports by ordinal, and the
// fixed order in which quenda3 calls the Chinese libraries per word length.
//
// Ownership across the library boundary: the caller creates and owns both
// vectors and the strings in them; a lookup only appends. The `const char*`
// elements point into the library's constant list data, which lives as long
// as the library is loaded and is never written or freed. No lookup keeps
// state between calls.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

extern "C" {

// A Chinese lookup: for every entry that the two syllable codes (GBK bytes)
// meet it appends the entry's EntryCode to `entryCodes` and, at the same
// index, the address of the entry's candidate list to `candidateLists`.
typedef void ChineseDataLookup(const std::string* firstSyllableCode,
                               const std::string* lastSyllableCode,
                               std::vector<std::string>* entryCodes,
                               std::vector<const char*>* candidateLists);

// An English lookup: appends exactly one element to `wordLists`, the word list
// of the word's first and last letter, or a null pointer.
typedef void EnglishDataLookup(const std::string* word, std::vector<const char*>* wordLists);

}  // extern "C"

namespace korvane::dictionary {

enum class Library {
  Lorvex001,
  Lorvex002a,
  Lorvex002b,
  Lorvex003a,
  Lorvex003b,
  Lorvex004a,
  Lorvex004b,
  Lorvex0056,
  LorvexEN,
};

inline constexpr std::array<Library, 9> kAllLibraries = {
    Library::Lorvex001,  Library::Lorvex002a, Library::Lorvex002b,
    Library::Lorvex003a, Library::Lorvex003b, Library::Lorvex004a,
    Library::Lorvex004b, Library::Lorvex0056, Library::LorvexEN,
};

// One export of one library. `ordinal` counts from 1. `head` is the HeadCode
// the export serves (the first character of a first-syllable code: a letter,
// or "3" ch, "4" sh, "0" zh); for LorvexEN the range of first letters.
struct ExportInfo {
  Library library;
  int ordinal;
  const char* symbol;
  const char* head;
};

// The library's name as in its file name ("Lorvex001", ..., "LorvexEN").
const char* LibraryName(Library library);

// Every export of the library in ordinal order (element i is ordinal i + 1).
std::span<const ExportInfo> LibraryExports(Library library);

// One call of a family query.
struct ExportRef {
  Library library;
  int ordinal;
  friend bool operator==(const ExportRef&, const ExportRef&) = default;
};

inline constexpr int kFamilySize = 26;
inline constexpr int kMinWordLength = 1;
inline constexpr int kMaxWordLength = 5;

// The 26 exports that the query of one word length (1 to 5) calls, in call
// order; an empty span for any other length.
std::span<const ExportRef> FamilyCallOrder(int wordLength);

// A family's lookups in call order, as the family query takes them.
using FamilyTable = std::array<ChineseDataLookup*, kFamilySize>;

// Builds the lookup table of one word length from a resolver that maps
// (library, ordinal) to a lookup: quenda3 passes the linked exports, tests
// pass fakes. An unknown word length gives a table of null lookups.
template <class Resolver>
FamilyTable MakeFamilyTable(int wordLength, Resolver&& resolve) {
  FamilyTable table{};
  std::span<const ExportRef> order = FamilyCallOrder(wordLength);
  for (std::size_t i = 0; i < order.size() && i < table.size(); ++i) {
    table[i] = resolve(order[i].library, order[i].ordinal);
  }
  return table;
}

}  // namespace korvane::dictionary
