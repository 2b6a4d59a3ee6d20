// The two exports of liblorvexen: the word list of a word's first and last
// letter, for first letters A-J and K-Z.
#include <string_view>

#include "common/ByteString.h"
#include "dictionary/LibraryExports.h"
#include "lorvexen/WordListData.h"

namespace korvane::lorvexen {
namespace {

bool IsKeyLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Whether the last byte of a GBK string is a character of its own, not the
// second byte of a two-byte character (whose second byte may be 'A'-'Z').
bool EndsWithSingleByteCharacter(std::string_view word) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < word.size();) {
    last = i;
    const auto b = static_cast<unsigned char>(word[i]);
    i += (b >= 0x81 && b <= 0xFE && i + 1 < word.size()) ? 2 : 1;
  }
  return last + 1 == word.size();
}

// The list of the word's pair, when its first letter lies in first..last.
const char* WordListOf(const std::string& word, char rangeFirst, char rangeLast) {
  const std::string first = Left(word, 1);
  const std::string key = first + Right(word, 1);
  if (key.empty()) return nullptr;
  if (first[0] < rangeFirst || first[0] > rangeLast) return nullptr;
  if (!IsKeyLetter(key[1]) || !EndsWithSingleByteCharacter(word)) return nullptr;
  const std::int32_t offset = kWordListOffsets[key[0] - 'A'][key[1] - 'A'];
  return offset < 0 ? nullptr : korvane_lorvexen_word_lists + offset;
}

void Lookup(const std::string* word, std::vector<const char*>* wordLists, char rangeFirst,
            char rangeLast) {
  if (wordLists == nullptr) return;
  wordLists->push_back(word == nullptr ? nullptr : WordListOf(*word, rangeFirst, rangeLast));
}

}  // namespace
}  // namespace korvane::lorvexen

extern "C" {

__attribute__((visibility("default"))) void get_EnglishData_p_EN(
    const std::string* word, std::vector<const char*>* wordLists) {
  korvane::lorvexen::Lookup(word, wordLists, 'A', 'J');
}

__attribute__((visibility("default"))) void get_EnglishData_p_EN2(
    const std::string* word, std::vector<const char*>* wordLists) {
  korvane::lorvexen::Lookup(word, wordLists, 'K', 'Z');
}

}  // extern "C"
