// The keys the callers' threads send and the typing thread types, and what
// else the two share: the stretch of finished text being sent and its
// window, the input method switch, the handler of text not typed, the
// spare keycodes as last published, the typing thread's busy, stop, abort
// and end, and the pipe that wakes the typing thread. All of it under one
// mutex, which none of its callers holds while it calls in.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/InputMethodSwitch.h"
#include "platform/KeyOutput.h"
#include "platform/x11/Delivery.h"
#include "platform/x11/KeyEvents.h"

namespace korvane {

class KeyQueue {
 public:
  KeyQueue();
  ~KeyQueue();
  KeyQueue(const KeyQueue&) = delete;
  KeyQueue& operator=(const KeyQueue&) = delete;

  // The wake pipe; false when it cannot be made.
  bool OpenWake();
  // Wakes the typing thread (its poll on WakeFd); DrainWake empties the pipe.
  void Wake(char why) const;
  int WakeFd() const { return wakeFds_[0]; }
  void DrainWake() const;

  // The callers' side. Queues the events of records for target (finished
  // text between BeginText and EndText); false when none was queued (an
  // abort or the end under way, or nothing to type). A record that cannot
  // be typed is said on stderr.
  bool Push(const std::vector<KeyRecord>& records, unsigned long target);
  void BeginText();
  void EndText();
  // The window of the stretch of finished text being sent, once looked up
  // (one look for the whole stretch); nullopt outside a stretch or before.
  std::optional<unsigned long> TextTarget();
  // The window looked up for a send: the stretch's, when one is being sent.
  void NoteTarget(unsigned long window);
  void SetInputMethodSwitch(InputMethodSwitch* inputMethods);
  InputMethodSwitch* InputMethods();
  void SetUndeliveredHandler(std::function<void(const UndeliveredText&)> handler);
  std::function<void(const UndeliveredText&)> UndeliveredHandler();
  // Until every event queued so far is typed (or the typing thread ended);
  // false on timeout.
  bool WaitTyped(std::chrono::milliseconds timeout);
  // The spare keycodes, as the typing thread last published them.
  void PublishSpares(const std::vector<unsigned>& keycodes);
  std::vector<unsigned> Spares();

  // The typing thread's side.
  struct Look {
    bool abort = false, stop = false, empty = true;
  };
  Look LookAt();
  // A copy of the first events, at most `most` of them.
  std::vector<KeyEvent> Ahead(size_t most);
  // Takes out the first `done` events (fewer when an abort took the rest);
  // nowEmpty says whether any is left. True when an abort is under way.
  bool TakeTyped(size_t done, bool* nowEmpty);
  // Takes out the run of events at the front meant for one window.
  std::deque<KeyEvent> TakeRun();
  // Says on stderr what was not typed where it was meant to be, and tells the handler.
  void Report(const UndeliveredText& lost);
  // The queue left when the program ends (a signal, exit()) is taken out and
  // reported as not typed on stderr, window by window (shiftHeld: the text
  // holds Shift down). Not to the handler: the program goes before it could
  // use it.
  void ReportAbandoned(bool shiftHeld);
  // Not busy while nothing is queued; wakes WaitTyped.
  void Idle();
  // The typing thread has ended; wakes WaitTyped and WaitFinished.
  void Finish();
  bool Aborting();

  // The owner's side: the typing thread is to end once it has typed
  // everything (Stop), or at once (Abort: false when it has ended already).
  void Stop();
  bool Abort();
  bool WaitFinished(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<KeyEvent> queue_;
  RecordDecoder decoder_;
  bool busy_ = false;
  bool stopping_ = false;
  bool aborting_ = false;
  bool finished_ = false;
  int textDepth_ = 0;
  unsigned long textTarget_ = 0;  // the window of the stretch of finished text being sent
  bool textTargetKnown_ = false;
  InputMethodSwitch* inputMethods_ = nullptr;
  std::function<void(const UndeliveredText&)> onUndelivered_;
  std::vector<unsigned> spares_;
  int wakeFds_[2] = {-1, -1};
};

}  // namespace korvane
