// The stored form of one candidate list: its phrases as records in the
// record form the program's reader unpacks, then the end record.
#pragma once

#include <string>
#include <vector>

#include "lorvex004a/generator/Placement.h"

namespace lorvex004a::gen {

// The plain record of a phrase before front coding and scrambling: the code
// part (its syllables joined by "-") and the rest (word, TAB, weight text).
struct PlainRecord {
  std::string code;
  std::string rest;
};
PlainRecord RecordOf(const Phrase& phrase);

std::string EncodeList(const std::vector<const Phrase*>& phrases);

}  // namespace lorvex004a::gen
