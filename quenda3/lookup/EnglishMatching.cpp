// The letter checks of the English ranking (composer/EnglishRanking.cpp).
#include "common/ByteString.h"
#include "quenda3/lookup/EnglishMatching.h"

namespace korvane::lookup {

int HasMissingChar(CString* word, CString* letters) {
  for (int i = 1; i + 1 < Len(*word); ++i) {
    char c = (*word)[i];
    if (c == '\'' || c == '/') continue;
    if (Find(*letters, c) < 0) return 1;
  }
  return 0;
}

void MatchInOrder(CString* word, CString* sure, int* matched, int* all) {
  *matched = 0;
  *all = 1;
  // The first letter is fixed by the word list and never searched; the
  // position stays on a match, so equal sure letters may share one letter.
  int position = 1;
  for (char c : *sure) {
    int found = Find(*word, c, position);
    if (found < 0) {
      *all = 0;
    } else {
      position = found;
      ++*matched;
    }
  }
}

}  // namespace korvane::lookup
