/*
 * Builds the token of a stroke from two parts, column letters cut out of a string per start column
 * and a row code from a three-by-three table. Nine pairs are answered from a list of exceptions
 * before that rule is tried. The way back is not computed: on first use every key and every
 * ordered pair of keys is run through the same functions to fill one map, which then answers both
 * the lookup of a token and the list of all tokens.
 */
#include "shapecode/StrokeTokens.h"

#include <map>

namespace korvane::shapecode {

namespace {

struct ColumnString {
  std::string_view start;
  std::string_view letters;  // the blanks at the end belong to it
};

// v1 and v3 share one string; their strokes still differ through the row code, as v1 to i1 is
// "hv4" and v3 to i1 is "7hv".
constexpr ColumnString kColumnStrings[] = {
    {"i", "ixzcbxvzvcv     "}, {"a", "fasgdavsvgv     "}, {"j", "hyjupyvjvuv     "},
    {"e", "trweqrvwvev     "}, {"o", "lkmnokvmvnv     "}, {"v2", "fvavsvgvdvvv "},
    {"v1", "hvyvjvuvpvvv "},   {"v3", "hvyvjvuvpvvv "},
};

// n counts characters from the front of the start column's string, up to the letter wanted. Where
// two characters are taken, the second lies one further on.
struct Position {
  std::string_view end;
  int n;
};

// Where the letters for an end column lie in the start column's string.
constexpr Position kPlainStartPositions[] = {
    {"i", 1}, {"a", 2}, {"j", 3}, {"e", 4}, {"o", 5}, {"v2", 6}, {"v1", 8}, {"v3", 10},
};
constexpr Position kColumnVStartPositions[] = {
    {"i", 1}, {"a", 3}, {"j", 5}, {"e", 7}, {"o", 9}, {"v1", 11}, {"v2", 11}, {"v3", 11},
};
// Lands among the blanks at the end of a string, which is how an unknown end column comes out as "
// " or "v ".
constexpr int kUnknownEndPosition = 13;

template <size_t N>
int PositionOf(const Position (&table)[N], std::string_view end) {
  for (const Position& p : table)
    if (p.end == end) return p.n;
  return kUnknownEndPosition;
}

bool IsColumnV(std::string_view column) {
  return column == "v1" || column == "v2" || column == "v3";
}

// The last `count` characters of the first `length` characters of s (of
// the whole of s when it is shorter).
std::string LastOfFirst(std::string_view s, size_t length, size_t count) {
  std::string_view head = s.substr(0, std::min(length, s.size()));
  return std::string(head.substr(head.size() >= count ? head.size() - count : 0));
}

// The nine pairs of keys (column first) whose token by the rule belongs to
// another pair, and the token they take instead.
struct Exception {
  std::string_view start, end, token;
};
// By the rule v2 to j1 would be "sv7", which a2 to v1 gives already, so it takes the unused "sv5".
// A change to the strings or row codes calls for a new look at this list.
constexpr Exception kExceptions[] = {
    {"v2", "j1", "sv5"}, {"j3", "v1", "4jv"}, {"j1", "v1", "5jv"},
    {"a2", "v3", "gv4"}, {"v3", "a2", "5yv"}, {"v2", "a2", "av4"},
    {"v1", "a2", "4yv"}, {"v3", "e3", "5uv"}, {"v1", "e3", "6uv"},
};

// Keys written row first, and their radicals, in one order.
constexpr std::string_view kRadicalKeys = "1a1e1i1j1o1v2a2e2i2j2o2v3a3e3i3j3o3v";
constexpr std::string_view kRadicals[] = {
    "忄", "勹", "艹", "力", "中", "又", "八", "月", "十",
    "之", "口", "亻", "人", "广", "扌", "几", "且", "女",
};

std::map<std::string, std::string, std::less<>> BuildTokenTable() {
  std::map<std::string, std::string, std::less<>> table;
  for (int c = 0; c < kKeyColumns; ++c)
    for (int r = 0; r < kKeyRows; ++r) {
      Key start{c, r};
      table.emplace(ColumnFirstName(start), DoubledLetters(start));
      // These loops include the start key itself, which adds its tap. In all 18 doubled names, 324
      // pairs and the special token make 343. emplace would silently drop a repeated token, so
      // they must be distinct.
      for (int c2 = 0; c2 < kKeyColumns; ++c2)
        for (int r2 = 0; r2 < kKeyRows; ++r2)
          table.emplace(StrokeToken(start, Key{c2, r2}), StrokeLetters(start, Key{c2, r2}));
    }
  table.emplace(std::string(kSpecialToken), std::string(kSpecialKeyLetters));
  return table;
}

const std::map<std::string, std::string, std::less<>>& TokenTable() {
  static const auto table = BuildTokenTable();
  return table;
}

}  // namespace

std::string strchget(std::string_view strx, std::string_view stry) {
  const ColumnString* column = nullptr;
  for (const ColumnString& c : kColumnStrings)
    if (c.start == strx) column = &c;
  if (!column) return {};
  if (IsColumnV(strx)) {
    int n = PositionOf(kColumnVStartPositions, stry);
    // From v2 to a, n is 3: the first four characters are "fvav" and the last two "av".
    return LastOfFirst(column->letters, static_cast<size_t>(n) + 1, 2);
  }
  int n = PositionOf(kPlainStartPositions, stry);
  // From i to v2, n is 6: the first seven characters are "ixzcbxv", giving "xv"; from i to e the
  // fourth alone, "c".
  if (IsColumnV(stry)) return LastOfFirst(column->letters, static_cast<size_t>(n) + 1, 2);
  return LastOfFirst(column->letters, static_cast<size_t>(n), 1);
}

std::string strnumchget(std::string_view strn1, std::string_view strn2) {
  // Start rows 2 and 3 share the digits 7 to 9; the "f" keeps them apart by moving the digit to
  // the front.
  static constexpr std::string_view kCodes[3][3] = {
      {"4", "5", "6"}, {"7", "8", "9"}, {"f7", "f8", "f9"}};
  auto row = [](std::string_view s) {
    return s.size() == 1 && s[0] >= '1' && s[0] <= '3' ? s[0] - '1' : -1;
  };
  int from = row(strn1), to = row(strn2);
  if (from < 0 || to < 0) return {};
  return std::string(kCodes[from][to]);
}

std::string ColumnArgument(Key key) {
  if (!IsKey(key)) return {};
  std::string column(1, kColumnLetters[static_cast<size_t>(key.column)]);
  if (column == "v") column += static_cast<char>('1' + key.row);
  return column;
}

std::string StrokeToken(Key start, Key end) {
  if (!IsKey(start) || !IsKey(end)) return {};
  if (start == end) return RowFirstName(start);
  std::string startName = ColumnFirstName(start), endName = ColumnFirstName(end);
  // Must run before the rule, which would return the other pair's token.
  for (const Exception& e : kExceptions)
    if (e.start == startName && e.end == endName) return std::string(e.token);
  std::string letters = strchget(ColumnArgument(start), ColumnArgument(end));
  std::string rows = strnumchget(startName.substr(1), endName.substr(1));
  // o3 to o1 has row code "f7" and letter "o", giving "7o"; v1 to i3 gives "hv6". Row codes start
  // at 4, so no stroke can look like a key name, whose digit is 1 to 3.
  if (!rows.empty() && rows[0] == 'f') return rows.substr(1) + letters;
  return letters + rows;
}

std::optional<std::string> TokenImeKeys(std::string_view token) {
  const auto& table = TokenTable();
  auto it = table.find(token);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

const std::vector<std::string>& AllTokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> all;
    for (const auto& [token, letters] : TokenTable()) all.push_back(token);
    return all;
  }();
  return tokens;
}

std::string KeyRadical(std::string_view rowFirstName) {
  if (rowFirstName == kSpecialToken) return "井";
  if (rowFirstName.size() != 2) return {};
  // Steps by whole pairs: at odd offsets the column-first "a1" would match inside "1a1e". "2o" is
  // pair 10, "口".
  for (size_t i = 0; i + 1 < kRadicalKeys.size(); i += 2)
    if (kRadicalKeys.substr(i, 2) == rowFirstName) return std::string(kRadicals[i / 2]);
  return {};
}

}  // namespace korvane::shapecode
