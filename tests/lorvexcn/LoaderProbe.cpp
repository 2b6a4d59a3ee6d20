// A program linked as quenda3 links the dictionary libraries: it asks every
// word length's family once, as the candidate lookup would, and prints "ok"
// with the number of records found. The loader test starts it with and
// without each library.
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"
#include "dictionary/LinkedLibraries.h"

int main() {
  using namespace korvane::dictionary;
  // The codes of "ba", "ZoG-guo", "tiaN-aN-meN", "da-jiG-xiao-guai" and
  // "ZoG-guo-goG-CaN-daG" as the lookups send them.
  const std::vector<std::pair<std::string, std::string>> codes = {
      {"b", "a"}, {"0ong", "guo"}, {"tian", "me5"}, {"da", "guai"}, {"0ong", "da2"}};
  std::size_t records = 0;
  for (int n = kMinWordLength; n <= kMaxWordLength; ++n) {
    const FamilyTable family = LinkedFamily(n);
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
  std::vector<std::string> words;
  QueryEnglishLibrary(LinkedEnglishExport(2), "WorD", &words);
  records += words.size();
  std::printf("ok %zu\n", records);
  return 0;
}
