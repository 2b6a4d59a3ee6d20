// quenda3 and pelmora started with --help, --version or a wrong argument,
// without a display: each answers on its own and ends with its status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace korvane {
namespace {

// Runs program with args, without DISPLAY and without Qt's platform setting.
program::Run Start(const char* path, const std::vector<std::string>& args) {
  return program::RunProgram(path, args, {{"DISPLAY", "QT_QPA_PLATFORM"}, {}});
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
      program::Run run = Start(p.path, {option});
      EXPECT_EQ(run.exitStatus, 0) << run.err;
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
    program::Run run = Start(p.path, {"--version"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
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
      program::Run run = Start(p.path, c.args);
      EXPECT_EQ(run.exitStatus, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string(p.name) + ": " + c.message + "; see " + p.name + " --help\n");
    }
  }
}

}  // namespace
}  // namespace korvane
