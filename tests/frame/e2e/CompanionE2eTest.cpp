// quenda3 starts its companion program once, from the directory that
// KORVANE_PROGRAM_DIR names before the one beside quenda3 and PATH.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/frame/e2e/FrameDesktop.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

TEST(CompanionE2e, TheProgramDirectoryComesFirst) {
  X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  char dirTemplate[] = "/tmp/korvane-companion-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  const std::string marker = dir + "/started";
  {
    std::ofstream script(dir + "/pelmora");
    script << "#!/bin/sh\necho \"$0\" >>" << marker << "\n";
  }
  chmod((dir + "/pelmora").c_str(), 0755);

  // The test runner names its own quiet companion; this test names another.
  unsetenv("KORVANE_PROGRAM_DIR");
  Process quenda3(BinaryDir() + "/quenda3/quenda3", {}, {"KORVANE_PROGRAM_DIR=" + dir});
  ASSERT_NE(WindowOfProcess(x, quenda3.pid()), 0u) << "quenda3 shows no window";
  std::string started;
  EXPECT_TRUE(WaitUntil(
      [&] {
        started = ReadFile(marker);
        return !started.empty();
      },
      20s));
  EXPECT_EQ(started, dir + "/pelmora\n");  // once, this one

  unlink(marker.c_str());
  unlink((dir + "/pelmora").c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace korvane::e2e
