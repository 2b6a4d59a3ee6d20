// Ctrl+Alt+Del's system monitor: which command runs, and that one start is made.
#include <gtest/gtest.h>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/frame/SystemMonitor.h"

namespace korvane {
namespace {

using Words = std::vector<std::string>;

TEST(SystemMonitorCommand, SettingThenMonitorThenTerminal) {
  struct Case {
    const char* name;
    const char* setting;
    std::set<std::string> installed;
    Words expected;
  };
  // The first case expects htop-gui although only xterm is installed: a setting is taken without
  // asking whether its program exists, and quotes stay part of their word. In the third case the
  // set sorts lxtask first, yet mate-system-monitor is expected, so the order of preference comes
  // from SystemMonitorCommand.
  const Case cases[] = {
      {"setting split at blanks, never a shell",
       "  htop-gui --tree  'a;b' ",
       {"xterm"},
       {"htop-gui", "--tree", "'a;b'"}},
      {"blank setting is no setting", " \t ", {"lxtask"}, {"lxtask"}},
      {"first installed monitor in order",
       nullptr,
       {"lxtask", "mate-system-monitor"},
       {"mate-system-monitor"}},
      {"terminal running top", nullptr, {"xterm"}, {"xterm", "-e", "top"}},
      {"nothing installed", nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    FakeLauncher programs;
    programs.installed = c.installed;
    EXPECT_EQ(SystemMonitorCommand(c.setting, programs), c.expected) << c.name;
    // Choosing a command must not start anything.
    EXPECT_TRUE(programs.calls.empty()) << c.name;
  }
}

TEST(SystemMonitorCommand, StartsOneProcessWithItsArguments) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher programs;
  programs.installed = {"xterm"};
  CMainFrame frame(keys, host, programs);
  // Drops whatever the constructor launched, so the count below covers StartSystemMonitor alone.
  programs.calls.clear();
  // A value inherited from the environment could take the place of xterm.
  unsetenv("KORVANE_SYSTEM_MONITOR");
  frame.StartSystemMonitor();
  ASSERT_EQ(programs.calls.size(), 1u);
  EXPECT_EQ(programs.calls[0].program, "xterm");
  EXPECT_EQ(programs.calls[0].args, (Words{"-e", "top"}));

  // The same frame now finds nothing installed, so the empty command must lead to no launch.
  programs.installed.clear();
  programs.calls.clear();
  frame.StartSystemMonitor();
  EXPECT_TRUE(programs.calls.empty());
}

}  // namespace
}  // namespace korvane
