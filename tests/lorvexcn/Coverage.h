// How many words of the dictionary data the program's queries find: every
// word is composed from its own pinyin and asked through the real libraries
// with the candidate filters (CandidateModel); words not found are counted by
// the reason the filters give.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/lorvexcn/CandidateModel.h"

namespace lorvexcn::testing {

struct TableWord {
  std::string word;                    // code page 936
  std::vector<std::string> syllables;  // spelled as the composer spells them
};

// The rows of a table of the dictionary data (word or character TAB pinyin
// TAB ...) whose word has `characters` characters, every `stride`-th one.
// ü is spelled as the composer spells it (lve, nve -> lue, nue).
std::vector<TableWord> ReadTable(const std::string& path, std::size_t characters,
                                 std::size_t stride = 1);

// The words whose first syllable begins with one of `letters` (ch counts as c).
std::vector<TableWord> WithFirstLetter(const std::vector<TableWord>& words,
                                       const std::string& letters);

struct Coverage {
  std::size_t words = 0;
  std::size_t found = 0;
  // Not found, by reason:
  std::size_t notReturned = 0;           // the query brings no record of the word back
  std::size_t innerSeveralReadings = 0;  // an inner character with several readings adds letters
  std::size_t innerOtherReading = 0;     // an inner character's one reading is spelled otherwise
  std::size_t otherFilter = 0;           // the filters refuse it for another reason
  // Cost of the queries: records returned per distinct query.
  std::size_t queries = 0;
  std::size_t records = 0;
  std::size_t mostRecords = 0;
  std::vector<std::string> examples;  // a few words not found per reason, for the report

  double Share() const {
    return words == 0 ? 0.0 : static_cast<double>(found) / static_cast<double>(words);
  }
};

// Asks every word as the composition of its syllables.
Coverage Measure(CandidateModel& model, const std::vector<TableWord>& words);

void Print(std::ostream& out, const std::string& label, const Coverage& c);

}  // namespace lorvexcn::testing
