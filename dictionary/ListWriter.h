// Writes record lists in the byte format of RecordCodec.h, for the build-time
// generators of the dictionary libraries. A generator adds its lists, takes
// the bytes and the offsets, and emits the bytes as the library's constant
// list data (aligned to 4 bytes) with the offsets as list addresses.
//
// The writer refuses what a reader would misread and names the record:
//  - a record holding a NUL byte;
//  - a candidate record, after the first of its list, whose text after its
//    code letters starts with a capital 'B'..'Z' that no sharing letter
//    covers (the reader would take it for a sharing letter); a word whose
//    middle starts so, likewise (a share marker);
//  - a record whose stored form would read as the end record "FFFFF";
//  - a candidate record whose weight, with its weight letter spelled out,
//    is longer than the 7-digit sort key;
//  - a record or a list longer than the reader's limits;
//  - a list without records, an empty first candidate record, a word
//    shorter than two letters or without the list's key letters.
// As a last guard every list is read back with the reader right after it is
// written and must give back exactly what was added.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane::dictionary {

class ListFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ListWriter {
 public:
  // Pads with NUL bytes to the next 4-byte boundary. A key group's block of
  // candidate lists starts here.
  void AlignBlock();

  // Appends one candidate list right after what the writer holds and returns
  // its offset. Each record is the text that the reader gives back after the
  // entry's EntryCode and "^": code letters, word, TAB, weight; an empty text
  // is an empty record. `label` (an EntryCode, say) names the list in errors.
  std::size_t AddCandidateList(std::span<const std::string> records, std::string_view label = {});

  // Appends one word list on a 4-byte boundary and returns its offset. Every
  // word starts with firstLetter and ends with lastLetter (the key letters
  // as the reader spells them, lower case).
  std::size_t AddWordList(char firstLetter, char lastLetter, std::span<const std::string> words,
                          std::string_view label = {});

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t lists_ = 0;
};

}  // namespace korvane::dictionary
