// lorvex004a_coverage: per head of liblorvex004a and way of asking, how many
// of the data's four-character phrases the program's query returns and its
// candidate filters accept.
//
//   lorvex004a_coverage WORD_TABLE
#include <cstdio>
#include <iostream>

#include "tests/lorvex004a/Acceptance.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lorvex004a_coverage WORD_TABLE\n");
    return 2;
  }
  const auto phrases = lorvex004a::testing::ReadPhrases(argv[1]);
  if (phrases.empty()) {
    std::fprintf(stderr, "%s: no four-character phrases read\n", argv[1]);
    return 1;
  }
  lorvexcn::testing::CandidateModel model;
  lorvex004a::testing::Print(std::cout, lorvex004a::testing::Measure(model, phrases));
  return 0;
}
