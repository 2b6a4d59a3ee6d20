// The command line of quenda3 and pelmora: --help, --version, Qt's own
// options handed on to Qt, and an error for anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CommandLine.h"

namespace korvane {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quenda3");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ActionsAndTheArgumentsQtIsGiven) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::vector<std::string> qt;  // after the program's name
    std::string display;
  } cases[] = {
      {{}, Action::Run, {}, ""},
      {{"--help"}, Action::Help, {}, ""},
      {{"-h"}, Action::Help, {}, ""},
      {{"--version"}, Action::Version, {}, ""},
      // --help wins over --version, wherever each stands.
      {{"--version", "--help"}, Action::Help, {}, ""},
      {{"-platform", "xcb"}, Action::Run, {"-platform", "xcb"}, ""},
      {{"--platform=offscreen"}, Action::Run, {"-platform", "offscreen"}, ""},
      {{"-style=Fusion", "-reverse"}, Action::Run, {"-style", "Fusion", "-reverse"}, ""},
      {{"-display", ":5"}, Action::Run, {"-display", ":5"}, ":5"},
      {{"--display=:7", "-session", "abc"},
       Action::Run,
       {"-display", ":7", "-session", "abc"},
       ":7"},
      // A value that looks like an option is still the value.
      {{"-title", "--help"}, Action::Run, {"-title", "--help"}, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const char* a : c.args) trace += std::string(a) + " ";
    SCOPED_TRACE(trace);
    CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action) << line.error;
    std::vector<std::string> qt = {"quenda3"};
    qt.insert(qt.end(), c.qt.begin(), c.qt.end());
    EXPECT_EQ(line.qtArguments, qt);
    EXPECT_EQ(line.display, c.display);
  }
}

TEST(CommandLine, AnythingElseIsAnErrorNamingTheArgument) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"foo"}, "unknown argument \"foo\""},
      {{"--verbose"}, "unknown argument \"--verbose\""},
      {{"-"}, "unknown argument \"-\""},
      {{"--"}, "unknown argument \"--\""},
      {{"--help", "x"}, "unknown argument \"x\""},
      // A flag of Qt's does not take a value.
      {{"-reverse=1"}, "unknown argument \"-reverse=1\""},
      {{"-platform"}, "the option -platform needs a value"},
      {{"-reverse", "--display"}, "the option --display needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, Action::Error);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace korvane
