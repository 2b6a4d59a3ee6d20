// The 18 keys of the shape-code grid and their key letters.
//
// The grid has six key columns e, i, o, v, a, j (left to right) and three key
// rows 1, 2, 3 (top to bottom). Each key stands for one keyboard letter, the
// letter that a shape-code input method expects for it. A tap on a key is
// typed as its letter, a stroke from one key to another as the start key's
// letter followed by the end key's, and a key named twice (a stroke that
// leaves the grid naming its start key) as its letter twice.
//
// A key is written row digit first ("1e", the name of a tap) or column
// letter first ("e1").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::shapecode {

inline constexpr int kKeyColumns = 6;
inline constexpr int kKeyRows = 3;

// The column letters, left to right.
inline constexpr std::string_view kColumnLetters = "eiovaj";

// The letters of the grid's special key (the one that stands for the
// radicals 井 and 开): the same letters as the key o3 named twice.
inline constexpr std::string_view kSpecialKeyLetters = "mm";

// A key by its place: column 0-5 (e .. j), row 0-2 (key rows 1-3).
struct Key {
  int column = 0;
  int row = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

bool IsKey(Key key);

// The key letter of a key of the grid; '\0' for a place outside it.
char ImeKeyLetter(Key key);

// The letters a tap on the key types (one letter).
std::string TapLetters(Key key);
// The letters of the key named twice (two letters).
std::string DoubledLetters(Key key);
// The letters of a stroke from start to end: the tap's letter when both are
// the same key, else the start key's letter followed by the end key's.
// Empty when either place lies outside the grid.
std::string StrokeLetters(Key start, Key end);

// The two ways of writing a key, and back. The parsers accept exactly the
// two-character names ("1e" .. "3j", "e1" .. "j3").
std::string RowFirstName(Key key);
std::string ColumnFirstName(Key key);
std::optional<Key> KeyFromRowFirstName(std::string_view name);
std::optional<Key> KeyFromColumnFirstName(std::string_view name);

}  // namespace korvane::shapecode
