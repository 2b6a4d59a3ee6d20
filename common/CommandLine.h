// The command line of quenda3 and pelmora: --help and --version, Qt's own
// options (handed to QApplication), and nothing else. Read before anything
// needs a display, so that --help and --version work without one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  // For Error: one line saying what is wrong (without the program's name).
  std::string error;
  // For Run: the program's name followed by Qt's options, as given.
  std::vector<std::string> qtArguments;
  // The value of Qt's -display option, empty when it is not given.
  std::string display;
};

// Qt's documented options for every Qt Widgets program on X11, those that
// take a value and those that do not. Each may be written with one dash or
// two, a value after a blank or after '='.
inline bool QtOptionTakesValue(std::string_view name) {
  static constexpr std::string_view kWithValue[] = {"platform",      "platformpluginpath",
                                                    "platformtheme", "plugin",
                                                    "qmljsdebugger", "qwindowgeometry",
                                                    "qwindowicon",   "qwindowtitle",
                                                    "style",         "stylesheet",
                                                    "session",       "display",
                                                    "geometry",      "title",
                                                    "name",          "visual"};
  for (std::string_view n : kWithValue)
    if (n == name) return true;
  return false;
}

inline bool QtFlag(std::string_view name) {
  static constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};
  for (std::string_view n : kFlags)
    if (n == name) return true;
  return false;
}

inline CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  line.qtArguments.push_back(argc > 0 && argv[0] != nullptr ? argv[0] : "");
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    if (arg == "--version") {
      version = true;
      continue;
    }
    std::string_view name = arg;
    if (name.substr(0, 2) == "--")
      name.remove_prefix(2);
    else if (name.substr(0, 1) == "-")
      name.remove_prefix(1);
    else
      name = {};
    std::string_view value;
    bool hasValue = false;
    if (size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (!name.empty() && QtFlag(name) && !hasValue) {
      line.qtArguments.emplace_back("-" + std::string(name));
      continue;
    }
    if (!name.empty() && QtOptionTakesValue(name)) {
      if (!hasValue) {
        if (i + 1 >= argc) {
          line.action = CommandLine::Action::Error;
          line.error = "the option " + std::string(arg) + " needs a value";
          return line;
        }
        value = argv[++i];
      }
      line.qtArguments.emplace_back("-" + std::string(name));
      line.qtArguments.emplace_back(value);
      if (name == "display") line.display = std::string(value);
      continue;
    }
    line.action = CommandLine::Action::Error;
    line.error = "unknown argument \"" + std::string(arg) + "\"";
    return line;
  }
  if (help)
    line.action = CommandLine::Action::Help;
  else if (version)
    line.action = CommandLine::Action::Version;
  return line;
}

// Answers --help, --version and a wrong argument for `program`: the exit
// status to end with, or -1 when the program is to run.
inline int AnswerCommandLine(const CommandLine& line, const char* program, const char* usage,
                             const char* version) {
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(usage, stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("%s (Korvane) %s\n", program, version);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "%s: %s; see %s --help\n", program, line.error.c_str(), program);
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  return -1;
}

}  // namespace korvane
