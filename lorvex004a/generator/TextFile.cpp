/*
 * Reads files as unchanged bytes, cuts text into views, and fills option variables from the
 * command line.
 */
#include "lorvex004a/generator/TextFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace lorvex004a::gen {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

std::vector<std::string_view> SplitText(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // Each pass emits the piece before the next separator: "a,,b" cut at commas gives "a", "" and
  // "b", and empty text gives one empty piece.
  for (;;) {
    size_t hit = s.find(sep, start);
    out.push_back(
        s.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
    if (hit == std::string_view::npos) return out;
    start = hit + 1;
  }
}

bool ParseOptions(int argc, char** argv, std::span<const Option> options) {
  for (int i = 1; i < argc; ++i) {
    std::string* target = nullptr;
    for (const Option& option : options)
      if (!std::strcmp(argv[i], option.name)) target = option.value;
    // The value is consumed together with its name, so it is not itself tested as a name. A
    // repeated option keeps its last value.
    if (!target || i + 1 >= argc) return false;
    *target = argv[++i];
  }
  return true;
}

}  // namespace lorvex004a::gen
