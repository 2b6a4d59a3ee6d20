// pelmora without an X display: a plain message and exit status 1, no abort.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"

namespace korvane {
namespace {

// Runs the program once for each DISPLAY value and compares its exit status and its whole error
// output with what that case expects.
TEST(PelmoraNoDisplay, SaysItNeedsADisplayAndEndsWithStatusOne) {
  struct Case {
    const char* display;  // nullptr: unset
    std::string message;
  } cases[] = {
      {nullptr, "pelmora: DISPLAY is not set; pelmora needs an X display\n"},
      {"", "pelmora: DISPLAY is not set; pelmora needs an X display\n"},
      {":64999", "pelmora: cannot open the X display \":64999\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
    // Both variables are named for removal first, so that a display or Qt platform set for the
    // test run does not decide the outcome.
    program::Environment environment{{"DISPLAY", "QT_QPA_PLATFORM"}, {}};
    // An empty string is still set here, so the second case differs from the first, which leaves
    // DISPLAY out.
    if (c.display != nullptr) environment.set.emplace_back("DISPLAY", c.display);
    const program::Run run = program::RunProgram(PELMORA_PROGRAM, {}, environment);
    // The exit status means something only after a normal exit; a failure here ends the test, the
    // remaining cases included.
    ASSERT_TRUE(run.exited()) << "ended by " << run.Ended() << ": " << run.err;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

}  // namespace
}  // namespace korvane
