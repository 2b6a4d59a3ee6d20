// The word list of a word's first and last letter, over the offset table and
// list block of liblorvexen (WordListData.h) or a copy of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ByteString.h"
#include "lorvexen/WordListData.h"

namespace korvane::lorvexen {

// The offset table and the list block. listBytes comes from where the block
// ends in the link, not from the data.
struct WordListTables {
  const std::int32_t (*offsets)[kLetters];
  const char* lists;
  std::size_t listBytes;
};

inline bool IsKeyLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Whether the last byte of a GBK string is a character of its own, not the
// second byte of a two-byte character (whose second byte may be 'A'-'Z').
inline bool EndsWithSingleByteCharacter(std::string_view word) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < word.size();) {
    last = i;
    const auto b = static_cast<unsigned char>(word[i]);
    i += (b >= 0x81 && b <= 0xFE && i + 1 < word.size()) ? 2 : 1;
  }
  return last + 1 == word.size();
}

// The list of the word's pair, when its first letter lies in first..last;
// null otherwise. An offset outside the list block (damaged data) gives null
// and sets *damaged.
inline const char* WordListOf(const WordListTables& tables, const std::string& word,
                              char rangeFirst, char rangeLast, bool* damaged) {
  const std::string first = Left(word, 1);
  const std::string key = first + Right(word, 1);
  if (key.empty()) return nullptr;
  if (first[0] < rangeFirst || first[0] > rangeLast) return nullptr;
  if (!IsKeyLetter(key[1]) || !EndsWithSingleByteCharacter(word)) return nullptr;
  const std::int32_t offset = tables.offsets[key[0] - 'A'][key[1] - 'A'];
  if (offset < 0) return nullptr;
  if (static_cast<std::size_t>(offset) >= tables.listBytes) {
    *damaged = true;
    return nullptr;
  }
  return tables.lists + offset;
}

}  // namespace korvane::lorvexen
