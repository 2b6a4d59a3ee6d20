// X protocol errors caught per request, without swapping the process-wide
// error handler: one handler is installed once and hands each error to the
// trap open on the calling thread for that display. Errors no trap expects
// are reported on stderr and survived (Xlib's default handler would end the
// program).
#pragma once

typedef struct _XDisplay Display;

namespace korvane {

class XErrorTrap {
 public:
  // Flushes what was sent before, so that only the requests made while the
  // trap is open are caught.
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
