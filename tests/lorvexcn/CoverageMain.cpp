// lorvexcn_coverage: the share of the dictionary data's words, per length,
// that the program's queries find through the built libraries.
//
//   lorvexcn_coverage WORD_TABLE CHARACTER_READINGS
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>

#include "tests/lorvexcn/Coverage.h"

namespace {

// The words with an inner syllable among `syllables`.
std::vector<lorvexcn::testing::TableWord> WithInner(
    const std::vector<lorvexcn::testing::TableWord>& words,
    const std::set<std::string>& syllables) {
  std::vector<lorvexcn::testing::TableWord> out;
  // The size test comes first because the range from the second to the second-last syllable is
  // valid only then. With three syllables it holds just the middle one.
  for (const auto& w : words)
    if (w.syllables.size() > 2 &&
        std::any_of(w.syllables.begin() + 1, w.syllables.end() - 1,
                    [&](const std::string& s) { return syllables.count(s); }))
      out.push_back(w);
  return out;
}

}  // namespace

// Prints a report and judges nothing: the exit code is 0 whatever the shares are, and 2 only for a
// wrong number of arguments.
int main(int argc, char** argv) {
  using namespace lorvexcn::testing;
  if (argc != 3) {
    std::fprintf(stderr, "usage: lorvexcn_coverage WORD_TABLE CHARACTER_READINGS\n");
    return 2;
  }
  // One model serves all the measurements, so its frame is set up once.
  CandidateModel model;
  Print(std::cout, "readings of single characters", Measure(model, ReadTable(argv[2], 1)));
  for (std::size_t n = 1; n <= 5; ++n) {
    std::vector<TableWord> words = ReadTable(argv[1], n);
    Print(std::cout, "words of " + std::to_string(n) + " characters", Measure(model, words));
    // Shorter words have no inner syllable, so these two lines would always report zero words.
    if (n >= 3) {
      Print(std::cout, "  with an inner syllable of u-umlaut",
            Measure(model, WithInner(words, {"lv", "nv", "lue", "nue"})));
      Print(std::cout, "  with an inner syllable er", Measure(model, WithInner(words, {"er"})));
    }
    // The four-character family is split between two libraries by first syllable, so each half
    // gets its own line. The letters are compared with the spelled syllable, not the compact code:
    // zhong counts under z. The letters i, u and v are in neither list because no pinyin syllable
    // begins with them.
    if (n == 4) {
      Print(std::cout, "  first syllable a-k (Lorvex004b)",
            Measure(model, WithFirstLetter(words, "abcdefghjk")));
      Print(std::cout, "  first syllable l-z (Lorvex004a)",
            Measure(model, WithFirstLetter(words, "lmnopqrstwxyz")));
    }
  }
  return 0;
}
