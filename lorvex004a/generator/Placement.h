// Which candidate list each phrase goes into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/KeyTest.h"
#include "lorvex004a/generator/KeyGroupFile.h"

namespace lorvex004a::gen {

struct Phrase {
  std::string word;                    // code page 936
  std::vector<std::string> syllables;  // toneless pinyin, normalised
  std::uint64_t frequency = 0;
  std::string weight;  // weight text of its records
};

// The entry of the group that takes a phrase keyed as `cut` and asked with
// the composition letters `asked` (AskedLetters), or -1 when no entry does.
// Only an entry that the lookup appends for the keying and whose sets hold
// letters of the composition alone can take it: the candidate filters refuse
// a record that shows them any other letter (RecordAcceptable). Among those:
// the entry the keying spells (FirstSet = FirstRest, LastSet = LastRest);
// else, among the ones whose sets hold only letters of the rests, one with
// the keying's FirstSet, then one with its LastSet, then any (the first in
// test order); else the first.
int ChooseEntry(const KeyGroup& group, const QueryCut& cut, std::string_view asked);

// Phrase indexes per export, group and entry: lists[export][group][entry].
using ListContents = std::vector<std::vector<std::vector<std::vector<std::uint32_t>>>>;

// How the phrases of one export fared, keyed in full (both syllables whole).
struct PlacementStats {
  std::size_t phrases = 0;    // phrases whose first syllable has the export's HeadCode
  std::size_t spelled = 0;    // in the list of the entry their syllables spell
  std::size_t elsewhere = 0;  // in the list of another entry that the lookup appends for them
  std::size_t unplaced = 0;   // no entry is appended for them
  std::size_t refused =
      0;  // entries are appended for them, but each holds a letter foreign to them
};

// Places every phrase once for each of its keyings that reaches an entry of
// the export of its HeadCode that can take it (ChooseEntry), and orders each
// list most frequent first. A keying whose composition lacks letters of the
// phrase itself places nothing: the filters refuse the phrase from any list.
// heads[i] belongs to the export of ordinal i + 1; stats, when given, gets
// one element per export.
ListContents PlacePhrases(const std::vector<HeadGroups>& heads, const std::vector<Phrase>& phrases,
                          std::vector<PlacementStats>* stats = nullptr);

}  // namespace lorvex004a::gen
