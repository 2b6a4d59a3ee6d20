// The three written forms of pinyin and the translations between them:
// plain pinyin (lower case, 'v' for u-umlaut), the compact composition
// alphabet (C S Z for ch sh zh, G N for final ng n, V for u-umlaut) and the
// dictionary key alphabet (digits 3 4 0 2 5 in the key position).
#include "quenda3/stroke/CodeAlphabets.h"

#include <string_view>

#include "common/ByteString.h"
#include "common/CompactLetters.h"

namespace korvane::pinyin {

namespace {

// A rewrite of the source text `compact` to `spelled`.
using Rewrite = Spelling;

// Replaces s by the target of the first rule whose source equals s as a
// whole. Returns whether a rule matched.
template <size_t N>
bool RewriteWhole(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (s == r.compact) {
      s = r.spelled;
      return true;
    }
  }
  return false;
}

// Replaces the leading source of the first matching rule by its target.
template <size_t N>
bool RewriteLeading(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (StartsWith(s, r.compact)) {
      s = CString(r.spelled) + Mid(s, Len(r.compact));
      return true;
    }
  }
  return false;
}

// Replaces the trailing source of the first matching rule by its target.
template <size_t N>
bool RewriteTrailing(CString& s, const Rewrite (&rules)[N]) {
  for (const Rewrite& r : rules) {
    if (EndsWith(s, r.compact)) {
      s = Left(s, Len(s) - Len(r.compact)) + CString(r.spelled);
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

// After the compact letters themselves.
constexpr Rewrite kRestWhole[] = {
    {"aN", "an"}, {"eN", "en"}, {"iN", "in"}, {"oN", "on"},
    {"VN", "un"}, {"vN", "un"}, {"uN", "un"},
};

constexpr Rewrite kRetroflexInitials[] = {{"S", "sh"}, {"C", "ch"}, {"Z", "zh"}};

constexpr Rewrite kRestTrailing[] = {
    {"G", "ng"},  {"aN", "an"}, {"eN", "en"}, {"iN", "in"}, {"uN", "un"},
    {"oN", "on"}, {"vN", "un"}, {"VN", "un"}, {"vn", "un"},
};

// Before the compact letters themselves.
constexpr Rewrite kFromKey[] = {
    {"3", "ch"},  {"4", "sh"},  {"0", "zh"},  {"2", "ng"},  {"5", "n"},   {"aN", "an"},
    {"eN", "en"}, {"iN", "in"}, {"oN", "on"}, {"uN", "un"}, {"VN", "un"}, {"vN", "un"},
};

constexpr Rewrite kCompactLeading[] = {{"sh", "S"}, {"ch", "C"}, {"zh", "Z"}};

constexpr Rewrite kCompactTrailing[] = {
    {"ng", "G"}, {"an", "aN"}, {"en", "eN"}, {"in", "iN"}, {"un", "uN"}, {"vn", "uN"}, {"Vn", "uN"},
};

// Upper-case letters that a key code may hold besides the compact ones.
constexpr Spelling kKeyCodeExtras[] = {
    {"A", "a"}, {"E", "e"}, {"O", "o"}, {"R", "r"}, {"V", "v"}, kSpellBareH,
};

// One compact character in plain pinyin; empty for any other.
std::string_view ExpandKeyChar(char c) {
  const std::string_view key(&c, 1);
  for (const Spelling& s : kCompactLetters) {
    if (s.compact == key) return s.spelled;
  }
  for (const Spelling& s : kKeyCodeExtras) {
    if (s.compact == key) return s.spelled;
  }
  return {};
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

  if (RewriteWhole(rest, kCompactLetters) || RewriteWhole(rest, kRestWhole) || Len(rest) < 2)
    return;
  if (RewriteLeading(rest, kRetroflexInitials)) return;
  RewriteTrailing(rest, kRestTrailing);
}

void FromLibraryKey(CString& piece) {
  if (!RewriteWhole(piece, kFromKey)) RewriteWhole(piece, kCompactLetters);
}

void CompactSyllable(CString& syllable) {
  if (Len(syllable) < 2) return;
  RewriteLeading(syllable, kCompactLeading);
  if (Len(syllable) >= 2) RewriteTrailing(syllable, kCompactTrailing);
}

void SpellKeyCodeAllLowered(CString& piece) {
  if (piece.size() != 1 && piece.size() != 2) return;
  CString out;
  for (char c : piece) AppendExpanded(out, c);
  piece.swap(out);
}

int IsVowelLetter(const CString& letter) { return IsVowelText(letter) ? 1 : 0; }

}  // namespace korvane::pinyin
