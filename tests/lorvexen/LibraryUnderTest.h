// liblorvexen's two exports by ordinal, and the pairs that have no list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LibraryExports.h"

namespace korvane::lorvexen::test {

inline EnglishDataLookup* Export(int ordinal) {
  return ordinal == 1 ? &get_EnglishData_p_EN : &get_EnglishData_p_EN2;
}

// The ordinal that serves a first letter.
inline int OrdinalOf(char first) { return first <= 'J' ? 1 : 2; }

// One call on a new array: its one element.
inline const char* ListOf(int ordinal, const std::string& word) {
  std::vector<const char*> lists;
  Export(ordinal)(&word, &lists);
  return lists.empty() ? reinterpret_cast<const char*>(-1) : lists.front();
}

// The list of a pair of upper-case letters, through its own ordinal.
inline const char* PairList(std::string_view pair) {
  return ListOf(OrdinalOf(pair[0]), std::string(pair));
}

inline constexpr std::string_view kPairsWithoutList[] = {
    "BQ", "DQ", "EJ", "FJ", "GQ", "JQ", "KQ", "LJ", "OQ", "PJ", "QJ", "TQ", "UJ", "VJ",
    "VQ", "WJ", "WQ", "XB", "XJ", "XK", "XQ", "YJ", "YQ", "YZ", "ZJ", "ZV", "ZW",
};

inline bool HasNoList(std::string_view pair) {
  for (std::string_view p : kPairsWithoutList) {
    if (p == pair) return true;
  }
  return false;
}

// Every pair of upper-case letters, AA to ZZ.
inline std::vector<std::string> AllPairs() {
  std::vector<std::string> pairs;
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char b = 'A'; b <= 'Z'; ++b) pairs.push_back({a, b});
  }
  return pairs;
}

}  // namespace korvane::lorvexen::test
