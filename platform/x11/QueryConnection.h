// The connection the callers' threads ask the display on (the typing thread
// has its own): the keys of characters in the current layout, the
// keyboard's modifiers, and the window a send is meant for. It owns the
// connection, its keymap and what it keeps of the active window and of the
// window manager, all under its own mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/x11/CoreKeymap.h"

typedef struct _XDisplay Display;

namespace korvane {

class QueryConnection {
 public:
  QueryConnection() = default;
  ~QueryConnection();
  QueryConnection(const QueryConnection&) = delete;
  QueryConnection& operator=(const QueryConnection&) = delete;

  // Opens the connection (nullptr: $DISPLAY); false when it cannot.
  bool Open(const char* displayName);
  // Reads the keymap and watches the root window for changes of the active
  // window, with the atoms of the active window, of the window manager's
  // check window and of WM_STATE.
  void Start(unsigned long activeAtom, unsigned long wmCheckAtom, unsigned long stateAtom);
  void Close();
  Display* display() const { return display_; }

  // The key of ch (KeyOutput::KeyScan) on a key other than the spare keycodes.
  int16_t KeyScan(char16_t ch, const std::vector<unsigned>& spares);
  // Modifiers of mask in the keyboard's state: locked ones, or those held.
  bool ModifiersOn(unsigned mask, bool locked);
  // The window with the focus: the window manager's active window; while
  // none runs, the client window that holds the input focus.
  unsigned long FocusedWindow();

 private:
  using Clock = std::chrono::steady_clock;
  // Reads the connection's events (with mutex_ held): a change of the
  // active window makes the one kept stale.
  void DrainEvents();
  // Whether a window manager runs (its check window is watched for its end).
  bool WindowManagerRuns();

  Display* display_ = nullptr;
  std::mutex mutex_;
  CoreKeymap keymap_;
  Clock::time_point loaded_{};
  unsigned long activeAtom_ = 0, wmCheckAtom_ = 0, stateAtom_ = 0;
  unsigned long active_ = 0;      // the window manager's active window, for sends
  bool activeKnown_ = false;      // active_ holds until the window manager changes it
  Clock::time_point activeAt_{};  // when it was read
  bool wmKnown_ = false;          // wmCheck_ holds until the window manager ends or changes
  unsigned long wmCheck_ = 0;     // the running window manager's check window, 0 when none
};

}  // namespace korvane
