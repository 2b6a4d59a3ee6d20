// X protocol errors caught per request, without swapping the process-wide
// error handler: one handler is installed once and hands each error to the
// trap open on the calling thread for that display. Errors no trap expects
// are reported on stderr and survived (Xlib's default handler would end the
// program).
#pragma once

#include <optional>

typedef struct _XDisplay Display;

namespace korvane {

// The error of one request looked at later, after a round trip made anyway,
// rather than waited for at once: KeepErrorOfNext marks the next request on
// display (its serial is returned), and an error of that request is kept
// for it, whichever trap is open when it comes (it is not given to a trap,
// nor reported). KeptError says, once the server has answered for
// the request, its error code (0: none), and forgets it; nullopt before.
// DropKeptError forgets one not looked at (serial 0: every one of display,
// before it is closed). One thread's, as the traps are.
unsigned long KeepErrorOfNext(Display* display);
std::optional<int> KeptError(Display* display, unsigned long serial);
void DropKeptError(Display* display, unsigned long serial);

// Waits until the server has handled every request sent so far: one round
// trip, or none when an answer (a reply, an event or an error) of the last
// of them has come already, since every error and event of the requests
// before it came ahead of that answer.
void AwaitRequests(Display* display);

class XErrorTrap {
 public:
  // Waits for what was sent before and is not answered yet (AwaitRequests),
  // so that only the requests made while the trap is open are caught.
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the requests made so far; true when any of them failed.
  bool Failed();
  int errorCode() const { return errorCode_; }

  // Installs the handler (done by every trap; callable early).
  static void Install();

 private:
  friend int HandleXError(Display*, void*);
  Display* display_;
  XErrorTrap* outer_;
  int errorCode_ = 0;
};

}  // namespace korvane
