// The stored form of one candidate list: its phrases as records in the
// record form the program's reader unpacks, then the end record.
#pragma once

#include <string>
#include <vector>

#include "lorvex004a/generator/Placement.h"

namespace lorvex004a::gen {

// The record text of a phrase as the reader gives it back after the entry's
// EntryCode and "^": its syllables joined by "-" as code letters (so the
// candidate lookup finds every letter of the phrase's pinyin, in order), the
// word, a TAB and the weight.
std::string RecordText(const Phrase& phrase);

// The list's bytes, written by the shared list writer; a list without
// phrases is the end record alone. Throws what the writer throws.
std::string EncodeList(const std::vector<const Phrase*>& phrases);

}  // namespace lorvex004a::gen
