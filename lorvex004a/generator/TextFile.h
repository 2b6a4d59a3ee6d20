// Small helpers of the table generators: reading a file whole, splitting
// text, and the generators' "--name value" options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex004a::gen {

// The whole file as bytes; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& text);

// The pieces of s between the separators (a trailing separator gives a last,
// empty piece). The views point into s.
std::vector<std::string_view> SplitText(std::string_view s, char sep);

struct Option {
  const char* name;    // "--data"
  std::string* value;  // receives the argument that follows the name
};

// Reads argv[1..] as pairs of an option name and its value. False for an
// unknown name or a name without a value.
bool ParseOptions(int argc, char** argv, std::span<const Option> options);

}  // namespace lorvex004a::gen
