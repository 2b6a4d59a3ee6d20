// What the user of a typing program is told of text that could not be typed
// (the key output's reports, taken in on the thread of the window): the text
// goes on the clipboard, to be pasted where it belongs, and the window's
// caption says how many characters were not typed and that they are on the
// clipboard. The parts reported close together (the keys that met the focus
// moved, then the rest; a closed window's unread text, then what waited for
// it; other windows' parts between them) go there as one text, in order; a
// report after a pause replaces it. A
// report of keys without characters leaves the clipboard as it is. The line
// on stderr is the key output's own.
#pragma once

#include <chrono>

#include "platform/Clipboard.h"
#include "platform/WindowHost.h"
#include "platform/x11/Delivery.h"

namespace korvane {

class UndeliveredNotice {
 public:
  using Clock = UndeliveredParts::Clock;
  // Parts reported within this of each other are one text.
  static constexpr Clock::duration kTogether = std::chrono::seconds(10);

  UndeliveredNotice(Clipboard& clipboard, WindowHost& window)
      : clipboard_(clipboard), window_(window) {}
  // A report that the key output made at `at`.
  void Tell(const UndeliveredText& lost, Clock::time_point at);

 private:
  Clipboard& clipboard_;
  WindowHost& window_;
  UndeliveredParts parts_{kTogether};
};

}  // namespace korvane
