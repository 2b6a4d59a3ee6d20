// quenda3 and pelmora started with --help, --version or a wrong argument,
// without a display: each answers on its own and ends with its status.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace korvane {
namespace {

struct Outcome {
  int status = -1;  // the exit status, -1 when the program did not exit
  std::string out, err;
};

std::string ReadAndRemove(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  return text.str();
}

// Runs program with args, without DISPLAY and without Qt's platform setting.
Outcome Start(const char* program, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  char outName[] = "/tmp/korvane-args-out-XXXXXX";
  char errName[] = "/tmp/korvane-args-err-XXXXXX";
  int outFd = mkstemp(outName);
  int errFd = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  Outcome run;
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()) == 0 &&
      waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  run.out = ReadAndRemove(outName);
  run.err = ReadAndRemove(errName);
  return run;
}

struct Program {
  const char* name;
  const char* path;
  // What its usage names: the environment variables it reads, its files.
  std::vector<std::string> usageNames;
};

const Program kPrograms[] = {
    {"quenda3",
     QUENDA3_PROGRAM,
     {"DISPLAY", "KORVANE_START_PAGE", "KORVANE_PROGRAM_DIR", "KORVANE_SYSTEM_MONITOR",
      "XDG_STATE_HOME", "股票.txt", "pelmora.log", "lib/korvane/liblorvex"}},
    {"pelmora",
     PELMORA_PROGRAM,
     {"DISPLAY", "XDG_CONFIG_HOME", "KORVANE_PELMORA_PAD", "QT_IM_MODULE", "IBUS_ADDRESS",
      "QTWEBENGINE_CHROMIUM_FLAGS", "Pelmora.ini", "Qorkbname", "wordinput.txt"}},
};

TEST(ProgramArguments, HelpPrintsTheUsageAndEndsWithStatusZero) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* option : {"--help", "-h"}) {
      Outcome run = Start(p.path, {option});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.rfind(std::string("Usage: ") + p.name + " ", 0), 0u) << run.out;
      for (const std::string& name : p.usageNames)
        EXPECT_NE(run.out.find(name), std::string::npos) << name << " missing from\n" << run.out;
    }
  }
}

TEST(ProgramArguments, VersionPrintsTheProjectVersion) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Outcome run = Start(p.path, {"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(p.name) + " (Korvane) " KORVANE_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(ProgramArguments, AnyOtherArgumentIsOneLineOnStderrAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // after "<program>: "
  } cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"stocks.txt"}, "unknown argument \"stocks.txt\""},
      {{"--version", "extra"}, "unknown argument \"extra\""},
      {{"-platform"}, "the option -platform needs a value"},
  };
  for (const Program& p : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.args[0]);
      Outcome run = Start(p.path, c.args);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string(p.name) + ": " + c.message + "; see " + p.name + " --help\n");
    }
  }
}

}  // namespace
}  // namespace korvane
