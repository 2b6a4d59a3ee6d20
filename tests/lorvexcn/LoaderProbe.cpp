// A program linked as quenda3 links the dictionary libraries: it asks every
// word length's family once, as the candidate lookup would, and prints "ok"
// with the number of records found. The loader test starts it with and
// without each library.
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"

#ifdef KORVANE_LOADER_ALL_LIBRARIES
#include "dictionary/LinkedLibraries.h"
#else
// Until the English library is part of the build: the Chinese exports linked
// by their symbols, as LinkedLibraries.cpp links them.
#include "dictionary/LibraryExports.h"

namespace {

using korvane::dictionary::Library;

struct LinkedChinese {
  Library library;
  int ordinal;
  ChineseDataLookup* lookup;
};

constexpr LinkedChinese kChinese[] = {
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) {Library::library, ordinal, &symbol},
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range)
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
};

ChineseDataLookup* Linked(Library library, int ordinal) {
  for (const LinkedChinese& e : kChinese)
    if (e.library == library && e.ordinal == ordinal) return e.lookup;
  return nullptr;
}

}  // namespace
#endif

int main() {
  using namespace korvane::dictionary;
  // The codes of "ba", "ZoG-guo", "tiaN-aN-meN", "da-jiG-xiao-guai" and
  // "ZoG-guo-goG-CaN-daG" as the lookups send them.
  const std::vector<std::pair<std::string, std::string>> codes = {
      {"b", "a"}, {"0ong", "guo"}, {"tian", "me5"}, {"da", "guai"}, {"0ong", "da2"}};
  std::size_t records = 0;
  for (int n = kMinWordLength; n <= kMaxWordLength; ++n) {
#ifdef KORVANE_LOADER_ALL_LIBRARIES
    const FamilyTable family = LinkedFamily(n);
#else
    const FamilyTable family = MakeFamilyTable(n, Linked);
#endif
    for (ChineseDataLookup* lookup : family) {
      if (lookup == nullptr) {
        std::fprintf(stderr, "a lookup of word length %d is not linked\n", n);
        return 1;
      }
    }
    std::vector<std::string> out;
    QueryWordLibraries(family, codes[n - 1].first, codes[n - 1].second, &out);
    if (out.empty()) {
      std::fprintf(stderr, "the query of word length %d found nothing\n", n);
      return 1;
    }
    records += out.size();
  }
#ifdef KORVANE_LOADER_ALL_LIBRARIES
  std::vector<std::string> words;
  QueryEnglishLibrary(LinkedEnglishExport(2), "WorD", &words);
  records += words.size();
#endif
  std::printf("ok %zu\n", records);
  return 0;
}
