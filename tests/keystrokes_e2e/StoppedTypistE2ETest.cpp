// A stopped typing program holds up no other client of the display, whether
// it was stopped from its terminal (Ctrl+Z, SIGTSTP, which it catches) or
// by SIGSTOP (which no program can catch): a stop that comes while it holds
// the server is taken once the grab has ended, and while the program stays
// stopped another client's request is answered at once. The program does
// stop, and once it goes on (SIGCONT) the whole text arrives.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

using e2e::CharCount;

// Another client's round trip takes milliseconds, seconds on a busy
// machine; while a stopped program holds the server it gets no answer at
// all until the program goes on. The limit tells the two apart.
constexpr auto kAnswerWithin = 5s;

// The process's state letter from /proc ('T' stopped), '?' when it is gone.
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() ? text[paren + 2] : '?';
}

// Whether a client of its own gets an answer to a round trip within a limit.
class Probe {
 public:
  Probe() : display_(XOpenDisplay(nullptr)) {}
  ~Probe() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  // Asks; once the answer came or the limit passed, calls release (again
  // and again until the answer comes: the holder may stop again first), and
  // returns whether the answer came in time.
  template <class Release>
  bool AnsweredWithin(std::chrono::milliseconds limit, Release release) {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread ask([&] {
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(display_, &focus, &revert);
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
      answered.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    const bool inTime = answered.wait_for(lock, limit, [&] { return done; });
    do {
      lock.unlock();
      release();
      lock.lock();
      answered.wait_for(lock, 10ms, [&] { return done; });
    } while (!done);
    lock.unlock();
    ask.join();
    return inTime;
  }

 private:
  Display* display_;
};

// A receiver, the typist (in a process group of its own, as a shell's job
// is) typing a text into it, and a client of its own that asks the server while the typist
// is stopped.
class StoppedTypistE2E : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.ok()) << "no X display";
    ASSERT_TRUE(probe_.ok());
    receiver_ = std::make_unique<e2e::Receiver>(x_, "korvane-stopped-typist");
    ASSERT_NE(receiver_->window(), 0u) << "the receiving program did not show its window";
  }
  void StartTypist(const std::string& text, bool stopInGrabs) {
    std::vector<std::string> env;
    if (stopInGrabs)
      env.push_back(std::string("KORVANE_STOP_IN_GRAB=") + (GetParam() == SIGSTOP ? "STOP" : "TSTP"));
    typist_ = std::make_unique<e2e::Process>(
        e2e::BinaryDir() + "/tests/support/korvane_grab_stop_typist",
        std::vector<std::string>{text}, env, true);
  }
  // The typist is stopped: another client's round trip must be answered
  // within kAnswerWithin; the typist goes on afterwards.
  void ProbeWhileStopped() {
    ++stops_;
    const bool inTime =
        probe_.AnsweredWithin(kAnswerWithin, [&] { kill(typist_->pid(), SIGCONT); });
    if (!inTime) ++held_;
    EXPECT_TRUE(inTime) << "stop " << stops_ << ": another client was held up";
  }

  e2e::X11Session x_;
  Probe probe_;
  std::unique_ptr<e2e::Receiver> receiver_;
  std::unique_ptr<e2e::Process> typist_;
  int stops_ = 0, held_ = 0;
};

