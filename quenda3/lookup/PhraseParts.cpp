// The picked parts of a phrase and the bar items of candidate entries, for
// the phrase continuation (composition/PhraseContinuation.cpp).
#include "common/ByteString.h"
#include "quenda3/lookup/PhraseParts.h"

namespace korvane::lookup {

void MergePickedParts(const CStringArray& parts, CString& text, int& length, int& count) {
  text.clear();
  for (const CString& part : parts) {
    // A part that repeats the whole text so far and goes on replaces it.
    if (Len(text) < Len(part) && StartsWith(part, text)) {
      text += Mid(part, Len(text));
    } else {
      text += part;
    }
  }
  length = Len(text);
  count = static_cast<int>(parts.size());
}

bool PicksCoverComposition(const CStringArray& parts, const CString& composition) {
  if (parts.empty()) return false;
  CString merged;
  int length = 0;
  int count = 0;
  MergePickedParts(parts, merged, length, count);
  int syllables = 1;
  for (char c : composition) {
    if (c == '-') ++syllables;
  }
  return length >= 2 * syllables;
}
void CollectCandidateWords(const CStringArray& entries, CStringArray& items) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const CString& entry = entries[i];
    if (i > 0 && entry == entries[i - 1]) continue;
    size_t word = 0;
    while (word < entry.size() && static_cast<unsigned char>(entry[word]) < 0x80) ++word;
    if (word < entry.size()) items.push_back(entry.substr(word));
  }
}

}  // namespace korvane::lookup
