/*
 * Start-up fixes only the order of the windows; the StartupWindows passed in does the showing.
 */
#include "pelmora/forms/Module1.h"

namespace korvane::pelmora::Module1 {

void Main(StartupWindows& windows) {
  windows.ShowStartWindow();
  windows.ShowBrowser();
}

}  // namespace korvane::pelmora::Module1
