// The Chinese dictionary families as the candidate lookups reach them. A set
// holds, per word length 1-5, the 26 lookups of that length's family in call
// order (null entries are passed over), and optionally the extent of the
// list data, which bounds the reader further than its own limits, and who is
// told of a list that ends without its end record.
//
// quenda3 hands the lookups the linked libraries (bindings/LinkedLibrarySet.h);
// tests hand it families of fakes. The core never names a library symbol.
#pragma once

#include <memory>
#include <span>

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"
#include "dictionary/KeptLists.h"

namespace korvane {

struct ChineseLibrarySet {
  dictionary::FamilyTable families[dictionary::kMaxWordLength] = {};
  dictionary::ListExtent extent;
  dictionary::UnendedList unended;
  // The lists of these libraries kept decoded across lookups, or null: every
  // list is then read from its bytes at every lookup.
  std::shared_ptr<dictionary::KeptCandidateLists> kept;

  // The family of a word length; empty outside 1-5.
  std::span<ChineseDataLookup* const> Family(int wordLength) const {
    if (wordLength < dictionary::kMinWordLength || wordLength > dictionary::kMaxWordLength)
      return {};
    return families[wordLength - 1];
  }

  // Every family from a resolver of (library, ordinal) to a lookup.
  template <class Resolver>
  static ChineseLibrarySet FromResolver(Resolver&& resolve) {
    ChineseLibrarySet set;
    for (int n = dictionary::kMinWordLength; n <= dictionary::kMaxWordLength; ++n) {
      set.families[n - 1] = dictionary::MakeFamilyTable(n, resolve);
    }
    return set;
  }
};

}  // namespace korvane
