// Key runs: a key that the pointer crossed or rested on shows up in the
// stroke code as a run of its letter; turn marks inside a run belong to it.
#include "quenda3/stroke/KeyRuns.h"

#include "common/ByteString.h"

namespace korvane::pinyin {

namespace {

bool IsTurnMark(char c) { return c == '^' || c == '*' || c == '#'; }

}  // namespace

int IsCodePending(const CString& startKey, const CString& code) {
  if (!code.empty()) return 1;
  if (startKey.size() == 1) return IsAsciiLetter(startKey[0]) ? 1 : 0;
  static constexpr std::string_view kTwoLetterKeys[] = {"ng", "NG", "sh", "SH",
                                                        "zh", "ZH", "ch", "CH"};
  for (std::string_view k : kTwoLetterKeys) {
    if (startKey == k) return 1;
  }
  return 0;
}

void SplitKeyRuns(CString& startKey, const CString& pendingFinals, int& average, int& longest,
                  CString& code, CStringArray& runs, CUIntArray& lengths) {
  average = 0;
  longest = 0;
  if (code.empty()) return;

  // Retroflex initial: the first C, S or Z that a tracker wrote turns the
  // long runs of its lower-case key into the two-letter initial.
  int at = FindOneOf(code, "CSZ");
  if (at >= 0) {
    switch (code[static_cast<size_t>(at)]) {
      case 'C':
        Replace(code, "cccc", "CCCC");
        startKey = "C";
        break;
      case 'S':
        Replace(code, "ssss", "SSSS");
        startKey = "S";
        break;
      default:
        Replace(code, "zzzz", "ZZZZ");
        startKey = "Z";
        break;
    }
  }

  // Vowels the tracker set aside come back when the stroke ends on empty
  // cells; the '^' makes the last of them a run of two.
  if (!pendingFinals.empty() && EndsWith(code, "00")) {
    code += Right(pendingFinals, 2);
    code += '^';
  }

  size_t stored = 0;
  long long sum = 0;
  size_t start = 0;
  while (start < code.size()) {
    char first = code[start];
    size_t end = start + 1;
    while (end < code.size() && (code[end] == first || IsTurnMark(code[end]))) ++end;
    size_t length = end - start;
    if (first != '0' && length >= 2) {
      runs.push_back(code.substr(start, length));
      lengths.push_back(static_cast<unsigned>(length));
      sum += static_cast<long long>(length);
      ++stored;
      if (static_cast<long long>(length) > longest) longest = static_cast<int>(length);
    }
    start = end;
  }
  if (stored > 0) average = static_cast<int>(sum / static_cast<long long>(stored));
}

}  // namespace korvane::pinyin
