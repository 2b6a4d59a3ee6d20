// Helpers for end-to-end tests on a real X display: starting programs,
// finding and activating windows, XTest pointer and key events, and the
// receiving program's log.
//
// Waiting: a test never sleeps for the programs to catch up. It waits for a
// condition (WaitUntil, with a deadline that is generous because the machine
// may be loaded, and that returns as soon as the condition holds), or for a
// program to have handled every event sent before (CaughtUp: a ping answered
// by the program, then by the window manager).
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
  bool operator==(const Geometry&) const = default;
};

// How long a test waits for a condition that should hold at once on an idle
// machine: long enough for a machine loaded many times over.
constexpr std::chrono::seconds kPatience{45};

class X11Session {
 public:
  X11Session();
  ~X11Session();
  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }

  // Top-level client windows (as the window manager lists them) and their titles.
  std::vector<XWindow> ClientWindows();
  std::string Title(XWindow w);
  XWindow WaitForWindow(const std::string& title, std::chrono::milliseconds timeout = kPatience);
  XWindow ActiveWindow();
  void Activate(XWindow w);
  // The window's own area in root coordinates (without the manager's frame).
  Geometry GeometryOf(XWindow w);
  void ScreenSize(int* width, int* height);

  void MovePointer(int x, int y);
  void Button(bool down);
  // A move, a press and a release; with handledBy, each is handled by the
  // program of that window before the next (else 30 ms apart).
  void Click(int x, int y, XWindow handledBy = 0);
  void Key(unsigned long keysym, bool down);
  void TapKeysym(unsigned long keysym);
  void Sync();
  // Returns once the program that owns top-level window w has handled every
  // event the server queued for it before the call, and the window manager
  // every request that the program made while handling them (a window move
  // is done): two pings answered by the program, then one answered by the
  // window manager. quenda3, pelmora and the Qt receiver answer a ping only
  // once the input before it is handled (platform/qt/InOrderPings); a plain
  // Qt program answers while it reads its events and hands them on after,
  // which the second ping covers on an idle machine only. False when one
  // gives no answer in time.
  // Whether the window manager lists _NET_REQUEST_FRAME_EXTENTS as supported.
  bool WindowManagerAnswersFrameExtents();
  bool CaughtUp(XWindow w, std::chrono::milliseconds timeout = kPatience);
  // One ping of the program (_NET_WM_PING), sent once the server has done
  // this session's requests (the XTest events are on their way before it);
  // one of the window manager (_NET_REQUEST_FRAME_EXTENTS for a window of
  // the test's own).
  bool PingProgram(XWindow w, std::chrono::milliseconds timeout = kPatience);
  bool PingWindowManager(std::chrono::milliseconds timeout = kPatience);
  // The window manager's check window as the root names it (0 when none;
  // a killed manager's may be named still).
  XWindow ManagerCheckWindow();
  // The server's whole keymap, read afresh; the keycodes held down now; a
  // lock (XK_Caps_Lock, XK_Num_Lock) is on.
  std::vector<unsigned long> Keymap();
  std::vector<unsigned> KeysDown();
  bool LockOn(unsigned long lockKeysym);
  // Locks the keyboard's group (0: the first layout of several), done once it returns.
  void LockGroup(unsigned group);
  // The text on the clipboard (the CLIPBOARD selection as UTF-8), on a
  // connection of its own; "" when none owns it or no answer came in time.
  std::string ClipboardText(std::chrono::milliseconds timeout = kPatience);

 private:
  Display* display_ = nullptr;
  // A connection of its own for the pings' answers, which come as events.
  Display* pings_ = nullptr;
  XWindow pingWindow_ = 0;
  long pingSerial_ = 0;
};

// Polls cond every 20 ms until it holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout = kPatience);

