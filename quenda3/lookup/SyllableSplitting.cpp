// Cutting a composition into syllables and a code into the two parts that
// the dictionary lookups take, and the letter classes that tell initials
// from finals.
#include "quenda3/lookup/SyllableSplitting.h"

#include <string_view>

#include "common/ByteString.h"
#include "quenda3/lookup/TextSteps.h"

namespace korvane {

namespace {

bool IsOneOf(const CString& letter, std::string_view set) {
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

}  // namespace

namespace lookup {

// Writes every slot, so no syllable of an earlier call survives: slots after the last syllable are
// cleared. If the code has more syllables than there are slots, the remainder is dropped.
void SplitSyllables(const CString& code, SyllableStrings& syllables) {
  CString rest = code;
  bool ended = false;
  for (CString& syllable : syllables) {
    if (ended) {
      syllable.clear();
      continue;
    }
    const int dash = Find(rest, '-', 1);  // a '-' at index 0 separates nothing
    if (dash > 0) {
      syllable = Left(rest, dash);
      rest = Mid(rest, dash + 1);
    } else {
      syllable = rest;
      ended = true;
    }
  }
}

// Keeps only the outer parts: "a-b-c" gives "a" and "c". Without a dash the last letter is split
// off, so "ab" gives "a" and "b". A single letter or an empty code leaves both outputs as the
// caller set them.
void SplitFirstLast(const CString& code, CString& first, CString& last) {
  const int firstDash = Find(code, '-');
  const int lastDash = ReverseFind(code, '-');
  if (firstDash > 0) {
    first = Left(code, firstDash);
  } else if (Len(code) > 1) {
    first = Left(code, Len(code) - 1);
    last = Right(code, 1);
  }
  if (lastDash > 0) last = Mid(code, lastDash + 1);
}

// Supplies a default final for a code of one letter: "w" gets "o", "g" gets "e", "b" gets "i",
// while "a" stands alone with an empty last part.
void SplitSingleLetter(const CString& code, CString& first, CString& last) {
  first = code;
  if (code == "a" || code == "e" || code == "o") {
    last.clear();
  } else if (code == "w" || code == "f") {
    last = "o";
  } else if (code == "g" || code == "h") {
    last = "e";
  } else {
    last = "i";
  }
}

// Upper-case N and G are refused as final codes, but lower-case n and g can still pass as
// initials.
bool IsInitialLetter(const CString& letter) {
  if (letter.empty() || IsOneOf(letter, "aeiouvAEIOUVNG")) return false;
  return lookup_text::SortsAsLetter(letter);
}

// Unlike IsFinalLetter, leaves out lower-case n and g.
bool IsFinalCodeLetter(const CString& letter) { return IsOneOf(letter, "aAeEiIoOuUVvNG"); }

bool IsFinalLetter(const CString& letter) { return IsOneOf(letter, "aAeEiIoOuUVvNnGg"); }

bool IsLowerVowel(const CString& letter) { return IsOneOf(letter, "aeiou"); }

bool IsNasalLetter(const CString& letter) { return IsOneOf(letter, "gn"); }

}  // namespace lookup

}  // namespace korvane
