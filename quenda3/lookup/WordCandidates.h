// The weights of the characters of a word, for the word lookups.
#pragma once

#include <string_view>

#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

// The MarkerLetters of a loose match with their compact letters spelled out.
CString SpellMarkers(CString markers);
// A word's weight with the first two listed character frequencies added;
// the second value is read up to its first non-digit.
long long WeightWithCharWeights(std::string_view word, std::string_view weight);

}  // namespace korvane::lookup
