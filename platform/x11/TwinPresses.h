// A press of the key pressed just before it (the second l of "hello", the
// zeros of 7350000) waits until the receiver has answered for the round
// that held the first press. A GTK program whose input-method module hands
// each key to the input method and gets it back later (fcitx5, IBus; seen
// in firefox-esr) drops the second of two equal presses that arrive while
// the first is still away. Other keys are not held up.
#pragma once

#include "platform/x11/SparePool.h"

namespace korvane {

class TwinPresses {
 public:
  // A press of keycode, typed in round `round` into a window that answers
  // for its rounds.
  void Pressed(unsigned keycode, SparePool::Round round) {
    keycode_ = keycode;
    round_ = round;
  }
  // The last press went out in a later round than planned (its batch was
  // cut into rounds): it is answered for with that one.
  void MovedTo(SparePool::Round round) {
    if (keycode_ != 0) round_ = round;
  }
  // A press into a window that cannot answer: nothing to wait for.
  void Clear() { keycode_ = 0; }
  // The round whose answer a press of keycode waits for: that of the press
  // before it when it pressed the same key, else 0.
  SparePool::Round Awaits(unsigned keycode) const {
    return keycode != 0 && keycode == keycode_ ? round_ : 0;
  }

 private:
  unsigned keycode_ = 0;
  SparePool::Round round_ = 0;
};

}  // namespace korvane
