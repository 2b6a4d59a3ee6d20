// Reader of the phrase data: the words of one length (four characters for
// liblorvex004a) that the candidate lists are filled from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/generator/Placement.h"

namespace lorvex004a::gen {

// One phrase per line: the word (UTF-8), a TAB, its toneless pinyin syllables
// separated by blanks, a TAB, its frequency, a TAB, its weight letter. Lines
// that are not `characters` Chinese characters with as many plain syllables,
// a number and a letter are skipped; a word with the same pinyin twice is
// kept once, at its higher frequency. Returns the number of lines skipped
// through skipped.
std::vector<Phrase> ParsePhrases(std::string_view text, std::size_t& skipped,
                                 std::size_t characters = 4);

}  // namespace lorvex004a::gen
