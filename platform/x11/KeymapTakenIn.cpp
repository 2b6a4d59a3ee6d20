// Keys typed after a key-map change wait until the receiver has taken the
// change in.
//
// A receiver that answers pings (Qt) reads the whole key map afresh from
// the server when it handles a key-map change, not the map as the change left
// it: were the keyboard's layout switched (setxkbmap) between a change and the
// receiver's handling of it, every key typed after the change would be
// translated with the new layout (the characters of the spare keycodes lost,
// y typed as z). So after each key-map change (ours, or a layout switch
// taken over) the keys wait until the receiver answers a ping sent after the
// change: it has read the map then, and a layout switched later reaches it
// behind the keys typed before the switch, which it translates with the map
// it read. The wait is one ping for each change, however many changes it
// covers, and only for a window that answers pings; the rounds typed before
// the change are answered by the same ping.
#include "platform/x11/XTestKeyOutput.h"

namespace korvane {

void XTestKeyOutput::KeymapChangeMade() { changeNotTakenIn_ = true; }

bool XTestKeyOutput::KeymapChangesTakenIn() {
  if (changeNotTakenIn_) {
    changeNotTakenIn_ = false;
    const unsigned long window = ActiveWindow();
    if (window != 0 && AnswersPings(window)) {
      // One ping answers for the rounds typed before the change and for the
      // change: a round of its own, typed or not.
      EndRound();
      takenInRound_ = round_ - 1;
    }
  }
  return pool_.acknowledged() >= takenInRound_;
}

}  // namespace korvane
