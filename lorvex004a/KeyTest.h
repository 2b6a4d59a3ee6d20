// The key decomposition and the entry test of the phrase lookup family.
// Shared by the lookup exports and by the build-time generator, which places
// each phrase into the lists by the very test the lookup applies.
#pragma once

#include <string>
#include <string_view>

#include "common/ByteString.h"

namespace lorvex004a {

// The two syllable codes of a query, cut into the pieces the lookup works on.
struct QueryCut {
  std::string headCode;   // first character of the first-syllable code
  std::string lookupKey;  // headCode + key tail
  std::string firstRest;  // first-syllable code without its first character
  std::string lastRest;   // last-syllable code without its last character
};

// The key tail is the last character of the last-syllable code, or of the
// first-syllable code when the last-syllable code is empty. A rest is empty
// when its code has fewer than two characters.
inline QueryCut CutCodes(std::string_view firstCode, std::string_view lastCode) {
  using korvane::Left;
  using korvane::Len;
  using korvane::Mid;
  using korvane::Right;
  QueryCut cut;
  cut.lookupKey = Left(firstCode, 1) + Right(lastCode.empty() ? firstCode : lastCode, 1);
  cut.firstRest = Len(firstCode) >= 2 ? Mid(firstCode, 1) : std::string();
  cut.lastRest = Len(lastCode) >= 2 ? Left(lastCode, Len(lastCode) - 1) : std::string();
  cut.headCode = Left(firstCode, 1);
  return cut;
}

// A non-empty set holds when the rest shares at least one character with it
// (an any-of search); an empty set holds only for an empty rest.
inline bool SetHolds(std::string_view rest, std::string_view set) {
  if (set.empty()) return rest.empty();
  return korvane::FindOneOf(rest, set) >= 0;
}

// The entry test: FirstSet against FirstRest first, and LastSet against
// LastRest only when the first test holds.
inline bool EntryMatches(const QueryCut& cut, std::string_view firstSet, std::string_view lastSet) {
  return SetHolds(cut.firstRest, firstSet) && SetHolds(cut.lastRest, lastSet);
}

// Whether every letter of `letters` occurs in `within`.
inline bool LettersWithin(std::string_view letters, std::string_view within) {
  for (char c : letters) {
    if (within.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Whether the program's candidate filters can accept a phrase's record from
// the list of the entry (firstSet, lastSet) when the user's composition holds
// the letters `asked` (its syllables spelled out: "zh" for zh, "ng" for a
// final ng). The record shows the filters the phrase's own syllables
// (`phrase`, letters and '-'), every letter of both sets and the readings of
// the inner characters; any letter the composition lacks refuses the record.
// The readings do not depend on the entry and are left to the caller; the
// order test of an exact match always holds for a record, which carries the
// phrase's syllables whole after its sets.
inline bool RecordAcceptable(std::string_view asked, std::string_view phrase,
                             std::string_view firstSet, std::string_view lastSet) {
  for (char c : phrase) {
    if (c != '-' && asked.find(c) == std::string_view::npos) return false;
  }
  return LettersWithin(firstSet, asked) && LettersWithin(lastSet, asked);
}

// EntryCode text: HeadCode "/" key tail "^" FirstSet "/" LastSet.
inline std::string MakeEntryCode(std::string_view lookupKey, std::string_view firstSet,
                                 std::string_view lastSet) {
  std::string code;
  code.reserve(lookupKey.size() + firstSet.size() + lastSet.size() + 3);
  code.append(lookupKey.substr(0, 1)).append("/").append(lookupKey.substr(1, 1));
  code.append("^").append(firstSet).append("/").append(lastSet);
  return code;
}

}  // namespace lorvex004a
