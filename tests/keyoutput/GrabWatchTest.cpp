// The grab watcher, without a display: a forked program counts a grab as the
// key output does, and stops itself with SIGSTOP inside it. The watcher lets
// it go on, and the program stops again once it releases the grab; a
// continue from anyone else meanwhile cancels that second stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/x11/ServerGrab.h"

namespace korvane::keyout {
namespace {

using namespace std::chrono_literals;

// What became of a child within a limit: stopped, continued, exited (with its
// status), or nothing. The limit is only a deadline: every change awaited
// here comes within milliseconds on an idle machine.
struct Change {
  enum Kind { Nothing, Stopped, Continued, Exited } kind = Nothing;
  int status = 0;
};

Change NextChange(pid_t child, std::chrono::milliseconds limit = 60s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG | WUNTRACED | WCONTINUED);
    if (done == child) {
      if (WIFSTOPPED(status)) return {Change::Stopped, WSTOPSIG(status)};
      if (WIFCONTINUED(status)) return {Change::Continued, 0};
      return {Change::Exited, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    }
    std::this_thread::sleep_for(1ms);
  }
  return {};
}

void EndChild(pid_t child) {
  kill(child, SIGKILL);
  kill(child, SIGCONT);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

class GrabWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(toChild_), 0);
    ASSERT_EQ(pipe(fromChild_), 0);
  }
  void TearDown() override {
    for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) close(fd);
  }
  // The program: takes a grab, stops itself inside it, says it runs again,
  // waits for a word from the test, releases the grab and ends.
  pid_t StartProgram() {
    const pid_t child = fork();
    if (child == 0) {
      HoldStopsWhileGrabbed();
      NoteGrabTaken();
      kill(getpid(), SIGSTOP);
      char c = 'r';
      if (write(fromChild_[1], &c, 1) != 1 || read(toChild_[0], &c, 1) != 1) _exit(2);
      NoteGrabReleased();
      _exit(0);
    }
    return child;
  }
  void Tell() { ASSERT_EQ(write(toChild_[1], "g", 1), 1); }
  void AwaitRunning() {
    char c = 0;
    ASSERT_EQ(read(fromChild_[0], &c, 1), 1);
  }
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
};

TEST_F(GrabWatchTest, AStopInsideAGrabIsTakenOnceTheGrabIsReleased) {
  const pid_t child = StartProgram();
  ASSERT_GT(child, 0);
  ASSERT_EQ(NextChange(child).kind, Change::Stopped);
  // Let go on by the watcher, with no help from here.
  const Change next = NextChange(child);
  if (next.kind != Change::Continued) EndChild(child);
  ASSERT_EQ(next.kind, Change::Continued) << "the program stayed stopped inside its grab";
  AwaitRunning();
  Tell();
  // Stopped again once the grab is released, by SIGSTOP.
  const Change again = NextChange(child);
  EXPECT_EQ(again.kind, Change::Stopped);
  EXPECT_EQ(again.status, SIGSTOP);
  kill(child, SIGCONT);
  Change end = NextChange(child);
  while (end.kind == Change::Continued) end = NextChange(child);
  EXPECT_EQ(end.kind, Change::Exited);
  EXPECT_EQ(end.status, 0);
  if (end.kind != Change::Exited) EndChild(child);
}

TEST_F(GrabWatchTest, AContinueFromAnyoneElseCancelsTheSecondStop) {
  const pid_t child = StartProgram();
  ASSERT_GT(child, 0);
  ASSERT_EQ(NextChange(child).kind, Change::Stopped);
  const Change next = NextChange(child);
  if (next.kind != Change::Continued) EndChild(child);
  ASSERT_EQ(next.kind, Change::Continued) << "the program stayed stopped inside its grab";
  AwaitRunning();
  // The user lets it go on too (it already runs), before it releases the
  // grab: it does not stop again.
  ASSERT_EQ(kill(child, SIGCONT), 0);
  Tell();
  Change end = NextChange(child);
  while (end.kind == Change::Continued) end = NextChange(child);
  EXPECT_EQ(end.kind, Change::Exited) << "the program stopped again";
  if (end.kind != Change::Exited) EndChild(child);
}

}  // namespace
}  // namespace korvane::keyout
