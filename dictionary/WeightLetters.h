// Weight letters: one letter of a candidate record that stands for a decimal
// frequency d x 10^k (d 1-9, k 1-6). The generators pick the letters; the
// candidate lookups turn them back into numbers and sort by them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::dictionary {

// Width of the sort key that weights are left-filled to; a longer weight
// would sort by its first digits only.
inline constexpr std::size_t kWeightKeyWidth = 7;

// The decimal value of a weight letter ("a" 1000000, "L" 100000, "P" 90, ...),
// or empty for any byte that is not one of the 46 letters ("A", "B", "C",
// "E", "F" and "G" carry no weight).
std::string_view WeightLetterValue(char letter);

// The weight text as the lookups use it: a last character that is a weight
// letter is replaced by its value, after the characters before it ("3b"
// becomes "310000"); any other text stays as it is.
std::string ExpandWeight(std::string_view weight);

}  // namespace korvane::dictionary
