// lorvexcn_coverage: the share of the dictionary data's words, per length,
// that the program's queries find through the built libraries.
//
//   lorvexcn_coverage WORD_TABLE CHARACTER_READINGS
#include <cstdio>
#include <iostream>

#include "tests/lorvexcn/Coverage.h"

int main(int argc, char** argv) {
  using namespace lorvexcn::testing;
  if (argc != 3) {
    std::fprintf(stderr, "usage: lorvexcn_coverage WORD_TABLE CHARACTER_READINGS\n");
    return 2;
  }
  CandidateModel model;
  Print(std::cout, "readings of single characters", Measure(model, ReadTable(argv[2], 1)));
  for (std::size_t n = 1; n <= 5; ++n) {
    std::vector<TableWord> words = ReadTable(argv[1], n);
    Print(std::cout, "words of " + std::to_string(n) + " characters", Measure(model, words));
    if (n == 4) {
      Print(std::cout, "  first syllable a-k (Lorvex004b)", Measure(model, WithFirstLetter(words, "abcdefghjk")));
      Print(std::cout, "  first syllable l-z (Lorvex004a)", Measure(model, WithFirstLetter(words, "lmnopqrstwxyz")));
    }
  }
  return 0;
}
