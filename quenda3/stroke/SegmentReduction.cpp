// Syllable segment reduction. A segment is a string of two-character pairs,
// one per key run: the run's letter, then a mark ('$', '^', '*', '#') or the
// letter again. The reducers keep the letters that the syllable is written
// with. Any mark character counts as a mark wherever it stands; the letter of
// a mark is the character just before it.
#include "quenda3/stroke/SegmentReduction.h"

#include <string_view>

#include "common/ByteString.h"

namespace korvane::pinyin {

namespace {

constexpr std::string_view kMarks = "$^*#";

bool IsMark(char c) { return kMarks.find(c) != std::string_view::npos; }

bool Contains(const CString& s, char c) { return s.find(c) != CString::npos; }

int LastMarkPosition(const CString& s) {
  size_t p = s.find_last_of(kMarks);
  return p == CString::npos ? -1 : static_cast<int>(p);
}

// c, s, z and their retroflex initials C, S, Z.

}  // namespace

void CollectMarkedLetters(const CString& segment, CString& letters, int& count) {
  letters.clear();
  count = 0;
  for (size_t i = 0; i < segment.size(); ++i) {
    if (!IsMark(segment[i])) continue;
    ++count;
    if (i > 0) letters.push_back(segment[i - 1]);
  }
  if (count == 0) letters = segment;
}

bool FirstMarkedRetroflex(const CString& segment, char& letter, int& markPos) {
  for (size_t i = 1; i < segment.size(); ++i) {
    if (!IsMark(segment[i])) continue;
    char c = segment[i - 1];
    if (c == 'c' || c == 'z' || c == 's') {
      letter = UpperAscii(c);
      markPos = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool LastMarkedLetter(const CString& segment, char& letter, int& letterPos) {
  if (segment.size() < 2 || !IsMark(segment.back())) return false;
  letterPos = Len(segment) - 2;
  letter = segment[static_cast<size_t>(letterPos)];
  return true;
}

bool KeepPairsToLastMark(const CString& segment, CString& kept, int& markPos) {
  kept.clear();
  markPos = LastMarkPosition(segment);
  if (markPos < 0) return false;
  for (int i = 0; i < markPos; i += 2) kept.push_back(segment[static_cast<size_t>(i)]);
  return true;
}

void ReduceSegment(CString& segment) {
  if (segment.size() < 2) return;
  if (segment.size() == 2) {
    segment.resize(1);
    return;
  }
  CString kept;
  int markPos = -1;
  if (!KeepPairsToLastMark(segment, kept, markPos) || markPos == 0) return;
  segment.swap(kept);
}

void ReduceInitialSegment(CString& segment) {
  if (LastMarkPosition(segment) < 0) return;  // the empty segment too
  if (segment.size() == 2) {
    segment.resize(1);
    return;
  }

  // Is the initial ch, sh or zh? The first rule that applies decides.
  const bool hasH = FindOneOf(segment, "hH") >= 0;
  char retroflex = 0;
  char letter = 0;
  int pos = -1;
  const char first = segment[0];
  if (Contains(segment, '$') && (first == 'c' || first == 's' || first == 'z') && hasH) {
    retroflex = UpperAscii(first);
  } else if (hasH && FirstMarkedRetroflex(segment, letter, pos) && FindOneOf(segment, "hH") > pos) {
    retroflex = letter;
  } else if (LastMarkedLetter(segment, letter, pos) && (letter == 'h' || letter == 'H')) {
    if (Contains(segment, 'z')) {
      retroflex = 'Z';
    } else if (Contains(segment, 'c')) {
      retroflex = 'C';
    } else if (Contains(segment, 's')) {
      retroflex = 'S';
    }
  }

  CString marked;
  int count = 0;
  CollectMarkedLetters(segment, marked, count);
  if (retroflex == 0) {
    segment.swap(marked);
    return;
  }
  CString reduced(1, retroflex);
  const char own = LowerAscii(retroflex);
  for (char c : marked) {
    if (c != 'h' && c != own) reduced.push_back(c);
  }
  segment.swap(reduced);
}

}  // namespace korvane::pinyin
