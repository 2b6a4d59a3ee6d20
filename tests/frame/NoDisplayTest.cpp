// quenda3 without an X display, or with a dictionary library cut short: a
// plain message and exit status 1, no abort.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace korvane {
namespace {

// Runs quenda3 with DISPLAY set to display, or without it for nullptr, and
// the libraries looked for first in libraryPath when it is given.
program::Run RunQuenda3(const char* display, const std::string& libraryPath = "") {
  program::Environment environment{{"DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH"}, {}};
  if (display != nullptr) environment.set.emplace_back("DISPLAY", display);
  if (!libraryPath.empty()) environment.set.emplace_back("LD_LIBRARY_PATH", libraryPath);
  return program::RunProgram(QUENDA3_PROGRAM, {}, environment);
}

TEST(NoDisplay, QuendaSaysSoAndEndsWithStatusOne) {
  struct Case {
    const char* display;
    std::string message;
  } cases[] = {
      {nullptr, "quenda3: DISPLAY is not set; quenda3 needs an X display\n"},
      {"", "quenda3: DISPLAY is not set; quenda3 needs an X display\n"},
      {":64999", "quenda3: cannot open the X display \":64999\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
    const program::Run run = RunQuenda3(c.display);
    ASSERT_TRUE(run.exited()) << "ended by " << run.Ended() << ": " << run.err;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

// A dictionary library cut short (here the first one the program links, cut
// before its data, or in it) is mapped by the loader all the same, and the
// first touch of the missing part would end quenda3 by SIGBUS before main.
// It is named on one line instead, with exit status 1; whole copies of the
// libraries start quenda3 as the installed ones do.
TEST(NoDisplay, ADictionaryLibraryCutShortIsOneLineAndStatusOne) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/korvane-cut-library-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::vector<fs::path> libraries;
  std::stringstream list(QUENDA3_LIBRARIES);
  for (std::string path; std::getline(list, path, ':');) libraries.emplace_back(path);
  ASSERT_FALSE(libraries.empty());
  const fs::path cut = dir / "liblorvex001.so.1";
  struct Case {
    std::uintmax_t size;  // of the cut copy; 0: whole
    std::string message;
  } cases[] = {
      {0, "quenda3: DISPLAY is not set; quenda3 needs an X display\n"},
      {24576, "quenda3: the dictionary library " + cut.string() + " is 24576 bytes, but"},
      {40000, "quenda3: the dictionary library " + cut.string() + " is 40000 bytes, but"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    for (const fs::path& library : libraries)
      fs::copy_file(library, dir / library.filename(), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::exists(cut));
    if (c.size > 0) {
      ASSERT_GT(fs::file_size(cut), c.size);
      fs::resize_file(cut, c.size);
    }
    const program::Run run = RunQuenda3(nullptr, dir.string());
    ASSERT_TRUE(run.exited()) << "ended by " << run.Ended() << ": " << run.err;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korvane
