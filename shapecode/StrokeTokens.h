// The stroke tokens of the shape-code grid and the key letters they are
// typed as.
//
// Every action on the grid is named by a token of two or three characters:
// a tap ("2o", row digit and column letter), a key named column first ("o2",
// a release above the grid), a stroke from one key to another ("a5", "7o",
// "hv6": column letters and a row code) or the special token "vl". There
// are 343 of them, pairwise distinct; each is typed as one letter (a tap) or
// two (every other token).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shapecode/KeyLetters.h"

namespace korvane::shapecode {

// The token of the grid's special key (井 开).
inline constexpr std::string_view kSpecialToken = "vl";

// The column letters of a stroke from the start column to the end column.
// Columns are given as their letter ("e", "i", "o", "a", "j"), but column v
// as "v" and the key's row digit ("v1", "v2", "v3"). An end column outside
// these eight gives " " (or "v " from column v); a start column outside
// them gives "".
std::string strchget(std::string_view strx, std::string_view stry);

// The row code of a stroke from start row to end row ("1" to "3"): one digit
// 4-9, or "f" and a digit 7-9 when the digit goes in front of the letters.
// Any other pair gives "".
std::string strnumchget(std::string_view strn1, std::string_view strn2);

// The column argument of strchget for a key ("v2" for the key v2, else the
// column letter).
std::string ColumnArgument(Key key);

// The token of a stroke from start to end: the tap when they are the same
// key, else the stroke token (column letters and row code, the digit first
// when the row code says so), with the nine pairs that take another token
// so that every ordered pair of keys has its own. "" when either place
// lies outside the grid.
std::string StrokeToken(Key start, Key end);

// The key letters a token is typed as; nothing for a string that is no
// token (exact, case-sensitive comparison).
std::optional<std::string> TokenImeKeys(std::string_view token);

// Every token, in no particular order.
const std::vector<std::string>& AllTokens();

// Keys written row digit first ("1a") and the special token, to the
// radical that the shape-code pad's caption shows for them ("忄", "井");
// "" for anything else. UTF-8.
std::string KeyRadical(std::string_view rowFirstName);

}  // namespace korvane::shapecode
