// quenda3 without an X display, or with a dictionary library cut short: a
// plain message and exit status 1, no abort.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace korvane {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs quenda3 with DISPLAY set to display, or without it for nullptr, and
// the libraries looked for first in libraryPath when it is given.
Outcome RunQuenda3(const char* display, const std::string& libraryPath = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
        entry.rfind("LD_LIBRARY_PATH=", 0) != 0)
      env.push_back(entry);
  }
  if (display != nullptr) env.push_back(std::string("DISPLAY=") + display);
  if (!libraryPath.empty()) env.push_back("LD_LIBRARY_PATH=" + libraryPath);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  char errName[] = "/tmp/korvane-nodisplay-XXXXXX";
  int errFd = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  char* argv[] = {const_cast<char*>(QUENDA3_PROGRAM), nullptr};
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, QUENDA3_PROGRAM, &actions, nullptr, argv, envp.data()) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  close(errFd);
  std::ifstream in(errName);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  unlink(errName);
  return run;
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
    Outcome run = RunQuenda3(c.display);
    ASSERT_TRUE(WIFEXITED(run.status))
        << "ended by signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, c.message);
  }
}

// A dictionary library cut short (here the first one the program links, cut
// before its data, or in it) is mapped by the loader all the same, and the
// first touch of the missing part would end quenda3 by SIGBUS before main.
// It is named on one line instead, with exit status 1; whole copies of the
// libraries start quenda3 as the originals do.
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
    Outcome run = RunQuenda3(nullptr, dir.string());
    ASSERT_TRUE(WIFEXITED(run.status))
        << "ended by signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korvane