// The typist sends itself the stop inside each server grab it takes, the
// first time it takes it at that place, while it types a text with more
// distinct characters than the spare keycodes hold at once, and for a few
// seconds of idle after it (the key map given back, the keymap read again).
TEST_P(StoppedTypistE2E, AStopInsideAnyOfItsGrabsWaitsForTheGrabsEnd) {
  const std::string text = e2e::ChineseText(400, 300, 31);
  StartTypist(text, true);
  auto arrivedAt = std::chrono::steady_clock::time_point{};
  const auto deadline = std::chrono::steady_clock::now() + 180s;
  while (std::chrono::steady_clock::now() < deadline) {
    const char state = StateOf(typist_->pid());
    ASSERT_NE(state, '?') << "the typist ended: " << typist_->Ended();
    if (state == 'T') {
      ProbeWhileStopped();
      continue;
    }
    if (arrivedAt == std::chrono::steady_clock::time_point{} && receiver_->Text() == text)
      arrivedAt = std::chrono::steady_clock::now();
    if (arrivedAt != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - arrivedAt > 4s)
      break;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_NE(arrivedAt, std::chrono::steady_clock::time_point{})
      << "received " << CharCount(receiver_->Text()) << " of " << CharCount(text);
  // The start's read of the key map, a key-map change and a batch at least:
  // each stop was taken, after its grab.
  EXPECT_GE(stops_, 3);
  std::printf("the typist was stopped inside %d grabs; %d held another client up\n", stops_,
              held_);
}

// Stops at random moments while the typist types, ten at least: a text
// typed before ten have landed (a fast machine types one between a few
// stops) is followed by another, from a typist of its own.
TEST_P(StoppedTypistE2E, StopsAtRandomMomentsHoldNoOtherClientUp) {
  std::mt19937 random(32);
  std::uniform_int_distribution<int> pause(1, 40);
  std::string all;
  for (int round = 0; round < 20 && stops_ < 10; ++round) {
    const std::string text = e2e::ChineseText(1000, 600, 32 + round);
    const size_t before = all.size();
    all += text;
    typist_.reset();
    StartTypist(text, false);
    // The stops begin once the text has begun to arrive.
    ASSERT_TRUE(e2e::WaitUntil([&] { return receiver_->Text().size() > before; }, 60s))
        << "nothing of text " << round + 1 << " arrived";
    while (stops_ < 60 && receiver_->Text() != all) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
      ASSERT_EQ(kill(typist_->pid(), GetParam()), 0);
      ASSERT_TRUE(e2e::WaitUntil([&] { return StateOf(typist_->pid()) == 'T'; }, 10s))
          << "the typist did not stop";
      ProbeWhileStopped();
    }
    ASSERT_TRUE(receiver_->WaitForText(all, 120s))
        << "received " << CharCount(receiver_->Text()) << " of " << CharCount(all);
  }
  EXPECT_GE(stops_, 10);
  std::printf("%d stops at random moments in %zu characters; %d held another client up\n",
              stops_, CharCount(all), held_);
}

// A stop can hold the display only while the typist awaits a reply under a
// grab. Each of its grabs awaits one at most (where the focus is, before a
// batch's keys; the claims of the spare keycodes, read and written back as
// one): what else a grab needs is read before it or from the events ahead
// of that reply, and its keys, key-map changes and claims go out with its
// release. Through a text with more distinct characters than the spare
// keycodes hold at once, and the key map given back after it.
TEST(GrabRepliesE2E, EachGrabAwaitsOneReplyAtMost) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver receiver(x, "korvane-grab-replies");
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  e2e::ScratchDir dir("korvane-grab-replies");
  const std::string log = dir.path() + "/replies";
  const std::string text = e2e::ChineseText(400, 300, 33);
  e2e::Process typist(e2e::BinaryDir() + "/tests/support/korvane_grab_stop_typist", {text},
                      {"KORVANE_GRAB_ANSWERS=" + log});
  ASSERT_TRUE(receiver.WaitForText(text, 120s))
      << "received " << CharCount(receiver.Text()) << " of " << CharCount(text);
  // Once idle the typist gives its keycodes back, and its claims with them.
  const Atom claims = XInternAtom(x.display(), "_KORVANE_SPARE_KEYCODES", False);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x.display(), DefaultRootWindow(x.display()), claims, 0, 1024, False,
                       AnyPropertyType, &type, &format, &n, &after, &data);
    if (data != nullptr) XFree(data);
    return n == 0;
  }, 60s)) << "the typist kept its keycodes";
  std::ifstream lines(log);
  int grabs = 0, most = 0;
  std::map<std::string, int> over;
  for (int replies = 0; lines >> replies;) {
    std::string place;
    lines >> place;
    ++grabs;
    most = std::max(most, replies);
    if (replies > 1) over[place] = std::max(over[place], replies);
  }
  // Key-map changes and batches, a few each at least.
  EXPECT_GE(grabs, 6);
  for (const auto& [place, replies] : over)
    ADD_FAILURE() << "the grab taken at " << place << " awaited " << replies << " replies";
  std::printf("%d grabs; at most %d replies awaited under one\n", grabs, most);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedTypistE2E, ::testing::Values(SIGTSTP, SIGSTOP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGSTOP ? "Sigstop" : "Sigtstp");
                         });

}  // namespace
}  // namespace korvane
