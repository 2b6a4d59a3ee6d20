// Text for the assembler files through which the generators link their
// binary tables into a library (.incbin).
#pragma once

#include <string>

namespace korvane::dictionary {

// A string literal of the GNU assembler holding text (a file path), with its
// quotes and backslashes escaped.
inline std::string AssemblerString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace korvane::dictionary
