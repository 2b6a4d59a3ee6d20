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
// (FirstSet = FirstRest, LastSet = LastRest); else, among the entries that
// match and whose sets hold only letters of the rests, one with the keying's
// FirstSet, then one with its LastSet, then any (the first in test order);
// else the first entry that matches.
int ChooseEntry(const KeyGroup& group, const QueryCut& cut);

// Phrase indexes per export, group and entry: lists[export][group][entry].
using ListContents = std::vector<std::vector<std::vector<std::vector<std::uint32_t>>>>;

// How the phrases of one export fared, keyed in full (both syllables whole).
struct PlacementStats {
  std::size_t phrases = 0;   // phrases whose first syllable has the export's HeadCode
  std::size_t spelled = 0;   // in the list of the entry their syllables spell
  std::size_t elsewhere = 0; // in the list of another entry that the lookup appends for them
  std::size_t unplaced = 0;  // no entry is appended for them
};

// Places every phrase once for each of its keyings that reaches an entry of
// the export of its HeadCode, and orders each list most frequent first.
// heads[i] belongs to the export of ordinal i + 1; stats, when given, gets
// one element per export.
ListContents PlacePhrases(const std::vector<HeadGroups>& heads, const std::vector<Phrase>& phrases,
                          std::vector<PlacementStats>* stats = nullptr);

}  // namespace lorvex004a::gen
