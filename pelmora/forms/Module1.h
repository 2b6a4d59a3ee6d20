// Module1: the start-up routine.
#pragma once

#include <string>

namespace korvane::pelmora {

// Creates and shows the program's first windows.
class StartupWindows {
 public:
  virtual ~StartupWindows() = default;
  // Creates frmMain and shows it without waiting (its load runs first).
  virtual void ShowStartWindow() = 0;
  // Shows frmBrowser without waiting; it starts navigating as it loads.
  virtual void ShowBrowser() = 0;
};

namespace Module1 {

// Shows the start window, then the browser, and returns; the program runs
// while a window is loaded.
void Main(StartupWindows& windows);

}  // namespace Module1

}  // namespace korvane::pelmora
