// Byte-counting string operations with the semantics of the string class the
// program was designed around: positions and lengths count bytes (a GBK
// character counts two), out-of-range arguments are clamped, "not found" is -1.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

inline int Len(std::string_view s) { return static_cast<int>(s.size()); }

// The first n bytes (all of s when n >= its length, empty when n <= 0).
inline std::string Left(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

// The last n bytes.
inline std::string Right(std::string_view s, int n) {
  if (n <= 0) return {};
  if (n >= Len(s)) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

// The bytes from position first to the end.
inline std::string Mid(std::string_view s, int first) {
  if (first < 0) first = 0;
  if (first >= Len(s)) return {};
  return std::string(s.substr(static_cast<size_t>(first)));
}

// n bytes from position first.
inline std::string Mid(std::string_view s, int first, int n) {
  if (first < 0) first = 0;
  if (n <= 0 || first >= Len(s)) return {};
  return std::string(s.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

// Position of the first occurrence of sub at or after start, or -1.
inline int Find(std::string_view s, std::string_view sub, int start = 0) {
  if (start < 0) start = 0;
  if (start > Len(s)) return -1;
  size_t p = s.find(sub, static_cast<size_t>(start));
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// The texts searched are short (a few dozen bytes): a plain scan beats a
// library call per letter.
inline int Find(std::string_view s, char c, int start = 0) {
  const int size = Len(s);
  for (int i = start < 0 ? 0 : start; i < size; ++i) {
    if (s[static_cast<size_t>(i)] == c) return i;
  }
  return -1;
}

// Position of the last occurrence of c, or -1.
inline int ReverseFind(std::string_view s, char c) {
  size_t p = s.rfind(c);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// Position of the first byte of s that occurs in set, or -1.
inline int FindOneOf(std::string_view s, std::string_view set) {
  if (set.empty()) return -1;
  size_t p = s.find_first_of(set);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// Replaces every occurrence of from by to, scanning from the left without
// overlaps; returns the number of replacements. An empty from replaces nothing.
inline int Replace(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return 0;
  std::string out;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(s, pos, std::string::npos);
  s.swap(out);
  return count;
}

// An ASCII letter, of either case; no other byte or code unit is one.
constexpr bool IsAsciiLetter(unsigned c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII case of one byte; every other byte as it is.
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// Two bytes that are the same letter in either case, or the same byte.
inline bool SameIgnoringAsciiCase(char a, char b) { return LowerAscii(a) == LowerAscii(b); }

// The text with its ASCII letters lowered (raised). A double-byte character
// is left whole: its second byte may have the value of an ASCII letter.
inline std::string MakeLower(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x81) {
      ++i;
    } else {
      s[i] = LowerAscii(s[i]);
    }
  }
  return s;
}
inline std::string MakeUpper(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x81) {
      ++i;
    } else {
      s[i] = UpperAscii(s[i]);
    }
  }
  return s;
}

inline bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}
inline bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace korvane
