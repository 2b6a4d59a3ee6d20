// Stroke tokens of the shape-code grid: the two table functions, every cell
// of the 18 x 18 token matrix, the nine pairs that take another token, and
// the key letters of all 343 tokens.
#include <gtest/gtest.h>

#include <set>

#include "shapecode/StrokeTokens.h"

namespace korvane::shapecode {
namespace {

// Holds the tokens and their letters against tables written out in the tests. kMatrix gives the
// token for each start and end key, its columns in the key order of this array. Other tests take
// the rule apart: strchget picks letters from the two columns, strnumchget a digit from the two
// rows, and nine pairs depart from what the two would give together. The rest looks at taps,
// doubled keys, the extra token vl and the key radicals.
constexpr const char* kKeysInMatrixOrder[18] = {"e1", "e2", "e3", "i1", "i2", "i3",
                                                "o1", "o2", "o3", "v1", "v2", "v3",
                                                "a1", "a2", "a3", "j1", "j2", "j3"};

// A token is found by the start key's row and the end key's place in the key order: v2 to j1 is
// row v2, index 15, which holds sv5.
struct MatrixRow {
  const char* start;
  const char* tokens[18];  // by end key, in the order of kKeysInMatrixOrder
};

// Start key down, end key across; the diagonal holds the tap.
// clang-format off
constexpr MatrixRow kMatrix[18] = {
    {"e1", {"1e", "e5", "e6", "t4", "t5", "t6", "q4", "q5", "q6", "wv4", "rv5", "ev6", "r4", "r5", "r6", "w4", "w5", "w6"}},
    {"e2", {"e7", "2e", "e9", "t7", "t8", "t9", "q7", "q8", "q9", "wv7", "rv8", "ev9", "r7", "r8", "r9", "w7", "w8", "w9"}},
    {"e3", {"7e", "8e", "3e", "7t", "8t", "9t", "7q", "8q", "9q", "7wv", "8rv", "9ev", "7r", "8r", "9r", "7w", "8w", "9w"}},
    {"i1", {"c4", "c5", "c6", "1i", "i5", "i6", "b4", "b5", "b6", "zv4", "xv5", "cv6", "x4", "x5", "x6", "z4", "z5", "z6"}},
    {"i2", {"c7", "c8", "c9", "i7", "2i", "i9", "b7", "b8", "b9", "zv7", "xv8", "cv9", "x7", "x8", "x9", "z7", "z8", "z9"}},
    {"i3", {"7c", "8c", "9c", "7i", "8i", "3i", "7b", "8b", "9b", "7zv", "8xv", "9cv", "7x", "8x", "9x", "7z", "8z", "9z"}},
    {"o1", {"n4", "n5", "n6", "l4", "l5", "l6", "1o", "o5", "o6", "mv4", "kv5", "nv6", "k4", "k5", "k6", "m4", "m5", "m6"}},
    {"o2", {"n7", "n8", "n9", "l7", "l8", "l9", "o7", "2o", "o9", "mv7", "kv8", "nv9", "k7", "k8", "k9", "m7", "m8", "m9"}},
    {"o3", {"7n", "8n", "9n", "7l", "8l", "9l", "7o", "8o", "3o", "7mv", "8kv", "9nv", "7k", "8k", "9k", "7m", "8m", "9m"}},
    {"v1", {"uv4", "uv5", "6uv", "hv4", "hv5", "hv6", "pv4", "pv5", "pv6", "1v", "vv5", "vv6", "yv4", "4yv", "yv6", "jv4", "jv5", "jv6"}},
    {"v2", {"gv7", "gv8", "gv9", "fv7", "fv8", "fv9", "dv7", "dv8", "dv9", "vv7", "2v", "vv9", "av7", "av4", "av9", "sv5", "sv8", "sv9"}},
    {"v3", {"7uv", "8uv", "5uv", "7hv", "8hv", "9hv", "7pv", "8pv", "9pv", "7vv", "8vv", "3v", "7yv", "5yv", "9yv", "7jv", "8jv", "9jv"}},
    {"a1", {"g4", "g5", "g6", "f4", "f5", "f6", "d4", "d5", "d6", "sv4", "av5", "gv6", "1a", "a5", "a6", "s4", "s5", "s6"}},
    {"a2", {"g7", "g8", "g9", "f7", "f8", "f9", "d7", "d8", "d9", "sv7", "av8", "gv4", "a7", "2a", "a9", "s7", "s8", "s9"}},
    {"a3", {"7g", "8g", "9g", "7f", "8f", "9f", "7d", "8d", "9d", "7sv", "8av", "9gv", "7a", "8a", "3a", "7s", "8s", "9s"}},
    {"j1", {"u4", "u5", "u6", "h4", "h5", "h6", "p4", "p5", "p6", "5jv", "yv5", "uv6", "y4", "y5", "y6", "1j", "j5", "j6"}},
    {"j2", {"u7", "u8", "u9", "h7", "h8", "h9", "p7", "p8", "p9", "jv7", "yv8", "uv9", "y7", "y8", "y9", "j7", "2j", "j9"}},
    {"j3", {"7u", "8u", "9u", "7h", "8h", "9h", "7p", "8p", "9p", "4jv", "8yv", "9uv", "7y", "8y", "9y", "7j", "8j", "3j"}},
};
// clang-format on

// The key letters, row by row, columns e i o v a j: written out here apart
// from the library's own table.
constexpr const char* kLetters[3] = {"ehdukj", "niolxw", "cfmvrs"};
// The column letter's place in eiovaj picks the character and the digit picks the string: for v3,
// place 3 of cfmvrs gives v. The name must be one of the 18 keys, as neither index is checked.
char LetterOf(const char* columnFirst) {
  size_t column = std::string_view("eiovaj").find(columnFirst[0]);
  return kLetters[columnFirst[1] - '1'][column];
}

TEST(StrokeTokens, EveryCellOfTheMatrix) {
  for (const MatrixRow& row : kMatrix) {
    for (int e = 0; e < 18; ++e) {
      const char* end = kKeysInMatrixOrder[e];
      SCOPED_TRACE(std::string(row.start) + " to " + end);
      EXPECT_EQ(StrokeToken(*KeyFromColumnFirstName(row.start), *KeyFromColumnFirstName(end)),
                row.tokens[e]);
      // On the diagonal start and end are the same key, which is a tap with one letter: a1 to a1
      // is 1a and gives k, while a1 to a2 is a5 and gives kx.
      std::string letters = std::string(row.start) == end
                                ? std::string(1, LetterOf(end))
                                : std::string{LetterOf(row.start), LetterOf(end)};
      EXPECT_EQ(TokenImeKeys(row.tokens[e]), letters);
    }
  }
}

TEST(StrokeTokens, TheNinePairsThatTakeAnotherToken) {
  // byRule is what the two table functions give, sent the token used in its place, and keeper the
  // stroke that has the byRule token. v2 to j1 would be sv7, but a2 to v1 has that one, so v2 to
  // j1 takes sv5.
  struct Case {
    const char *start, *end, *byRule, *sent, *keeper;
  };
  const Case cases[] = {
      {"v2", "j1", "sv7", "sv5", "a2 v1"}, {"j3", "v1", "7jv", "4jv", "v3 j1"},
      {"j1", "v1", "jv4", "5jv", "v1 j1"}, {"a2", "v3", "gv9", "gv4", "v2 e3"},
      {"v3", "a2", "8yv", "5yv", "j3 v2"}, {"v2", "a2", "av8", "av4", "a2 v2"},
      {"v1", "a2", "yv5", "4yv", "j1 v2"}, {"v3", "e3", "9uv", "5uv", "j3 v3"},
      {"v1", "e3", "uv6", "6uv", "j1 v3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    Key s = *KeyFromColumnFirstName(c.start), e = *KeyFromColumnFirstName(c.end);
    EXPECT_EQ(StrokeToken(s, e), c.sent);
    std::string letters = strchget(ColumnArgument(s), ColumnArgument(e));
    std::string rows = strnumchget(std::string(1, c.start[1]), std::string(1, c.end[1]));
    // An f in the row code puts the digit before the letters: j3 to v1 has jv and f7, which makes
    // 7jv. Without it the digit follows: sv and 7 make sv7.
    EXPECT_EQ(rows[0] == 'f' ? rows.substr(1) + letters : letters + rows, c.byRule);
    std::string keeper(c.keeper);
    // The keeper's stroke has the very token the rule gives for this pair, so following the rule
    // would leave two strokes with one token.
    EXPECT_EQ(StrokeToken(*KeyFromColumnFirstName(keeper.substr(0, 2)),
                          *KeyFromColumnFirstName(keeper.substr(3))),
              c.byRule);
  }
}

TEST(StrokeTokens, ColumnLetters) {
  const char* ends[] = {"e", "i", "o", "v1", "v2", "v3", "a", "j"};
  struct Row {
    const char* start;
    const char* letters[8];
  };
  // Only the v column is named with its row, since its letters depend on it: v2 to e gives gv, v1
  // or v3 to e gives uv. v1 and v3 have equal letters and differ by the digit: v1 to i1 is hv4, v3
  // to i1 is 7hv.
  const Row table[] = {
      {"e", {"e", "t", "q", "wv", "rv", "ev", "r", "w"}},
      {"i", {"c", "i", "b", "zv", "xv", "cv", "x", "z"}},
      {"o", {"n", "l", "o", "mv", "kv", "nv", "k", "m"}},
      {"v1", {"uv", "hv", "pv", "vv", "vv", "vv", "yv", "jv"}},
      {"v2", {"gv", "fv", "dv", "vv", "vv", "vv", "av", "sv"}},
      {"v3", {"uv", "hv", "pv", "vv", "vv", "vv", "yv", "jv"}},
      {"a", {"g", "f", "d", "sv", "av", "gv", "a", "s"}},
      {"j", {"u", "h", "p", "jv", "yv", "uv", "y", "j"}},
  };
  for (const Row& row : table)
    for (int e = 0; e < 8; ++e)
      EXPECT_EQ(strchget(row.start, ends[e]), row.letters[e]) << row.start << " " << ends[e];
  // An unknown end column reads past the letters into the blanks; an
  // unknown start column gives nothing.
  for (const char* start : {"e", "i", "o", "a", "j"}) {
    EXPECT_EQ(strchget(start, "v"), " ") << start;
    EXPECT_EQ(strchget(start, ""), " ") << start;
  }
  for (const char* start : {"v1", "v2", "v3"}) EXPECT_EQ(strchget(start, "x"), "v ") << start;
  // A bare v is no start column; it needs its row, as in v1.
  for (const char* start : {"", "v", "v4", "E", "ee"}) EXPECT_EQ(strchget(start, "e"), "") << start;
}

TEST(StrokeTokens, RowCodes) {
  // Rows 2 and 3 share the digits 7 to 9 and the f tells them apart: o2 to i1 is l7, o3 to i1 is
  // 7l.
  const char* codes[3][3] = {{"4", "5", "6"}, {"7", "8", "9"}, {"f7", "f8", "f9"}};
  for (int s = 0; s < 3; ++s)
    for (int e = 0; e < 3; ++e)
      EXPECT_EQ(strnumchget(std::string(1, '1' + s), std::string(1, '1' + e)), codes[s][e])
          << s << e;
  for (auto [a, b] :
       {std::pair{"4", "1"}, {"", "1"}, {"1", ""}, {"0", "2"}, {"11", "2"}, {"a", "1"}})
    EXPECT_EQ(strnumchget(a, b), "") << a << "," << b;
}

TEST(StrokeTokens, TapsKeyNamesAndTheSpecialToken) {
  for (int c = 0; c < kKeyColumns; ++c)
    for (int r = 0; r < kKeyRows; ++r) {
      Key key{c, r};
      std::string letter(1, LetterOf(ColumnFirstName(key).c_str()));
      // The order of the two characters decides: 1a is a tap and gives k, a1 is the doubled key
      // and gives kk.
      EXPECT_EQ(TokenImeKeys(RowFirstName(key)), letter);
      EXPECT_EQ(TokenImeKeys(ColumnFirstName(key)), letter + letter);
    }
  EXPECT_EQ(TokenImeKeys("vl"), "mm");
  EXPECT_EQ(TokenImeKeys("vl"), TokenImeKeys("o3"));
}

TEST(StrokeTokens, TellingRowsOfTheLetterTable) {
  const std::pair<const char*, const char*> rows[] = {
      {"a5", "kx"},  {"7o", "md"},  {"hv6", "uf"}, {"vv5", "ul"}, {"8vv", "vl"}, {"f4", "kh"},
      {"sv5", "lj"}, {"sv7", "xu"}, {"4jv", "su"}, {"7jv", "vj"}, {"5jv", "ju"}, {"jv4", "uj"},
      {"gv4", "xv"}, {"gv9", "lc"}, {"5yv", "vx"}, {"8yv", "sl"}, {"av4", "lx"}, {"av8", "xl"},
      {"4yv", "ux"}, {"yv5", "jl"}, {"5uv", "vc"}, {"9uv", "sv"}, {"6uv", "uc"}, {"uv6", "jv"},
      {"1a", "k"},   {"a1", "kk"},  {"7a", "rk"},
  };
  for (auto [token, letters] : rows) EXPECT_EQ(TokenImeKeys(token), letters) << token;
  // a4 is what the rule would give for a1 to a1, but that cell is the tap 1a, so a4 is no token.
  // Wrong case, a trailing blank or an extra digit finds nothing either.
  for (const char* none : {"a4", "7", "A5", "", "1A", "vl ", "o", "a55", "f1"})
    EXPECT_FALSE(TokenImeKeys(none).has_value()) << none;
}

TEST(StrokeTokens, TheWholeSetIs343DistinctTokens) {
  const std::vector<std::string>& all = AllTokens();
  EXPECT_EQ(all.size(), 343u);
  // 324 matrix cells, 18 column-first names and vl make 343; the set shows that none is repeated.
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 343u);
  int oneLetter = 0;
  for (const std::string& token : all) {
    EXPECT_TRUE(token.size() == 2 || token.size() == 3) << token;
    std::optional<std::string> letters = TokenImeKeys(token);
    ASSERT_TRUE(letters.has_value()) << token;
    oneLetter += letters->size() == 1;
    EXPECT_TRUE(letters->size() == 1 || letters->size() == 2) << token;
  }
  // Only the 18 taps give one letter; the other 325 tokens give two.
  EXPECT_EQ(oneLetter, 18);
}

TEST(StrokeTokens, RadicalsOfTheKeys) {
  // The 18 taps and vl have a radical. The doubled key a1 gives an empty string, and so does text
  // that is no token, such as 1a1.
  const std::pair<const char*, const char*> cases[] = {
      {"1e", "勹"}, {"2e", "月"}, {"3e", "广"}, {"1i", "艹"}, {"2i", "十"}, {"3i", "扌"},
      {"1o", "中"}, {"2o", "口"}, {"3o", "且"}, {"1v", "又"}, {"2v", "亻"}, {"3v", "女"},
      {"1a", "忄"}, {"2a", "八"}, {"3a", "人"}, {"1j", "力"}, {"2j", "之"}, {"3j", "几"},
      {"vl", "井"}, {"a1", ""},   {"", ""},     {"1a1", ""},  {"a", ""},
  };
  for (auto [key, radical] : cases) EXPECT_EQ(KeyRadical(key), radical) << key;
}

}  // namespace
}  // namespace korvane::shapecode
