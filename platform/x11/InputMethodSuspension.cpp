// The receiver's input method set aside around finished text, and given its
// state back once the receiver has read the text.
#include "platform/x11/XTestKeyOutput.h"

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

bool XTestKeyOutput::InputMethodReady(const std::vector<KeyEvent>& ahead) {
  InputMethodSwitch* inputMethods = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inputMethods = inputMethods_;
  }
  if (inputMethods == nullptr || ahead.empty()) return true;
  if (ahead.front().text) {
    // Characters outside Latin-1 pass an input method as they are; Latin
    // letters, digits and punctuation it would compose or convert.
    const bool latin = std::any_of(ahead.begin(), ahead.end(),
                                   [](const KeyEvent& e) { return e.down && e.keysym < 0x100; });
    if (latin && !imSuspended_) imSuspended_ = inputMethods->Suspend();
    return true;
  }
  if (!imSuspended_) return true;
  // Keys go to the input method again only once the receiver has read the
  // finished text.
  if (roundTyped_) EndRound();
  if (PendingFor(typingInto_)) return false;
  ResumeInputMethod();
  return true;
}

void XTestKeyOutput::ResumeInputMethod() {
  if (!imSuspended_) return;
  imSuspended_ = false;
  InputMethodSwitch* inputMethods = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inputMethods = inputMethods_;
  }
  if (inputMethods == nullptr) return;
  // The receiver hands the keys it has read to the input method on a
  // connection of its own: let those arrive before the switch back.
  std::this_thread::sleep_for(kInputMethodSettle);
  inputMethods->Resume();
}

}  // namespace korvane
