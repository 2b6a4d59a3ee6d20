// The pinyin syllable table (579 keys): the strings the pinyin pad may type,
// some of them respelled (the v the ü/r cell records becomes u; a few
// shortcuts for syllables beginning with r).
#pragma once

#include <string>
#include <unordered_map>

namespace korvane::pelmora {

// Every key with the form it is accepted as (a kept key maps to itself).
const std::unordered_map<std::string, std::string>& SyllableTable();

// Rewrites the candidate to its accepted form, or to "" when the table has
// no such key ("ev" is taken as "er"). Case-sensitive, whole-string match.
void NormalizeSyllable(std::string& candidate);

}  // namespace korvane::pelmora