// A started program, stopped (SIGTERM, then SIGKILL) when destroyed.
class Process {
 public:
  // env: NAME=value entries that are added to the test's environment or
  // replace the entry of that name there. With ownGroup the program starts
  // in a process group of its own (whose parent, the test, is in another
  // group of the same session), so that a
  // stop from the terminal (SIGTSTP) is taken as a shell's job would take it,
  // not discarded as in a group without a parent outside it.
  Process(const std::string& path, const std::vector<std::string>& args,
          const std::vector<std::string>& env = {}, bool ownGroup = false);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t pid() const { return pid_; }
  bool Running();
  // How the program ended ("exit status 0", "signal 11"), "" while it runs.
  std::string Ended();

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// A folder of the test's own, removed with everything in it when the object
// goes. It lies in the session's runtime directory (XDG_RUNTIME_DIR, which
// scripts/with-display.sh removes when the session ends), so that not even a
// test that is killed leaves it behind; in /tmp where none is set.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // "" when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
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

// The key-map changes that a client of the core keyboard is told of (the
// keyboard extension's map notices for that device), counted from the
// moment it is made on a connection of its own.
class KeyMapNotices {
 public:
  KeyMapNotices();
  ~KeyMapNotices();
  KeyMapNotices(const KeyMapNotices&) = delete;
  KeyMapNotices& operator=(const KeyMapNotices&) = delete;
  bool ok() const { return xkbEvent_ >= 0; }
  // Every notice the server sent before the call, counted.
  unsigned Count();

 private:
  Display* display_ = nullptr;
  int xkbEvent_ = -1;
  int coreDevice_ = -1;
  unsigned count_ = 0;
};

// The receiving program: a window with a line edit that logs what arrives.
// With stallAfter > 0 it stops reading events for one second once its text
// first holds that many characters. With dropsTwins (the Qt receiver) it
// drops a press of the key pressed just before it unless a ping came between.
// With replacesWindow (the GTK receiver) it destroys its window instead once
// its text holds stallAfter characters, before it reads another event, and
// shows a new window of its own with the focus (its text: Replacement()).
class Receiver {
 public:
  explicit Receiver(X11Session& x, const std::string& title = "korvane-receiver",
                    ReceiverKind kind = ReceiverKind::Qt, int stallAfter = 0,
                    bool dropsTwins = false, bool replacesWindow = false);
  XWindow window() const { return window_; }
  // The receiving program's process (the X client: xterm itself for the terminal).
  pid_t pid() const;
  // The line edit's text as UTF-8 (the last "text" line of the log).
  std::string Text();
  // The text of the window shown in place of the first (replacesWindow).
  std::string Replacement();
  // Every "press" line (the Qt receiver only), decoded: "<qt key hex> <modifiers hex> <text utf8>".
  std::vector<std::string> Presses();
  // Every "release" line: "<qt key hex> <modifiers hex>". A key that the
  // window manager takes at its press (Print under openbox) shows only here.
  std::vector<std::string> Releases();
  bool WaitForText(const std::string& utf8, std::chrono::milliseconds timeout = kPatience);
  void Focus();

 private:
  std::vector<std::string> LogLines();
  X11Session& x_;
  ReceiverKind kind_;
  ScratchDir dir_;  // goes after the program (declared before it)
  std::string log_;
  std::unique_ptr<Process> process_;
  XWindow window_ = 0;
};

// The window manager of this display: the openbox process started with it
// (its DISPLAY is this one's); 0 when none runs.
pid_t WindowManagerProcess();
// Starts openbox with args (such as "--replace") and waits until it has
// announced itself with a check window other than the one before and
// answers requests. It is left to run past the test: it ends with the
// display. False when it did not come up.
bool StartWindowManager(X11Session& x, const std::vector<std::string>& args = {});

std::string BinaryDir();
// The program under test, quenda3 or pelmora: the one in the directory that
// KORVANE_INSTALLED_BIN_DIR names (an installed copy), else the one built
// into BinaryDir()/quenda3.
std::string ProgramPath(const std::string& name);
std::string ReadFile(const std::string& path);
// How many times `part` occurs in `text` (a program's stderr, say).
int Occurrences(const std::string& text, const std::string& part);
// The call stacks of every thread of pid, taken with gdb (where it is
// installed): where a program that should have answered stands.
std::string StacksOf(pid_t pid);

}  // namespace korvane::e2e
