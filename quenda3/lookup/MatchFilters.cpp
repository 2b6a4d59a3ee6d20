// The match filters that decide whether a record's pinyin fits the code the
// user stroked. Every comparison is of single bytes, case-sensitive.
#include "quenda3/lookup/MatchFilters.h"

#include "common/ByteString.h"

namespace korvane {

namespace {

constexpr int kNever = -1;

// How many letters of a code of `length` letters must be found in order.
int CodeThreshold(int length) {
  if (length >= 2 && length <= 9) return length;
  if (length == 24) return 24;
  if (length >= 25) return 25;
  return kNever;
}

// A marker string needs every letter up to 24 letters, and 24 beyond.
int MarkerThreshold(int length) {
  if (length < 2) return kNever;
  return length < 24 ? length : 24;
}

// Searches the letters in text in order, each from the previous hit on; a
// missing letter is passed over. The flag is set once `threshold` are found.
void LettersInOrder(const CString& text, const CString& letters, int threshold, int& count,
                    int& flag) {
  count = 0;
  flag = 0;
  int searchFrom = 0;
  for (char c : letters) {
    const int hit = Find(text, c, searchFrom);
    if (hit >= 0) {
      searchFrom = hit;
      ++count;
    }
    if (threshold != kNever && count >= threshold) {
      flag = 1;
      return;
    }
  }
}

}  // namespace

namespace lookup {

int HasForeignLetter(const CString& text, const CString& code) {
  if (text.empty()) return code.empty() ? 0 : 1;
  if (code.empty()) return 0;
  // The code's bytes as a table: one look per byte of the text.
  bool inCode[256] = {};
  for (char c : code) inCode[static_cast<unsigned char>(c)] = true;
  inCode[static_cast<unsigned char>('\'')] = true;
  for (char c : text) {
    if (!inCode[static_cast<unsigned char>(c)]) return 1;
  }
  return 0;
}

int InnerLettersInOrder(const CString& code, const CString& text) {
  int searchFrom = 0;
  for (int i = 1; i <= Len(code) - 2; ++i) {
    const char c = code[static_cast<size_t>(i)];
    if (c == '\'' || c == '/' || c == '|' || c == '-') continue;
    const int hit = Find(text, c, searchFrom);
    if (hit < 0) return 0;
    searchFrom = hit;  // the next letter may use the same hit
  }
  return 1;
}

void CodeLettersInOrder(const CString& text, const CString& code, int& count, int& flag) {
  LettersInOrder(text, code, CodeThreshold(Len(code)), count, flag);
}

bool CodeLettersMatch(const CString& text, const CString& code) {
  const int threshold = CodeThreshold(Len(code));
  if (threshold == kNever) return false;
  int count = 0;
  int searchFrom = 0;
  int left = Len(code);
  for (char c : code) {
    // Too few letters left to reach the threshold: no flag.
    if (count + left < threshold) return false;
    --left;
    const int hit = Find(text, c, searchFrom);
    if (hit >= 0) {
      searchFrom = hit;
      if (++count >= threshold) return true;
    }
  }
  return false;
}

void MarkerLettersInOrder(const CString& text, const CString& markers, int& count, int& flag) {
  LettersInOrder(text, markers, MarkerThreshold(Len(markers)), count, flag);
}

}  // namespace lookup

}  // namespace korvane
