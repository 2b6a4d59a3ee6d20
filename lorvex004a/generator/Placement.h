// Which candidate list each phrase goes into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lorvex004a/KeyTest.h"
#include "lorvex004a/generator/KeyGroupFile.h"

namespace lorvex004a::gen {

struct Phrase {
  std::string word;                    // code page 936
  std::vector<std::string> syllables;  // toneless pinyin, normalised
  std::uint64_t frequency = 0;
  std::string weight;                  // weight text of its records
};

// The entry of the group that takes a phrase keyed as `cut`, or -1 when the
// lookup appends nothing for it. Preferred: the entry the keying spells
// (FirstSet = FirstRest, LastSet = LastRest); then the first entry, in test
// order, that matches and whose sets hold only letters of the rests; then the
// first entry that matches.
int ChooseEntry(const KeyGroup& group, const QueryCut& cut);

// Phrase indexes per export, group and entry: lists[export][group][entry].
using ListContents = std::vector<std::vector<std::vector<std::vector<std::uint32_t>>>>;

// Places every phrase once for each of its keyings that reaches an entry of
// the export of its HeadCode, and orders each list most frequent first.
// heads[i] belongs to the export of ordinal i + 1.
ListContents PlacePhrases(const std::vector<HeadGroups>& heads, const std::vector<Phrase>& phrases);

}  // namespace lorvex004a::gen
