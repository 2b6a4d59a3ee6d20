// Readable names for the cases of parameterised tests.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace korvane::test {

// The words of a text as one CamelCase name: letters and digits kept, every
// other character a word break ("no head line" -> "NoHeadLine").
inline std::string CamelCaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

}  // namespace korvane::test
