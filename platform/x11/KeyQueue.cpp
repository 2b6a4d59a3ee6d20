/*
 * Hands key events from the sending threads to the typing thread and tracks how far they have got.
 * Push decodes records into the deque and sets busy_; the typing side copies events with Ahead,
 * removes them with TakeTyped, and calls Idle, which clears busy_ and so lets WaitTyped return.
 * Push, Stop and Abort only change state under the mutex and write nothing to the pipe, so a
 * typing thread asleep in poll needs a separate Wake.
 */
#include "platform/x11/KeyQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace korvane {

KeyQueue::KeyQueue() : decoder_(KeysymOfVk) {}

KeyQueue::~KeyQueue() {
  for (int fd : wakeFds_) {
    if (fd >= 0) close(fd);
  }
}

bool KeyQueue::OpenWake() { return pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) == 0; }

// The pipe does not block: when it is full the byte is dropped, which loses no wake-up, since a
// full pipe is already readable.
void KeyQueue::Wake(char why) const { [[maybe_unused]] ssize_t n = write(wakeFds_[1], &why, 1); }

void KeyQueue::DrainWake() const {
  char drain[64];
  // Ends when the empty pipe makes read fail instead of waiting; a blocking descriptor would hang
  // here.
  while (read(wakeFds_[0], drain, sizeof drain) > 0) {
  }
}

bool KeyQueue::Push(const std::vector<KeyRecord>& records, unsigned long target) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stopping alone does not refuse events; only an abort or the end does.
  if (aborting_ || finished_) return false;
  std::vector<KeyEvent> events;
  for (const KeyRecord& r : records) {
    std::string problem;
    // The one decoder serves all senders, so its calls need the mutex, which also keeps the events
    // of one Push together in the queue.
    decoder_.Decode(r, &events, &problem);
    if (!problem.empty()) std::fprintf(stderr, "korvane: %s\n", problem.c_str());
  }
  if (events.empty()) return false;
  for (KeyEvent& e : events) {
    e.text = textDepth_ > 0;
    e.target = target;
  }
  queue_.insert(queue_.end(), events.begin(), events.end());
  busy_ = true;
  return true;
}

void KeyQueue::BeginText() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stretches may nest: only the outermost start forgets the window, so an inner BeginText keeps
  // the one already looked up.
  if (textDepth_ == 0) textTargetKnown_ = false;
  ++textDepth_;
}

void KeyQueue::EndText() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0) --textDepth_;
}

std::optional<unsigned long> KeyQueue::TextTarget() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0 && textTargetKnown_) return textTarget_;
  return std::nullopt;
}

void KeyQueue::NoteTarget(unsigned long window) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0) {
    textTarget_ = window;
    textTargetKnown_ = true;
  }
}

void KeyQueue::SetInputMethodSwitch(InputMethodSwitch* inputMethods) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputMethods_ = inputMethods;
}

InputMethodSwitch* KeyQueue::InputMethods() {
  std::lock_guard<std::mutex> lock(mutex_);
  return inputMethods_;
}

void KeyQueue::SetUndeliveredHandler(std::function<void(const UndeliveredText&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  onUndelivered_ = std::move(handler);
}

std::function<void(const UndeliveredText&)> KeyQueue::UndeliveredHandler() {
  std::lock_guard<std::mutex> lock(mutex_);
  return onUndelivered_;
}

bool KeyQueue::WaitTyped(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [this] { return (queue_.empty() && !busy_) || finished_; });
}

void KeyQueue::PublishSpares(const std::vector<unsigned>& keycodes) {
  std::lock_guard<std::mutex> lock(mutex_);
  spares_ = keycodes;
}

std::vector<unsigned> KeyQueue::Spares() {
  std::lock_guard<std::mutex> lock(mutex_);
  return spares_;
}

KeyQueue::Look KeyQueue::LookAt() {
  std::lock_guard<std::mutex> lock(mutex_);
  return {aborting_, stopping_, queue_.empty()};
}

std::vector<KeyEvent> KeyQueue::Ahead(size_t most) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t n = std::min(queue_.size(), most);
  return {queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n)};
}

bool KeyQueue::TakeTyped(size_t done, bool* nowEmpty) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An abort takes the queue as it finds it: what was typed is gone from it.
  const size_t typed = std::min(done, queue_.size());
  // busy_ stays set even when this empties the queue: WaitTyped goes on waiting until Idle is
  // called.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(typed));
  *nowEmpty = queue_.empty();
  return aborting_;
}

std::deque<KeyEvent> KeyQueue::TakeRun() {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto n = static_cast<std::ptrdiff_t>(TargetRun(queue_));
  std::deque<KeyEvent> run(queue_.begin(), queue_.begin() + n);
  queue_.erase(queue_.begin(), queue_.begin() + n);
  return run;
}

void KeyQueue::Report(const UndeliveredText& lost) {
  // Copied out under the lock and called without it, so a handler that calls back into this queue
  // does not deadlock on the mutex.
  const std::function<void(const UndeliveredText&)> handler = UndeliveredHandler();
  std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  if (handler) handler(lost);
}

void KeyQueue::ReportAbandoned(bool shiftHeld) {
  std::deque<KeyEvent> rest;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out whole, so that the slow printing below runs without the mutex.
    rest.swap(queue_);
  }
  while (!rest.empty()) {
    // The loop ends only if TargetRun gives at least 1 for a queue that is not empty.
    const size_t n = TargetRun(rest);
    UndeliveredText lost = DescribeUndelivered(rest.front().target, rest, n, shiftHeld);
    lost.cause = UndeliveredText::Cause::Ended;
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
    // The held Shift counts for the first run alone; later runs are described from their own
    // events.
    shiftHeld = false;
    if (lost.characters.empty() && lost.otherKeys == 0) continue;
    std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  }
}

void KeyQueue::Idle() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock: a Push may have come since the typing thread last saw the
    // queue empty, and then busy_ must stay set.
    if (queue_.empty()) busy_ = false;
  }
  changed_.notify_all();
}

void KeyQueue::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    busy_ = false;
  }
  changed_.notify_all();
}

bool KeyQueue::Aborting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return aborting_;
}

void KeyQueue::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = true;
}

bool KeyQueue::Abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Tested and set under one lock, so an abort is never recorded after Finish.
  if (finished_) return false;
  aborting_ = true;
  return true;
}

bool KeyQueue::WaitFinished(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

}  // namespace korvane
