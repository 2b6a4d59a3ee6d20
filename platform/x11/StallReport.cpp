// When and how a receiver's stall is told.
#include "platform/x11/StallReport.h"

#include <algorithm>
#include <cstdio>

namespace korvane {

void StallReport::Look(Clock::time_point now) {
  // Comes before lastLook_ moves, since Running measures the gap from the previous look.
  running_ = Running(now);
  lastLook_ = now;
}

StallReport::Clock::duration StallReport::Running(Clock::time_point now) const {
  if (lastLook_ == Clock::time_point{}) return running_;
  // A gap of 2 s adds only 500 ms, and a now earlier than the last look adds nothing, so the
  // running time cannot go back.
  return running_ + std::clamp<Clock::duration>(now - lastLook_, Clock::duration::zero(), kLookGap);
}

void StallReport::Progress(Clock::time_point now) {
  progress_ = Running(now);
  told_ = false;
}

StallReport::Clock::duration StallReport::Waited(Clock::duration sent) const {
  // With running_ at 12 s, a round sent at 3 s and progress at 5 s, the wait is 7 s.
  return running_ - std::max(sent, progress_);
}

std::string StallReport::Check(unsigned long window, Clock::duration sent,
                               const std::function<size_t()>& characters, bool queued,
                               Clock::duration after) {
  if (told_ || Waited(sent) < after) return {};
  told_ = true;
  // The line gives the threshold after, though the actual wait may be longer.
  return Line(window, after, characters(), queued);
}

std::string StallReport::Line(unsigned long window, Clock::duration waited, size_t characters,
                              bool queued) {
  char head[96];
  std::snprintf(
      head, sizeof head, "korvane: the window 0x%lx has not answered for %llds", window,
      static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(waited).count()));
  std::string line = head;
  if (characters > 0) {
    line += ": " + std::to_string(characters) + " character" + (characters == 1 ? "" : "s") +
            " sent to it may not have been read yet";
  }
  // With no characters counted, "them" would refer to nothing, so the wording changes.
  if (queued)
    line += characters > 0 ? "; the text queued after them waits" : "; the text queued waits";
  return line;
}

}  // namespace korvane
