/*
 * Reports quoted includes that are not plain paths from the root to an existing file. CheckTree
 * gathers and sorts the sources, then passes them one at a time to CheckFile, which reads line by
 * line and carries over whether a block comment is still open. A header the regex finds goes to
 * FromRoot, which judges its parts before looking on disk.
 */
#include "tests/layers/IncludePaths.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace korvane::include_paths {

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& file) {
  static const std::vector<std::string> kExtensions = {".h",  ".hpp", ".hh", ".c",
                                                       ".cc", ".cpp", ".inc"};
  return std::find(kExtensions.begin(), kExtensions.end(), file.extension().string()) !=
         kExtensions.end();
}

// Written from the root: a relative path without "." or ".." parts that
// names a file under root.
bool FromRoot(const fs::path& root, const std::string& header) {
  const fs::path path(header);
  // Joined to an absolute path, root would be dropped and a file outside it could pass.
  if (path.is_absolute()) return false;
  for (const fs::path& part : path) {
    if (part == "." || part == "..") return false;
  }
  return fs::is_regular_file(root / path);
}

}  // namespace

std::vector<Offence> CheckFile(const fs::path& root, const fs::path& file) {
  // Anchored at the line's start, so "// #include" does not match; group 1 is the header without
  // its quotes.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Offence> offences;
  std::ifstream in(root / file);
  std::string text;
  int line = 0;
  bool inComment = false;
  while (std::getline(in, text)) {
    ++line;
    // A directive inside a block comment is text.
    const bool startsInComment = inComment;
    for (size_t at = 0; at < text.size();) {
      if (inComment) {
        const size_t end = text.find("*/", at);
        if (end == std::string::npos) break;
        inComment = false;
        at = end + 2;
        continue;
      }
      const size_t start = text.find("/*", at);
      const size_t lineComment = text.find("//", at);
      if (start == std::string::npos || lineComment < start) break;
      inComment = true;
      at = start + 2;
    }
    if (startsInComment) continue;
    std::smatch match;
    if (!std::regex_search(text, match, kInclude)) continue;
    const std::string header = match[1];
    if (header.ends_with(".moc")) continue;
    if (!FromRoot(root, header)) offences.push_back({file, line, header});
  }
  return offences;
}

std::vector<Offence> CheckTree(const fs::path& root) {
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    if (it->is_directory()) {
      // Only entries below root are tested, so a root that itself holds a CMakeCache.txt is still
      // walked.
      if (path.filename().string().starts_with(".") || fs::exists(path / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(path)) files.push_back(fs::relative(path, root));
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  std::vector<Offence> offences;
  for (const fs::path& file : files) {
    for (Offence& offence : CheckFile(root, file)) offences.push_back(std::move(offence));
  }
  return offences;
}

}  // namespace korvane::include_paths
