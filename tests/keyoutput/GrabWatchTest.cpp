// The grab watcher, without a display: a forked program counts a grab as the
// key output does, and stops itself with SIGSTOP inside it. The watcher lets
// it go on, and the program stops again once it releases the grab; a
// continue from anyone else meanwhile cancels that second stop. A watcher
// killed is started again at the next grab, and said so once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// The program stopped inside its grab and was let go on by its watcher:
// Continued once both came. A watcher quicker than this test's look leaves
// only the continue to be seen (the kernel reports the latest of the two),
// which comes after a stop alone.
Change StopAndContinue(pid_t child, std::chrono::milliseconds limit = 60s) {
  const Change first = NextChange(child, limit);
  return first.kind == Change::Stopped ? NextChange(child, limit) : first;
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
    // A child a failed test left waiting for its word is ended (it holds
    // the test's output open); one already reaped is not ours any more.
    if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) == 0) EndChild(child_);
    for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) close(fd);
  }
  // The program: takes a grab, stops itself inside it, says it runs again,
  // waits for a word from the test, releases the grab and ends.
  pid_t StartProgram() {
    const pid_t child = child_ = fork();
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
  // The same program, which first says it has started (its watcher with
  // it) and takes the grab only once told; its stderr goes to errors.
  pid_t StartProgramWaitingForWord(const std::string& errors) {
    const pid_t child = child_ = fork();
    if (child == 0) {
      const int said = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (said < 0 || dup2(said, STDERR_FILENO) < 0) _exit(3);
      HoldStopsWhileGrabbed();
      char c = 's';
      if (write(fromChild_[1], &c, 1) != 1 || read(toChild_[0], &c, 1) != 1) _exit(2);
      NoteGrabTaken();
      kill(getpid(), SIGSTOP);
      c = 'r';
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
  pid_t child_ = 0;
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
};

TEST_F(GrabWatchTest, AStopInsideAGrabIsTakenOnceTheGrabIsReleased) {
  const pid_t child = StartProgram();
  ASSERT_GT(child, 0);
  // Let go on by the watcher, with no help from here.
  const Change next = StopAndContinue(child);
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
  const Change next = StopAndContinue(child);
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

// The watchers of program: the processes it started under that name.
std::vector<pid_t> WatchersOf(pid_t program) {
  std::vector<pid_t> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends while it is read fails the read (ESRCH): it
    // watches nothing.
    const int fd = open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    if (n <= 0) continue;
    const std::string stat(buffer, static_cast<size_t>(n));
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size())
      continue;
    // "pid (comm) state ppid ...": a zombie (state Z) watches nothing.
    const std::string comm = stat.substr(open + 1, close - open - 1);
    const char state = stat[close + 2];
    const pid_t parent = std::atoi(stat.c_str() + close + 4);
    if (comm.rfind("korvane-grab-w", 0) == 0 && parent == program && state != 'Z')
      out.push_back(std::stoi(name));
  }
  return out;
}

TEST_F(GrabWatchTest, AKilledWatcherIsStartedAgainAndSaidSoOnce) {
  char dir[] = "/tmp/korvane-grab-watch-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string errors = std::string(dir) + "/stderr";
  const pid_t child = StartProgramWaitingForWord(errors);
  ASSERT_GT(child, 0);
  char c = 0;
  ASSERT_EQ(read(fromChild_[0], &c, 1), 1);
  std::vector<pid_t> first = WatchersOf(child);
  ASSERT_EQ(first.size(), 1u) << "the program started no watcher";
  ASSERT_EQ(kill(first[0], SIGKILL), 0);
  // Gone for good (a zombie until the program looks).
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!WatchersOf(child).empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(WatchersOf(child).empty()) << "the watcher did not end";
  // The next grab finds it gone and starts another, which lets the program
  // go on from its stop inside the grab.
  Tell();
  const Change next = StopAndContinue(child, 30s);
  if (next.kind != Change::Continued) EndChild(child);
  ASSERT_EQ(next.kind, Change::Continued) << "no new watcher let the program go on";
  AwaitRunning();
  const std::vector<pid_t> again = WatchersOf(child);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0], first[0]);
  Tell();
  Change end = NextChange(child);
  while (end.kind == Change::Continued || end.kind == Change::Stopped) {
    if (end.kind == Change::Stopped) kill(child, SIGCONT);
    end = NextChange(child);
  }
  EXPECT_EQ(end.kind, Change::Exited);
  if (end.kind != Change::Exited) EndChild(child);
  std::ifstream said(errors);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>()), "korvane: korvane-grab-watch ended (signal 9); it is started again\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvane::keyout
