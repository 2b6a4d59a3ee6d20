// The include check: every quoted include of the tree's sources names its
// header from the tree's root ("quenda3/frame/PageHost.h"), never from the
// including file's folder ("PageHost.h") nor through "." or ".." parts
// ("../bars/CompositionBars.h"). Such an include may compile, since
// the compiler also looks beside the including file, but it walks around the
// include trees that keep each layer to the headers it may reach.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::include_paths {

// One quoted include that breaks the rule.
struct Offence {
  std::filesystem::path file;  // relative to the root
  int line = 0;
  std::string header;  // as written
  bool operator==(const Offence&) const = default;
};

// The offences of one source file (its path relative to root). Only
// directives count, not text in comments or strings; angle-bracket includes
// and the files the build generates beside a source (".moc") are not
// headers of the tree.
std::vector<Offence> CheckFile(const std::filesystem::path& root,
                               const std::filesystem::path& file);

// The offences of every C and C++ source under root, in path order; build
// trees (folders holding a CMakeCache.txt) and hidden folders are skipped.
std::vector<Offence> CheckTree(const std::filesystem::path& root);

}  // namespace korvane::include_paths
