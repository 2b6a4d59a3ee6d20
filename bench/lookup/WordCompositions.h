// The compositions of a word file (lines "word TAB pinyin syllables", '#'
// comments): each word's syllables in compact letters joined by '-'. Empty,
// with a message on stderr, when the file cannot be read.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quenda3/stroke/CodeAlphabets.h"

namespace korvane::lookup_test {

inline std::vector<std::string> WordCompositions(const char* path, const char* program) {
  std::vector<std::string> compositions;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", program, path);
    return compositions;
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    std::istringstream syllables(line.substr(tab + 1));
    std::string composition;
    for (std::string s; syllables >> s;) {
      CString compact = s;
      pinyin::CompactSyllable(compact);
      composition += (composition.empty() ? "" : "-") + compact;
    }
    if (!composition.empty()) compositions.push_back(composition);
  }
  return compositions;
}

}  // namespace korvane::lookup_test
