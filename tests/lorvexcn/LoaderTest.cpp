// The dictionary libraries are bound when the program is loaded: the probe,
// linked as quenda3 is (korvane_dictionary_libraries), starts with every
// library in its library path and is refused by the loader when one library
// is missing or lacks its exports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
  int status = -1;  // exit status, or -1 when the probe did not exit normally
  std::string out, err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the probe with LD_LIBRARY_PATH set to dir and the rest of the
// environment unchanged.
ProbeRun RunProbe(const fs::path& dir) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("LD_LIBRARY_PATH=", 0) != 0) env.emplace_back(*e);
  env.push_back("LD_LIBRARY_PATH=" + dir.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const fs::path out = dir / "probe.out", err = dir / "probe.err";
  const pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    char* argv[] = {const_cast<char*>(LORVEXCN_LOADER_PROBE), nullptr};
    execve(LORVEXCN_LOADER_PROBE, argv, envp.data());
    _exit(126);
  }
  ProbeRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-loader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    for (const char* library : kLibraries) Link(library);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // The library's file in the probe's library path, under its own name or
  // another's.
  void Link(const fs::path& library, const std::string& as = {}) {
    const fs::path link = dir / (as.empty() ? library.filename().string() : as);
    fs::remove(link);
    fs::create_symlink(library, link);
  }

  static constexpr const char* kLibraries[] = {LORVEXCN_LINKED_LIBRARIES};
  fs::path dir;
};

TEST_F(Loader, TheProbeStartsWithEveryLibraryAndFindsWordsOfEveryLength) {
  const ProbeRun run = RunProbe(dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("ok ", 0), 0u) << run.out;
}

TEST_F(Loader, WithoutAnyOneLibraryTheLoaderRefusesToStartTheProbe) {
  for (const char* library : kLibraries) {
    const std::string name = fs::path(library).filename().string();
    SCOPED_TRACE(name);
    fs::remove(dir / name);
    const ProbeRun run = RunProbe(dir);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");  // main never ran
    EXPECT_NE(run.err.find("error while loading shared libraries: " + name), std::string::npos)
        << run.err;
    Link(library);
  }
}

TEST_F(Loader, ALibraryWithoutItsExportsIsRefusedToo) {
  // liblorvex002a.so.N in name, but another library's exports.
  std::string other, renamed;
  for (const char* library : kLibraries) {
    const std::string name = fs::path(library).filename().string();
    if (name.rfind("liblorvex002b.so", 0) == 0) other = library;
    if (name.rfind("liblorvex002a.so", 0) == 0) renamed = name;
  }
  ASSERT_FALSE(other.empty());
  ASSERT_FALSE(renamed.empty());
  Link(other, renamed);
  const ProbeRun run = RunProbe(dir);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("undefined symbol: get_ChineseData_p_"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("_m002a"), std::string::npos) << run.err;
}

}  // namespace
