// Helpers for end-to-end tests on a real X display: starting programs,
// finding and activating windows, XTest pointer and key events, and the
// receiving program's log.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace korvane::e2e {

using XWindow = unsigned long;

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class X11Session {
 public:
  X11Session();
  ~X11Session();
  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }

  // Top-level client windows (as the window manager lists them) and their titles.
  std::vector<XWindow> ClientWindows();
  std::string Title(XWindow w);
  XWindow WaitForWindow(const std::string& title,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  XWindow ActiveWindow();
  void Activate(XWindow w);
  // The window's own area in root coordinates (without the manager's frame).
  Geometry GeometryOf(XWindow w);
  void ScreenSize(int* width, int* height);

  void MovePointer(int x, int y);
  void Button(bool down);
  void Click(int x, int y);
  void Key(unsigned long keysym, bool down);
  void TapKeysym(unsigned long keysym);
  void Sync();
  // The server's whole keymap, read afresh; the keycodes held down now; a
  // lock (XK_Caps_Lock, XK_Num_Lock) is on.
  std::vector<unsigned long> Keymap();
  std::vector<unsigned> KeysDown();
  bool LockOn(unsigned long lockKeysym);

 private:
  Display* display_ = nullptr;
};

// Polls cond every 20 ms until it holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& cond,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A started program, stopped (SIGTERM, then SIGKILL) when destroyed.
class Process {
 public:
  Process(const std::string& path, const std::vector<std::string>& args,
          const std::vector<std::string>& env = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t pid() const { return pid_; }
  bool Running();

 private:
  pid_t pid_ = -1;
};

// The kinds of receiving program: the project's Qt line edit, a GTK 3 entry,
// and a raw terminal in xterm.
enum class ReceiverKind { Qt, Gtk, Xterm };
const char* ReceiverKindName(ReceiverKind kind);

// Busy loops (shell processes) that keep every core loaded while they live.
class BusyLoops {
 public:
  explicit BusyLoops(int n);

 private:
  std::vector<std::unique_ptr<Process>> loops_;
};

// The receiving program: a window with a line edit that logs what arrives.
// With stallAfter > 0 it stops reading events for one second once its text
// first holds that many characters.
class Receiver {
 public:
  explicit Receiver(X11Session& x, const std::string& title = "korvane-receiver",
                    ReceiverKind kind = ReceiverKind::Qt, int stallAfter = 0);
  XWindow window() const { return window_; }
  // The line edit's text as UTF-8 (the last "text" line of the log).
  std::string Text();
  // Every "press" line (the Qt receiver only), decoded: "<qt key hex> <modifiers hex> <text utf8>".
  std::vector<std::string> Presses();
  // Every "release" line: "<qt key hex> <modifiers hex>". A key that the
  // window manager takes at its press (Print under openbox) shows only here.
  std::vector<std::string> Releases();
  bool WaitForText(const std::string& utf8,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Focus();

 private:
  std::vector<std::string> LogLines();
  X11Session& x_;
  std::string log_;
  std::unique_ptr<Process> process_;
  XWindow window_ = 0;
};

std::string BinaryDir();
// The program under test, quenda3 or pelmora: the one in the directory that
// KORVANE_INSTALLED_BIN_DIR names (an installed copy), else the one built
// into BinaryDir()/quenda3.
std::string ProgramPath(const std::string& name);
std::string ReadFile(const std::string& path);

}  // namespace korvane::e2e
