/*
 * Translates places on the grid into key letters and written names, and reads such names back into
 * places. The writers test the place before indexing the letter tables, so a place outside the
 * grid gives '\0' or an empty string. The two parsers check the length and then share one helper,
 * handing it the same two characters in a fixed order.
 */
#include "shapecode/KeyLetters.h"

namespace korvane::shapecode {

namespace {

// Row by row, columns e, i, o, v, a, j. The 18 letters are distinct; a, b,
// g, p, q, t, y and z belong to no key.
constexpr char kKeyLetters[kKeyRows][kKeyColumns + 1] = {
    "ehdukj",
    "niolxw",
    "cfmvrs",
};

}  // namespace

bool IsKey(Key key) {
  return key.column >= 0 && key.column < kKeyColumns && key.row >= 0 && key.row < kKeyRows;
}

char ImeKeyLetter(Key key) { return IsKey(key) ? kKeyLetters[key.row][key.column] : '\0'; }

std::string TapLetters(Key key) {
  return IsKey(key) ? std::string(1, ImeKeyLetter(key)) : std::string();
}

std::string DoubledLetters(Key key) {
  return IsKey(key) ? std::string(2, ImeKeyLetter(key)) : std::string();
}

std::string StrokeLetters(Key start, Key end) {
  if (!IsKey(start) || !IsKey(end)) return {};
  // A stroke that ends where it began gives one letter, not two; e1 to o3 gives "em".
  if (start == end) return TapLetters(start);
  return {ImeKeyLetter(start), ImeKeyLetter(end)};
}

std::string RowFirstName(Key key) {
  if (!IsKey(key)) return {};
  return {static_cast<char>('1' + key.row), kColumnLetters[key.column]};
}

std::string ColumnFirstName(Key key) {
  if (!IsKey(key)) return {};
  return {kColumnLetters[key.column], static_cast<char>('1' + key.row)};
}

namespace {

std::optional<Key> KeyFromParts(char columnLetter, char rowDigit) {
  std::size_t column = kColumnLetters.find(columnLetter);
  // The letter's index in kColumnLetters is the column: 'a' with '2' gives column 4, row 1.
  if (column == std::string_view::npos || rowDigit < '1' || rowDigit > '3') return std::nullopt;
  return Key{static_cast<int>(column), rowDigit - '1'};
}

}  // namespace

std::optional<Key> KeyFromRowFirstName(std::string_view name) {
  if (name.size() != 2) return std::nullopt;
  return KeyFromParts(name[1], name[0]);
}

std::optional<Key> KeyFromColumnFirstName(std::string_view name) {
  if (name.size() != 2) return std::nullopt;
  return KeyFromParts(name[0], name[1]);
}

}  // namespace korvane::shapecode
