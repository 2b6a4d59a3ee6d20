// The test's own connection to the X display: starting and finding program
// windows, their geometry and stacking, the active window, windows of the
// test's own that take the focus, and real pointer input through XTest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef unsigned long XWindow;

namespace korvane::e2e {

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Geometry&) const = default;
};

std::string ToString(const Geometry& g);

// Polls until done() holds or timeout passes; the last answer of done().
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

class X11Session {
 public:
  X11Session();
  ~X11Session();
  bool Ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }

  // Returns once the window manager manages new windows.
  bool WaitForWindowManager();

  // The root window's size and the work area of desktop 0.
  Geometry Screen();
  Geometry WorkArea();

  // Starts a program in dir (no shell) and stops it.
  pid_t Start(const std::string& path, const std::string& dir);
  void Stop(pid_t pid);
  // The managed window of process pid, 0 when none appears in time.
  XWindow FindWindow(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  Geometry WindowGeometry(XWindow window);
  // Waits until the window's geometry has stayed the same for a while; the geometry.
  Geometry Settled(XWindow window);
  std::string Property(XWindow window, const char* name);  // a UTF-8 or Latin-1 text property
  std::vector<std::string> AtomList(XWindow window, const char* name);
  bool AcceptsInput(XWindow window);

  XWindow ActiveWindow();
  XWindow FocusedWindow();
  std::vector<XWindow> Stacking();  // managed windows, bottom to top
  // Asks the window manager to activate the window and waits until it is.
  bool Activate(XWindow window);
  // Gives the window the keyboard focus directly, without the window manager.
  void Focus(XWindow window);
  void Raise(XWindow window);

  // A plain managed window of the test that takes the focus.
  XWindow CreateWindow(int x, int y, int width, int height, const char* title);
  void DestroyWindow(XWindow window);

  // Real pointer input.
  void MovePointer(int x, int y);
  void Button(bool down);
  void Click();

 private:
  unsigned long InternAtom(const char* name);
  Display* display_ = nullptr;
};

}  // namespace korvane::e2e
