// The key letters of the shape-code grid: every key's letter, the letters of
// taps, strokes and doubled keys, and the two ways of naming a key.
#include <gtest/gtest.h>

#include <set>

#include "shapecode/KeyLetters.h"

namespace korvane::shapecode {
namespace {

// Checks the functions that turn a grid key into names and letters against tables written out
// here. Each row of kGrid is followed from its row-first name to a Key, and that Key must give
// back both names, the letter for a tap and the letter twice for a doubled key. The later tests
// take pairs of keys for strokes, then places and names that don't belong to the grid.
struct KeyCase {
  const char* rowFirst;
  const char* columnFirst;
  char letter;
};

// The whole grid, named both ways, a key row a line.
// clang-format off
constexpr KeyCase kGrid[] = {
    {"1e", "e1", 'e'}, {"1i", "i1", 'h'}, {"1o", "o1", 'd'}, {"1v", "v1", 'u'}, {"1a", "a1", 'k'}, {"1j", "j1", 'j'},
    {"2e", "e2", 'n'}, {"2i", "i2", 'i'}, {"2o", "o2", 'o'}, {"2v", "v2", 'l'}, {"2a", "a2", 'x'}, {"2j", "j2", 'w'},
    {"3e", "e3", 'c'}, {"3i", "i3", 'f'}, {"3o", "o3", 'm'}, {"3v", "v3", 'v'}, {"3a", "a3", 'r'}, {"3j", "j3", 's'},
};
// clang-format on

TEST(ShapeCodeKeys, EveryKeyHasItsLetterUnderBothNames) {
  std::set<char> letters;
  for (const KeyCase& c : kGrid) {
    SCOPED_TRACE(c.rowFirst);
    std::optional<Key> key = KeyFromRowFirstName(c.rowFirst);
    // The checks below dereference key, so a name that is not found has to end the test here.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(KeyFromColumnFirstName(c.columnFirst), key);
    EXPECT_EQ(RowFirstName(*key), c.rowFirst);
    EXPECT_EQ(ColumnFirstName(*key), c.columnFirst);
    EXPECT_EQ(ImeKeyLetter(*key), c.letter);
    EXPECT_EQ(TapLetters(*key), std::string(1, c.letter));
    EXPECT_EQ(DoubledLetters(*key), std::string(2, c.letter));
    letters.insert(c.letter);
  }
  // 18 distinct letters mean that no two keys share one; the eight below are the rest of the
  // alphabet, 18 + 8 = 26.
  EXPECT_EQ(letters.size(), 18u);
  for (char unused : std::string("abgpqtyz")) EXPECT_EQ(letters.count(unused), 0u) << unused;
}

TEST(ShapeCodeKeys, StrokesTypeTheStartLetterThenTheEndLetter) {
  struct StrokeCase {
    const char* start;
    const char* end;
    const char* letters;
  };
  // Order matters: a1 to i1 gives kh. A stroke that ends where it began counts as a tap, so e1 to
  // e1 gives e and not ee.
  const StrokeCase cases[] = {
      {"a1", "a2", "kx"}, {"o3", "o1", "md"}, {"v1", "i3", "uf"}, {"v1", "v2", "ul"},
      {"v3", "v2", "vl"}, {"a1", "i1", "kh"}, {"v2", "j1", "lj"}, {"j3", "v1", "su"},
      {"v1", "e3", "uc"}, {"j1", "v3", "jv"}, {"a3", "a1", "rk"}, {"e1", "e1", "e"},
      {"j3", "j3", "s"},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    EXPECT_EQ(StrokeLetters(*KeyFromColumnFirstName(c.start), *KeyFromColumnFirstName(c.end)),
              c.letters);
  }
  // The special key types the letters of o3 named twice.
  EXPECT_EQ(DoubledLetters(*KeyFromColumnFirstName("o3")), kSpecialKeyLetters);
}

TEST(ShapeCodeKeys, PlacesAndNamesOutsideTheGridGiveNothing) {
  // Columns run from 0 to 5 and rows from 0 to 2, so 6 and 3 are the first values past the end.
  for (Key outside : {Key{-1, 0}, Key{6, 0}, Key{0, -1}, Key{0, 3}, Key{-11, -11}}) {
    EXPECT_FALSE(IsKey(outside));
    EXPECT_EQ(ImeKeyLetter(outside), '\0');
    EXPECT_EQ(TapLetters(outside), "");
    EXPECT_EQ(DoubledLetters(outside), "");
    EXPECT_EQ(StrokeLetters(outside, Key{0, 0}), "");
    EXPECT_EQ(StrokeLetters(Key{0, 0}, outside), "");
    EXPECT_EQ(RowFirstName(outside), "");
  }
  for (const char* name : {"", "1", "e", "4e", "0e", "1b", "1E", "e1 ", "E1", "1ee"}) {
    EXPECT_FALSE(KeyFromRowFirstName(name).has_value()) << name;
  }
  // 1e is a good row-first name, but here the column letter must come first.
  for (const char* name : {"", "e", "e4", "e0", "b1", "1e", "e1x"}) {
    EXPECT_FALSE(KeyFromColumnFirstName(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace korvane::shapecode
