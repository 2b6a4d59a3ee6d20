// The include check over a small tree of its own, one case a row, and over
// the source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/layers/IncludePaths.h"

namespace korvane::include_paths {

// Lets gtest print an offence readably when an expectation fails. gtest finds it through the
// namespace of Offence, so it has to stay outside the unnamed namespace below.
void PrintTo(const Offence& o, std::ostream* out) {
  *out << o.file.string() << ":" << o.line << ": \"" << o.header << "\"";
}

namespace {

namespace fs = std::filesystem;

// One row: the text of a source file and the single offence it should give, if any.
struct Case {
  const char* name;
  const char* text;         // the file quenda3/frame/Source.cpp
  int line;                 // of the offence; 0: none
  const char* header = "";  // as the offence names it
};

// The tree: quenda3/frame/Source.cpp beside quenda3/frame/PageHost.h, and
// quenda3/bars/CompositionBars.h.
const Case kCases[] = {
    {"FromTheRoot", "#include \"quenda3/frame/PageHost.h\"\n", 0},
    {"FromTheRootIndented", "  #  include \"quenda3/bars/CompositionBars.h\" // bars\n", 0},
    {"AngleBrackets", "#include <vector>\n#include <QImage>\n", 0},
    {"GeneratedMoc", "#include \"SourceTest.moc\"\n", 0},
    {"UpAFolder",
     "#include \"quenda3/frame/PageHost.h\"\n#include \"../bars/CompositionBars.h\"\n", 2,
     "../bars/CompositionBars.h"},
    {"BesideTheFile", "#include \"PageHost.h\"\n", 1, "PageHost.h"},
    {"DownAndBackUp", "#include \"quenda3/../quenda3/frame/PageHost.h\"\n", 1,
     "quenda3/../quenda3/frame/PageHost.h"},
    {"ThroughDot", "#include \"./quenda3/frame/PageHost.h\"\n", 1, "./quenda3/frame/PageHost.h"},
    {"NoSuchHeader", "#include \"quenda3/frame/Gone.h\"\n", 1, "quenda3/frame/Gone.h"},
    {"InABlockComment", "/* an old\n#include \"PageHost.h\"\n*/\n#include \"Page.h\"\n", 4,
     "Page.h"},
    {"CommentedOut", "// #include \"PageHost.h\"\n", 0},
};

// Builds a fresh tree on disk for each row and removes it afterwards, so the rows share no files.
class IncludePathsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart, and the row's name keeps the
    // rows of one run apart.
    root_ = fs::temp_directory_path() /
            ("korvane-include-paths-" + std::to_string(::getpid()) + "-" + GetParam().name);
    // Made first, since opening an ofstream does not create missing folders.
    fs::create_directories(root_ / "quenda3/frame");
    fs::create_directories(root_ / "quenda3/bars");
    Write("quenda3/frame/PageHost.h", "#pragma once\n");
    // Lies beside Source.cpp, so the "Page.h" of InABlockComment names a real neighbour and is
    // still an offence: there is no Page.h at the root.
    Write("quenda3/frame/Page.h", "#pragma once\n");
    Write("quenda3/bars/CompositionBars.h", "#pragma once\n");
    Write("quenda3/frame/Source.cpp", GetParam().text);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const fs::path& file, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check reads it.
    std::ofstream(root_ / file) << text;
  }

  fs::path root_;
};

TEST_P(IncludePathsTest, NamesEveryQuotedIncludeNotWrittenFromTheRoot) {
  const Case& c = GetParam();
  std::vector<Offence> expected;
  if (c.line > 0) expected.push_back({"quenda3/frame/Source.cpp", c.line, c.header});
  EXPECT_EQ(CheckFile(root_, "quenda3/frame/Source.cpp"), expected);
  // The tree walk finds the same, and nothing in the headers.
  EXPECT_EQ(CheckTree(root_), expected);
}

// The row's name becomes part of the test's name, so it must be unique and hold only characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, IncludePathsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// None of the three included headers exists, so any source the walk reached would add an offence;
// only Top.cpp may. The other two lie one folder deeper than the folder to be skipped, which shows
// that the whole subtree is left out.
TEST(IncludePaths, TheTreeSkipsBuildTreesAndHiddenFolders) {
  const fs::path root =
      fs::temp_directory_path() / ("korvane-include-paths-skip-" + std::to_string(::getpid()));
  fs::create_directories(root / "build/gen");
  fs::create_directories(root / ".git/x");
  // Its presence alone marks build as a build tree; the content is not read.
  std::ofstream(root / "build/CMakeCache.txt") << "";
  std::ofstream(root / "build/gen/Made.cpp") << "#include \"Made.h\"\n";
  std::ofstream(root / ".git/x/Kept.cpp") << "#include \"Kept.h\"\n";
  std::ofstream(root / "Top.cpp") << "#include \"Top.h\"\n";
  const std::vector<Offence> found = CheckTree(root);
  fs::remove_all(root);
  EXPECT_EQ(found, (std::vector<Offence>{{"Top.cpp", 1, "Top.h"}}));
}

// Every quoted include of the sources is written from the root.
TEST(IncludePaths, EveryIncludeOfTheSourceTreeIsWrittenFromTheRoot) {
  // Gathers the offences into one text, so a single failure lists them all with file and line.
  std::ostringstream listed;
  for (const Offence& o : CheckTree(KORVANE_SOURCE_DIR))
    listed << o.file.string() << ":" << o.line << ": \"" << o.header << "\"\n";
  EXPECT_EQ(listed.str(), "") << "write these includes from the tree's root";
}

}  // namespace
}  // namespace korvane::include_paths
