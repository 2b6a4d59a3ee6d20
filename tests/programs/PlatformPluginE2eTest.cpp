// quenda3 and pelmora asked for a Qt platform that has no plugin, beside a
// working X display: one line on stderr and exit status 1, no abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/PlatformPlugin.h"
#include "tests/support/ProgramRun.h"

namespace korvane {
namespace {

// Runs program with args and QT_QPA_PLATFORM set to platform (unset for
// nullptr); a program still running after a minute is killed.
program::Run Start(const char* path, const std::vector<std::string>& args, const char* platform) {
  program::Environment environment{{"QT_QPA_PLATFORM"}, {}};
  if (platform != nullptr) environment.set.emplace_back("QT_QPA_PLATFORM", platform);
  return program::RunProgram(path, args, environment);
}

TEST(PlatformPlugin, AMissingPluginIsOneLineAndStatusOne) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  struct Case {
    const char* platform;           // QT_QPA_PLATFORM, nullptr: unset
    std::vector<std::string> args;  // Qt's options
    const char* named;              // what the line names
  } cases[] = {
      {"nosuch", {}, "\"nosuch\""},
      {"NoSuch:option=1;alsonot", {}, "\"nosuch\", \"alsonot\""},
      {"xcb", {"-platform", "nosuch"}, "\"nosuch\""},
      {nullptr, {"--platform=nosuch"}, "\"nosuch\""},
  };
  for (const char* program : {QUENDA3_PROGRAM, PELMORA_PROGRAM}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + (c.platform ? c.platform : "(unset)"));
      const program::Run run = Start(program, c.args, c.platform);
      EXPECT_EQ(run.Ended(), "exit status 1") << run.err;
      const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
      EXPECT_EQ(run.err.rfind(name + ": Qt has no platform plugin " + c.named + " (", 0), 0u)
          << run.err;
      EXPECT_NE(run.err.find("xcb"), std::string::npos) << run.err;  // what there is instead
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

// What the programs look for is what Qt finds: the platform this display
// runs on is there, in whatever spelling Qt accepts.
TEST(PlatformPlugin, ThePlatformsQtHasAreFound) {
  struct Case {
    const char* platform;
    std::vector<std::string> args;
  } cases[] = {
      {"xcb", {}},
      {"XCB:nograb", {}},
      {"nosuch;xcb", {}},
      {"nosuch", {"-platform", "offscreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    setenv("QT_QPA_PLATFORM", c.platform, 1);
    std::vector<std::string> arguments{"program"};
    arguments.insert(arguments.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(MissingPlatformPlugin(arguments), "");
  }
  unsetenv("QT_QPA_PLATFORM");
}

}  // namespace
}  // namespace korvane
