// The English word lists of liblorvexen as the generator lays them out: which
// letter pairs have a list, which words a list holds and in what order.
//
// A word belongs to the list of its first and last letter. The lists hold
// the words in lower case (the reader spells the key letters in lower case
// and the ranking compares lower-cased letters), commonest first.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "lorvexen/WordListData.h"

namespace korvane::lorvexen {

inline constexpr int kPairs = kLetters * kLetters;

// The index of a pair of upper-case letters: (first - 'A') * 26 + (last - 'A').
inline constexpr int PairIndex(char first, char last) {
  return (first - 'A') * kLetters + (last - 'A');
}
inline std::string PairName(int pair) {
  return {static_cast<char>('A' + pair / kLetters), static_cast<char>('A' + pair % kLetters)};
}

// Whether a pair is answered with a list at all: every pair but the 27 that
// no English word of the dictionary is filed under.
bool PairHasList(int pair);

// The pair whose list answers this pair: IJ is answered with the list of II,
// every other pair with a list with its own. -1 for a pair without a list.
int ListPairOf(int pair);

// The longest word a list holds: a record carries the middle of a word, at
// most 24 bytes.
inline constexpr std::size_t kMaxWordLength = 26;

// One row of the word table: the word in upper case (letters and inner
// apostrophes) and its rank, the smallest word-list size level that holds it
// (10 for the commonest words; 99 for a word no level holds).
struct RankedWord {
  std::string word;
  int rank = 0;
};

// Reads the word table (one `WORD TAB rank` row a line, '#' comment lines).
// A malformed row is passed over and described in `problems`.
std::vector<RankedWord> ReadWordTable(std::istream& in, std::vector<std::string>* problems);

// Why a word of the table is not in any list.
struct LeftOut {
  std::size_t oneLetter = 0;       // the reader rebuilds at least the two key letters
  std::size_t tooLong = 0;         // longer than kMaxWordLength
  std::size_t otherCharacter = 0;  // a character other than A-Z inside, or other than A-Z at an end
  std::size_t pairWithoutList = 0;  // first and last letter form one of the 27 pairs
  std::size_t sharedPair = 0;       // IJ: its list is that of II, whose words end in I
  std::size_t duplicate = 0;  // the same word again (lower case), kept once with its best rank
  std::size_t Total() const {
    return oneLetter + tooLong + otherCharacter + pairWithoutList + sharedPair + duplicate;
  }
};

struct WordGroups {
  // Indexed by pair. A pair that owns a list has its words here, lower case,
  // in list order; IJ and the 27 pairs without a list have none.
  std::array<std::vector<std::string>, kPairs> lists;
  // Pairs that own a list but for which the table has no word: their list is
  // the one word made of the two key letters (an empty record).
  std::vector<int> filledPairs;
  std::size_t tableWords = 0;
  std::size_t heldWords = 0;
  LeftOut leftOut;
};

// Files every word of the table under its pair and orders each list:
// smaller rank first, then alphabetical order (byte order of the lower-case
// words, so an apostrophe sorts before the letters). Alphabetical order
// within a rank keeps neighbouring words alike, which the front coding of
// the records turns into short records.
WordGroups GroupWords(std::span<const RankedWord> table);

}  // namespace korvane::lorvexen
