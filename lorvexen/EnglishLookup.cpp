// The two exports of liblorvexen: the word list of a word's first and last
// letter, for first letters A-J and K-Z.
#include <atomic>
#include <cstdio>

#include "dictionary/LibraryExports.h"
#include "lorvexen/WordListData.h"
#include "lorvexen/WordListLookup.h"

namespace korvane::lorvexen {
namespace {

// Appends exactly one element per call when there is a vector to append to: the list, or null when
// the word is null or has no list in this range.
void Lookup(const std::string* word, std::vector<const char*>* wordLists, char rangeFirst,
            char rangeLast) {
  if (wordLists == nullptr) return;
  if (word == nullptr) {
    wordLists->push_back(nullptr);
    return;
  }
  const WordListTables tables{
      kWordListOffsets, korvane_lorvexen_word_lists,
      static_cast<std::size_t>(korvane_lorvexen_word_lists_end - korvane_lorvexen_word_lists)};
  bool damaged = false;
  wordLists->push_back(WordListOf(tables, *word, rangeFirst, rangeLast, &damaged));
  // Both exports share this flag, and the exchange lets a single caller print, even when several
  // threads meet damaged data at once.
  static std::atomic<bool> reported{false};
  if (damaged && !reported.exchange(true)) {
    std::fprintf(stderr,
                 "liblorvexen.so: the word list of a letter pair lies outside the library's "
                 "data; the library is damaged, and such lists are skipped\n");
  }
}

}  // namespace
}  // namespace korvane::lorvexen

extern "C" {

// "JACK" is answered here from the list of JK, while "KIND" gets null. Letters are compared as
// upper case, so "jack" gets null as well.
__attribute__((visibility("default"))) void get_EnglishData_p_EN(
    const std::string* word, std::vector<const char*>* wordLists) {
  korvane::lorvexen::Lookup(word, wordLists, 'A', 'J');
}

__attribute__((visibility("default"))) void get_EnglishData_p_EN2(
    const std::string* word, std::vector<const char*>* wordLists) {
  korvane::lorvexen::Lookup(word, wordLists, 'K', 'Z');
}

}  // extern "C"
