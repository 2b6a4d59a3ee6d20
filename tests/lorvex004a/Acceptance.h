// How the four-character phrases of liblorvex004a's heads fare when they are
// asked as the program asks them: each phrase composed from its own
// syllables, in every keying the lists are filled for (each of the first and
// last syllables in full or by its initial), queried through the real
// libraries and passed through the frame's candidate filters
// (lorvexcn::testing::CandidateModel).
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "lorvex004a/Tables.h"
#include "lorvex004a/generator/Placement.h"
#include "tests/lorvexcn/CandidateModel.h"

namespace lorvex004a::testing {

// The ways of asking: both syllables in full, the first by its initial, the
// last by its initial, both by their initials.
enum KeyingKind { kFull, kFirstInitial, kLastInitial, kBothInitials, kKeyingKinds };

struct Acceptance {
  std::size_t asked = 0;           // phrases asked this way
  std::size_t accepted = 0;        // returned and accepted by the filters
  std::size_t refusedForSets = 0;  // returned, refused, and accepted with the entry's sets left out
  std::size_t refusedOtherwise =
      0;  // returned and refused whatever the entry (the phrase's or its readings' letters)
  std::size_t notReturned = 0;        // the query does not bring the phrase back
  std::vector<std::string> examples;  // a few phrases refused for the sets
};

// Per export (ordinal - 1) and keying kind.
using HeadAcceptance = std::array<std::array<Acceptance, kKeyingKinds>, kExportCount>;

// The phrases of the word table (zh_words.tsv), every `stride`-th one.
std::vector<gen::Phrase> ReadPhrases(const std::string& path, std::size_t stride = 1);

// The export index (ordinal - 1) that serves the phrase, or -1.
int ExportOf(const gen::Phrase& phrase);

HeadAcceptance Measure(lorvexcn::testing::CandidateModel& model,
                       const std::vector<gen::Phrase>& phrases);

// The record as its entry's list holds it, with the entry's FirstSet and
// LastSet left out ("l/i^ai/ma^lai-..." -> "l/i^/^lai-...").
std::string WithoutSets(const std::string& record);

void Print(std::ostream& out, const HeadAcceptance& figures);

}  // namespace lorvex004a::testing
