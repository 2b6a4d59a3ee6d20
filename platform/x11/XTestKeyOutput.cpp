#include "platform/x11/XTestKeyOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/UsLayout.h"
#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/SignalRestore.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

// Every live instance, for the signal watcher, the X I/O error handler and
// exit(). Its mutex and set are never destroyed: exit() (Qt calls it when the
// X connection breaks) destroys the static objects made after the handler
// was registered before it runs the handler, and the instances still alive
// then must be found.
struct KeyOutputRegistry {
  static std::mutex& Mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static std::set<XTestKeyOutput*>& Live() {
    static std::set<XTestKeyOutput*>* s = new std::set<XTestKeyOutput*>;
    return *s;
  }
  static void Add(XTestKeyOutput* p) {
    std::lock_guard<std::mutex> lock(Mutex());
    Live().insert(p);
  }
  static void Remove(XTestKeyOutput* p) {
    std::lock_guard<std::mutex> lock(Mutex());
    Live().erase(p);
  }
  static void AbortAll() {
    std::vector<XTestKeyOutput*> all;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      all.assign(Live().begin(), Live().end());
    }
    for (XTestKeyOutput* p : all) p->Abort();
  }
  static void EmergencyFor(Display* display) {
    std::unique_lock<std::mutex> lock(Mutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (XTestKeyOutput* p : Live()) {
      if (p->typist_.display() == display || p->query_.display() == display) p->EmergencyRestore();
    }
  }
};

namespace {

XIOErrorHandler gPreviousIoHandler = nullptr;

int OnIoError(Display* display) {
  KeyOutputRegistry::EmergencyFor(display);
  // A typing thread's connection: the program ends here and now, without
  // exit(), which runs only on the main thread. exit() here would destroy
  // the program's static objects under the main thread, which goes on (and
  // calls exit() itself at the same time when the whole server is gone).
  if (gettid() != getpid()) {
    std::fprintf(stderr, "korvane: the connection to the X display was lost\n");
    std::_Exit(1);
  }
  if (gPreviousIoHandler != nullptr) return gPreviousIoHandler(display);
  std::fprintf(stderr, "korvane: the connection to the X display was lost\n");
  std::_Exit(1);
}

// Signals whose default action ends the program restore the key map first
// (SignalRestore.h), and a stop from the terminal waits for the end of a
// server grab (ServerGrab.h); signals the program handles itself are left
// alone.
void InstallProcessHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    XErrorTrap::Install();
    gPreviousIoHandler = XSetIOErrorHandler(OnIoError);
    std::atexit(KeyOutputRegistry::AbortAll);
    InstallSignalRestore(KeyOutputRegistry::AbortAll);
    HoldStopsWhileGrabbed();
  });
}

}  // namespace

XTestKeyOutput::XTestKeyOutput(const char* displayName) {
  InstallProcessHooks();
  if (!typist_.Open(displayName, query_)) return;
  displayName_ = DisplayString(typist_.display());
  if (!keys_.OpenWake()) {
    std::fprintf(stderr, "korvane: cannot create a pipe; no keystrokes will be sent\n");
    WithdrawOwner(typist_.owner());
    query_.Close();
    typist_.Close();
    return;
  }
  KeyOutputRegistry::Add(this);
  worker_ = std::thread([this] { typist_.Run(); });
  workerId_ = worker_.get_id();
}

XTestKeyOutput::~XTestKeyOutput() {
  if (typist_.display() == nullptr) return;
  KeyOutputRegistry::Remove(this);
  WithdrawOwner(typist_.owner());
  keys_.Stop();
  keys_.Wake('s');
  worker_.join();
  typist_.Close();
  query_.Close();
}

void XTestKeyOutput::Send(const std::vector<KeyRecord>& records) {
  if (typist_.display() == nullptr) return;
  const unsigned long target = SendTarget();
  if (keys_.Push(records, target)) keys_.Wake('k');
}

void XTestKeyOutput::BeginText() { keys_.BeginText(); }

void XTestKeyOutput::EndText() { keys_.EndText(); }

void XTestKeyOutput::SetInputMethodSwitch(InputMethodSwitch* inputMethods) {
  keys_.SetInputMethodSwitch(inputMethods);
}

void XTestKeyOutput::SetUndeliveredHandler(std::function<void(const UndeliveredText&)> handler) {
  keys_.SetUndeliveredHandler(std::move(handler));
}

bool XTestKeyOutput::WaitTyped(std::chrono::milliseconds timeout) {
  if (typist_.display() == nullptr) return true;
  return keys_.WaitTyped(timeout);
}

int16_t XTestKeyOutput::KeyScan(char16_t ch) {
  if (typist_.display() == nullptr) return -1;
  return query_.KeyScan(ch, keys_.Spares());
}

bool XTestKeyOutput::CapsLockOn() {
  return typist_.display() != nullptr && query_.ModifiersOn(LockMask, true);
}

bool XTestKeyOutput::ShiftKeyDown() {
  return typist_.display() != nullptr && query_.ModifiersOn(ShiftMask, false);
}

bool XTestKeyOutput::ControlKeyDown() {
  return typist_.display() != nullptr && query_.ModifiersOn(ControlMask, false);
}

unsigned long XTestKeyOutput::SendTarget() {
  if (const std::optional<unsigned long> stretch = keys_.TextTarget()) return *stretch;
  const unsigned long active = query_.FocusedWindow();
  keys_.NoteTarget(active);
  return active;
}

void XTestKeyOutput::Abort() {
  if (typist_.display() == nullptr) return;
  if (!keys_.Abort()) return;
  // The typing thread ends its batch and reports the rest of the queue.
  keys_.Wake('a');
  if (std::this_thread::get_id() == workerId_) return;
  const bool finished = keys_.WaitFinished(std::chrono::seconds(2));
  // A typing thread held up (by another client's server grab) says nothing:
  // the rest is reported here.
  if (!finished) keys_.ReportAbandoned(false);
}

void XTestKeyOutput::EmergencyRestore() {
  Display* fresh = XOpenDisplay(displayName_.c_str());
  if (fresh == nullptr) return;
  if (std::this_thread::get_id() == workerId_) typist_.ReleaseKeysOn(fresh);
  KeycodeClaims::RestoreLeftovers(fresh, typist_.owner());
  XCloseDisplay(fresh);
}

}  // namespace korvane
