// The receiver's input method set aside around finished text, and given its
// state back once the receiver has read the text.
#include "platform/x11/InputMethodHold.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

bool InputMethodHold::Ready(const std::vector<KeyEvent>& ahead) {
  InputMethodSwitch* inputMethods = keys_.InputMethods();
  if (inputMethods == nullptr || ahead.empty()) return true;
  if (ahead.front().text) {
    // Characters outside Latin-1 pass an input method as they are; Latin
    // letters, digits and punctuation it would compose or convert.
    const bool latin = std::any_of(ahead.begin(), ahead.end(),
                                   [](const KeyEvent& e) { return e.down && e.keysym < 0x100; });
    if (latin && !held_) {
      WatchHandedKeys(ahead.front().target);
      held_ = inputMethods->Suspend();
    }
    return true;
  }
  if (!held_) return true;
  // Keys go to the input method again only once the receiver has read the
  // finished text.
  rounds_.EndOpenRound();
  if (!rounds_.TextReadBy(rounds_.typingInto())) return false;
  Resume();
  return true;
}

void InputMethodHold::WatchHandedKeys(unsigned long window) {
  if (!rounds_.Fetchable(window)) return;
  KeymapFetchWatch* watch = rounds_.reads().watch();
  std::vector<unsigned long> clients{watch->ClientOf(window)};
  // The input method servers: the owners of the selections that the root
  // window's XIM_SERVERS names.
  if (ximServersAtom_ == 0) ximServersAtom_ = XInternAtom(display_, "XIM_SERVERS", True);
  if (ximServersAtom_ != 0) {
    XErrorTrap trap(display_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), ximServersAtom_, 0, 64, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (type == XA_ATOM && format == 32) {
        const auto* servers = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
          const Window owner = XGetSelectionOwner(display_, servers[i]);
          if (owner != None) clients.push_back(watch->ClientOf(owner));
        }
      }
      XFree(data);
    }
  }
  watch->WatchHandedKeys(clients);
}

void InputMethodHold::Resume() {
  if (!held_) return;
  held_ = false;
  InputMethodSwitch* inputMethods = keys_.InputMethods();
  if (inputMethods == nullptr) return;
  // The receiver hands the keys it has read to the input method on a
  // connection of its own: let those arrive before the switch back.
  std::this_thread::sleep_for(kInputMethodSettle);
  inputMethods->Resume();
}

}  // namespace korvane
