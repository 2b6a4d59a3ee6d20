// The input focus of the window being typed into: whether it holds the
// focus before a batch (TargetCheck: a window that lost it gets the rest of
// its text reported), its FocusIn and FocusOut events selected and noted
// (TargetFocus: another window's keyboard grab counts as away), and the
// keys of a batch that went out while the focus was elsewhere. It owns the
// window watched, what it saw, and the check's wait.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/x11/BatchPlan.h"
#include "platform/x11/Delivery.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/TargetFocus.h"

typedef struct _XDisplay Display;

namespace korvane {

class FocusWatch {
 public:
  void Open(Display* display) { display_ = display; }

  // The step for keys meant for target (0: none) as the focus is now.
  TargetCheck::Step Check(unsigned long target);
  // While Check says Wait: when it will say Undelivered.
  bool Waiting() const { return check_.Waiting(); }
  TargetCheck::Clock::time_point Deadline() const { return check_.Deadline(); }

  // Watches target's focus changes (FocusIn and FocusOut), the window before left alone.
  void WatchFocusOf(unsigned long target);
  // A FocusIn (in) or FocusOut of window, read among other events; false
  // when window is not the one watched.
  bool Note(unsigned long window, unsigned long serial, bool in, int mode, int detail);
  // Notes the focus changes target has seen (those read from the connection).
  void NoteChanges(unsigned long target);
  // Under the batch's grab: focusNow, found by the look sent as request
  // lookSerial, is the focus window found at the look before it, no other
  // window holds the keyboard grabbed, and the focus has not moved since the
  // look (its change may come with the look's answer).
  bool AsLookedAt(unsigned long focusNow, unsigned long lookSerial) const {
    return focus_.AsLookedAt(focusNow, lookSerial);
  }
  // The next look finds the focus window afresh.
  void LookAgain() { focus_.SeenInside(0); }
  // Under the batch's grab, the look found the focus as before: it is
  // known there until one of its changes comes.
  void LookedAt(unsigned long focusNow) { focus_.SeenInside(focusNow); }
  // What the window saw so far does not bear on the keys to come.
  void Forget() { focus_.Forget(); }
  // Another window holds the keyboard grabbed, as the events read tell.
  bool Grabbed() const { return focus_.Grabbed(); }
  // Which events of a batch that went out (its first sent events) met the
  // focus away from target (the X server moves the focus when a client
  // dies, even under a grab); empty when every key met it on target.
  std::vector<bool> EventsAway(const std::vector<KeyEvent>& batch, const KeySteps& plan,
                               const std::vector<unsigned long>& serials) const;
  // Those keys (away: from EventsAway) as a report; none when there are none.
  static std::optional<UndeliveredText> KeysAway(unsigned long target,
                                                 const std::vector<KeyEvent>& batch, size_t sent,
                                                 const std::vector<bool>& away, bool shiftBefore);

 private:
  Display* display_ = nullptr;
  TargetFocus focus_;  // the window whose focus changes are selected, and what it saw
  TargetCheck check_{std::chrono::milliseconds(500)};
};

}  // namespace korvane
