// The receiver's input method set aside around finished text: before a
// stretch of it that has Latin characters the input method of the focused
// field is made to pass keys on, and once the receiver has read the stretch
// (its rounds, and the keys it handed to an X input method server and got
// back: ReceiverRounds::TextReadBy) it is given its state back; keys meant
// for it wait until then. It owns whether the input method is held.
#pragma once

#include <vector>

#include "platform/x11/KeyEvents.h"
#include "platform/x11/KeyQueue.h"
#include "platform/x11/ReceiverRounds.h"

typedef struct _XDisplay Display;

namespace korvane {

class InputMethodHold {
 public:
  // keys: where the input method switch is set; rounds: what the receiver has read.
  InputMethodHold(KeyQueue& keys, ReceiverRounds& rounds) : keys_(keys), rounds_(rounds) {}
  void Open(Display* display) { display_ = display; }

  // Whether ahead (a run of finished text or of keys) may be typed now: the
  // input method is held before finished text, and given back before keys
  // once the receiver has read the text.
  bool Ready(const std::vector<KeyEvent>& ahead);
  // The input method passes keys on for finished text now.
  bool held() const { return held_; }
  // Gives the input method its state back, once the receiver hands its
  // keys on (if it is held).
  void Resume();
  // Forgets the hold without a word to the input method (its connection
  // may be gone at an abort).
  void Drop() { held_ = false; }

 private:
  // From now on the keys window hands to its input method, and those the
  // input method's servers hand back, are recorded (windows that answer no
  // ping: their reading says nothing of the input method's).
  void WatchHandedKeys(unsigned long window);

  KeyQueue& keys_;
  ReceiverRounds& rounds_;
  Display* display_ = nullptr;
  unsigned long ximServersAtom_ = 0;  // XIM_SERVERS, once it exists
  bool held_ = false;                 // the input method passes keys on for finished text
};

}  // namespace korvane
