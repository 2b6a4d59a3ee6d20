// The three written forms of pinyin and the translations between them:
// plain pinyin (lower case, 'v' for u-umlaut), the compact composition
// alphabet (C S Z for ch sh zh, G N for final ng n, V for u-umlaut) and the
// dictionary key alphabet (digits 3 4 0 2 5 in the key position).
#include <string_view>

#include "common/ByteString.h"
#include "quenda3/stroke/CodeAlphabets.h"

namespace korvane::pinyin {

namespace {

struct Rewrite {
  std::string_view from;
  std::string_view to;
};

// Replaces s by the target of the first rule whose source equals s as a
// whole. Returns whether a rule matched.
template <size_t N>
bool RewriteWhole(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (s == r.from) {
      s = r.to;
      return true;
    }
  }
  return false;
}

// Replaces the leading source of the first matching rule by its target.
template <size_t N>
bool RewriteLeading(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (StartsWith(s, r.from)) {
      s = CString(r.to) + Mid(s, Len(r.from));
      return true;
    }
  }
  return false;
}

// Replaces the trailing source of the first matching rule by its target.
template <size_t N>
bool RewriteTrailing(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (EndsWith(s, r.from)) {
      s = Left(s, Len(s) - Len(r.from)) + CString(r.to);
      return true;
    }
  }
  return false;
}

// Key position: compact letters (and, for a longer key, a vowel with its
// final consonant) in the dictionary key alphabet.
constexpr Rewrite kKeyWhole[] = {
    {"C", "3"},   {"S", "4"},   {"Z", "0"},   {"G", "2"},   {"N", "5"},   {"ng", "2"},
    {"an", "a5"}, {"aN", "a5"}, {"en", "e5"}, {"eN", "e5"}, {"in", "i5"}, {"iN", "i5"},
    {"on", "o5"}, {"oN", "o5"}, {"un", "u5"}, {"uN", "u5"},
};

constexpr Rewrite kRestWhole[] = {
    {"C", "ch"},  {"S", "sh"},  {"Z", "zh"},  {"G", "ng"},  {"N", "n"},   {"aN", "an"},
    {"eN", "en"}, {"iN", "in"}, {"oN", "on"}, {"VN", "un"}, {"vN", "un"}, {"uN", "un"},
};

constexpr Rewrite kRetroflexInitials[] = {{"S", "sh"}, {"C", "ch"}, {"Z", "zh"}};

constexpr Rewrite kRestTrailing[] = {
    {"G", "ng"},  {"aN", "an"}, {"eN", "en"}, {"iN", "in"}, {"uN", "un"},
    {"oN", "on"}, {"vN", "un"}, {"VN", "un"}, {"vn", "un"},
};

constexpr Rewrite kFromKey[] = {
    {"3", "ch"},  {"4", "sh"},  {"0", "zh"},  {"2", "ng"},  {"5", "n"},   {"aN", "an"},
    {"eN", "en"}, {"iN", "in"}, {"oN", "on"}, {"uN", "un"}, {"VN", "un"}, {"vN", "un"},
    {"C", "ch"},  {"S", "sh"},  {"Z", "zh"},  {"G", "ng"},  {"N", "n"},
};

constexpr Rewrite kCompactLeading[] = {{"sh", "S"}, {"ch", "C"}, {"zh", "Z"}};

constexpr Rewrite kCompactTrailing[] = {
    {"ng", "G"},  {"an", "aN"}, {"en", "eN"}, {"in", "iN"},
    {"un", "uN"}, {"vn", "uN"}, {"Vn", "uN"},
};

// One compact character in plain pinyin.
std::string_view ExpandKeyChar(char c) {
  switch (c) {
    case 'G': return "ng";
    case 'N': return "n";
    case 'Z': return "zh";
    case 'C': return "ch";
    case 'S': return "sh";
    case 'A': return "a";
    case 'E': return "e";
    case 'O': return "o";
    case 'R': return "r";
    case 'V': return "v";
    case 'H': return "h";
    default: return {};
  }
}

void AppendExpanded(CString& out, char c) {
  std::string_view e = ExpandKeyChar(c);
  if (e.empty()) {
    out.push_back(c);
  } else {
    out.append(e);
  }
}

bool IsVowelText(std::string_view s) {
  return s.size() == 1 && std::string_view("aAeEiIoOuU").find(s[0]) != std::string_view::npos;
}

}  // namespace

void ToLibraryKey(CString& key, CString& rest) {
  RewriteWhole(key, kKeyWhole);

  if (RewriteWhole(rest, kRestWhole) || Len(rest) < 2) return;
  if (RewriteLeading(rest, kRetroflexInitials)) return;
  RewriteTrailing(rest, kRestTrailing);
}

void FromLibraryKey(CString& piece) { RewriteWhole(piece, kFromKey); }

void CompactSyllable(CString& syllable) {
  if (Len(syllable) < 2) return;
  RewriteLeading(syllable, kCompactLeading);
  if (Len(syllable) >= 2) RewriteTrailing(syllable, kCompactTrailing);
}

void ExpandKeyCodes(CString& piece) {
  if (piece.size() != 1 && piece.size() != 2) return;
  CString out;
  for (char c : piece) AppendExpanded(out, c);
  piece.swap(out);
}

int IsVowelLetter(const CString& letter) { return IsVowelText(letter) ? 1 : 0; }

int IsConsonantLetter(const CString& letter) {
  if (letter.empty() || IsVowelText(letter)) return 0;
  // Byte-wise string order, as the character traits compare (unsigned).
  bool lower = letter.compare("a") >= 0 && letter.compare("z") <= 0;
  bool upper = letter.compare("A") >= 0 && letter.compare("Z") <= 0;
  return (lower || upper) ? 1 : 0;
}

}  // namespace korvane::pinyin
