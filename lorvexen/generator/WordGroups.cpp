/*
 * Turns rows of word and rank into one ordered word list per pair of first and last letter. Rows
 * are parsed first, with bad ones reported and passed over; grouping then drops words no list can
 * hold, keeps the best rank of each remaining word and sorts. The same pair rules decide where a
 * word may be filed and which lists are filled, so the two can't disagree.
 */
#include "lorvexen/generator/WordGroups.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <map>
#include <tuple>

#include "common/ByteString.h"

namespace korvane::lorvexen {
namespace {

// The pairs under which no word is filed.
constexpr std::string_view kPairsWithoutList[] = {
    "BQ", "DQ", "EJ", "FJ", "GQ", "JQ", "KQ", "LJ", "OQ", "PJ", "QJ", "TQ", "UJ", "VJ",
    "VQ", "WJ", "WQ", "XB", "XJ", "XK", "XQ", "YJ", "YQ", "YZ", "ZJ", "ZV", "ZW",
};

constexpr int kSharingPair = PairIndex('I', 'J');
constexpr int kSharedPair = PairIndex('I', 'I');

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The word must not be empty, since its ends are read first. Apostrophes may stand only inside:
// "DON'T" passes, "'TIS" does not.
bool HasOnlyWordCharacters(std::string_view word) {
  if (!IsUpper(word.front()) || !IsUpper(word.back())) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return IsUpper(c) || c == '\''; });
}

std::string Lower(std::string_view word) { return korvane::MakeLower(std::string(word)); }

}  // namespace

bool PairHasList(int pair) {
  if (pair < 0 || pair >= kPairs) return false;
  const std::string name = PairName(pair);
  return std::find(std::begin(kPairsWithoutList), std::end(kPairsWithoutList), name) ==
         std::end(kPairsWithoutList);
}

// Gives -1 for a pair without a list, the pair II for IJ, and otherwise the pair itself; a result
// equal to the argument means the pair owns its list.
int ListPairOf(int pair) {
  if (!PairHasList(pair)) return -1;
  return pair == kSharingPair ? kSharedPair : pair;
}

std::vector<RankedWord> ReadWordTable(std::istream& in, std::vector<std::string>* problems) {
  std::vector<RankedWord> table;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const int tab = Find(line, '\t');
    const std::string word = Left(line, tab);
    const std::string rankText = Mid(line, tab + 1);
    int rank = 0;
    const auto [end, error] =
        std::from_chars(rankText.data(), rankText.data() + rankText.size(), rank);
    // A tab at position 0 means an empty word. The number must fill the whole field, so "12x", a
    // trailing blank or a value too large for int makes the row a problem, and reading goes on
    // with the next line.
    if (tab <= 0 || error != std::errc() || end != rankText.data() + rankText.size() ||
        rankText.empty()) {
      problems->push_back("line " + std::to_string(number) + ": not a `WORD TAB rank` row: \"" +
                          line + "\"");
      continue;
    }
    table.push_back({word, rank});
  }
  return table;
}

// Each row is either held or counted under exactly one reason for leaving it out, so heldWords and
// the leftOut counts add up to tableWords.
WordGroups GroupWords(std::span<const RankedWord> table) {
  WordGroups groups;
  groups.tableWords = table.size();
  LeftOut& out = groups.leftOut;

  // Best rank of every word that a list can hold, by pair.
  std::array<std::map<std::string, int>, kPairs> ranks;
  for (const RankedWord& row : table) {
    const std::string_view word = row.word;
    if (word.size() < 2) {
      ++(word.size() == 1 && IsUpper(word.front()) ? out.oneLetter : out.otherCharacter);
      continue;
    }
    if (!HasOnlyWordCharacters(word)) {
      ++out.otherCharacter;
      continue;
    }
    if (word.size() > kMaxWordLength) {
      ++out.tooLong;
      continue;
    }
    const int pair = PairIndex(word.front(), word.back());
    const int listPair = ListPairOf(pair);
    if (listPair < 0) {
      ++out.pairWithoutList;
      continue;
    }
    // Words of IJ are not merged into the list of II that the pair shares; they are only counted.
    if (listPair != pair) {
      ++out.sharedPair;
      continue;
    }
    const auto [at, inserted] = ranks[pair].emplace(Lower(word), row.rank);
    if (!inserted) {
      ++out.duplicate;
      // A word seen with rank 40 and then 12 keeps 12 and counts as one duplicate.
      at->second = std::min(at->second, row.rank);
    }
  }

  for (int pair = 0; pair < kPairs; ++pair) {
    if (ListPairOf(pair) != pair) continue;
    std::vector<std::string>& list = groups.lists[static_cast<std::size_t>(pair)];
    const auto& byWord = ranks[static_cast<std::size_t>(pair)];
    // A pair that should have a list but got no word receives its own two letters in lower case as
    // the only entry. It is noted in filledPairs and not counted in heldWords.
    if (byWord.empty()) {
      groups.filledPairs.push_back(pair);
      list.push_back(Lower(PairName(pair)));
      continue;
    }
    std::vector<std::pair<std::string, int>> rows(byWord.begin(), byWord.end());
    // The lowest rank comes first and equal ranks go by spelling; words are unique here, so the
    // order is fully determined.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return std::forward_as_tuple(a.second, a.first) < std::forward_as_tuple(b.second, b.first);
    });
    for (auto& [word, rank] : rows) list.push_back(std::move(word));
    groups.heldWords += rows.size();
  }
  return groups;
}

}  // namespace korvane::lorvexen
