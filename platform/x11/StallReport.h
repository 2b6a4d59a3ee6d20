// When and how stderr says that a receiver has answered for none of the
// keys typed into it for a while. Pure bookkeeping, no X.
//
// The wait is counted in the typing thread's own running time: the thread
// looks at the rounds at least every kLookGap while any is unanswered, so a
// longer gap between two looks is time it was not running (the program
// stopped by SIGSTOP or a debugger, a frozen cgroup), which the receiver had
// to answer in and is not counted as the receiver's; the answers that came
// meanwhile are read before the next look.
//
// What is known is that the window has not answered (a ping, an Xt client's
// rebuild of its key tables): a window that reads, only slowly, may have
// read some of the keys typed before the ping it has not answered yet, and
// the line says no more than that.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace korvane {

class StallReport {
 public:
  using Clock = std::chrono::steady_clock;
  // The longest gap between two looks that is counted as running time.
  static constexpr auto kLookGap = std::chrono::milliseconds(500);

  // The thread looks at its rounds at now; the running time moves on.
  void Look(Clock::time_point now);
  // The running time at now (a time after the last look counts up to kLookGap).
  Clock::duration Running(Clock::time_point now) const;
  // The receiver answered for a round, or has nothing unanswered: the wait
  // starts again, and a stall may be told again.
  void Progress(Clock::time_point now);
  // How long a round sent at running time sent has waited, as of the last
  // look, since it was sent or the receiver last answered.
  Clock::duration Waited(Clock::duration sent) const;
  // The line to write (once per stall) for the window whose oldest
  // unanswered round was sent at running time sent, with characters()
  // unanswered (counted only for a line); queued: text waits in the queue.
  // Empty while it has waited less than after, or the stall was told.
  std::string Check(unsigned long window, Clock::duration sent,
                    const std::function<size_t()>& characters, bool queued, Clock::duration after);
  // The line itself.
  static std::string Line(unsigned long window, Clock::duration waited, size_t characters,
                          bool queued);

 private:
  Clock::time_point lastLook_{};
  Clock::duration running_{};   // the running time at the last look
  Clock::duration progress_{};  // the running time of the last progress
  bool told_ = false;
};

}  // namespace korvane
