/*
 * Chooses a system monitor command and starts it. StartSystemMonitor reads the environment
 * variable at each call and hands it to SystemMonitorCommand, which answers with one word list;
 * its first word goes to the launcher as the program, the rest as arguments. An empty list starts
 * nothing.
 */
#include "quenda3/frame/SystemMonitor.h"

#include <cstdio>
#include <cstdlib>

#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

// In order of preference: the first one installed wins.
const char* const kMonitors[] = {"gnome-system-monitor",
                                 "mate-system-monitor",
                                 "xfce4-taskmanager",
                                 "lxtask",
                                 "plasma-systemmonitor",
                                 "ksysguard",
                                 "qps"};

struct TerminalCommand {
  const char* program;
  std::vector<std::string> args;
};

// The switch before top differs by terminal: -e, -- or -x.
const TerminalCommand kTerminals[] = {
    {"x-terminal-emulator", {"-e", "top"}}, {"xterm", {"-e", "top"}},
    {"gnome-terminal", {"--", "top"}},      {"konsole", {"-e", "top"}},
    {"xfce4-terminal", {"-x", "top"}},
};

}  // namespace

std::vector<std::string> SystemMonitorCommand(const char* setting, Launcher& programs) {
  std::vector<std::string> words;
  if (setting != nullptr) {
    std::string word;
    for (const char* p = setting;; ++p) {
      // The closing null ends a word as a blank does, so the last word is kept; "qps  -x" with two
      // blanks gives "qps" and "-x", no empty word between.
      if (*p == '\0' || *p == ' ' || *p == '\t') {
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (*p == '\0') break;
      } else {
        word += *p;
      }
    }
  }
  // Words from the setting are returned without an Installed check; a setting of blanks alone
  // falls through to the search.
  if (!words.empty()) return words;
  for (const char* monitor : kMonitors) {
    if (programs.Installed(monitor)) return {monitor};
  }
  for (const TerminalCommand& terminal : kTerminals) {
    if (!programs.Installed(terminal.program)) continue;
    words.push_back(terminal.program);
    words.insert(words.end(), terminal.args.begin(), terminal.args.end());
    return words;
  }
  return {};
}

// A monitor that is configured but missing is reported by the launcher, once
// per program; with none installed at all the message says how to name one.
void CMainFrame::StartSystemMonitor() {
  std::vector<std::string> command =
      SystemMonitorCommand(std::getenv("KORVANE_SYSTEM_MONITOR"), Programs);
  if (command.empty()) {
    if (!SystemMonitorMissingReported) {
      std::fprintf(stderr,
                   "quenda3: no system monitor or terminal is installed; name one in "
                   "KORVANE_SYSTEM_MONITOR\n");
    }
    SystemMonitorMissingReported = true;
    return;
  }
  // command holds at least one word here, so begin() + 1 is valid.
  std::vector<std::string> args(command.begin() + 1, command.end());
  Programs.Start(command.front(), args);
}

}  // namespace korvane
