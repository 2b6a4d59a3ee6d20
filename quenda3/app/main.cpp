// quenda3: the main program. Creates the window over the X display and runs
// the message loop.
#include <QApplication>

#include "platform/SpawnLauncher.h"
#include "platform/x11/X11Desktop.h"
#include "quenda3/app/MainWindow.h"
#include "quenda3/frame/App.h"

#include <cstdio>

#if __has_include("platform/x11/XTestKeyOutput.h")
#include "platform/x11/XTestKeyOutput.h"
#else
// Until the XTest back end is in the tree: no keyboard output.
#include "platform/FakeKeyOutput.h"
namespace korvane {
using XTestKeyOutput = FakeKeyOutput;
}
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("quenda3");

  korvane::X11Desktop desktop;
  if (!desktop.Ok()) return 1;
  korvane::XTestKeyOutput keys;
  // The companion program is looked up on PATH and next to this program.
  korvane::SpawnLauncher launcher({korvane::SpawnLauncher::ExecutableDir()});
  korvane::MainWindow window(desktop);
  korvane::CMyQuenda3App quenda(keys, window, launcher);
  window.SetApp(&quenda);
  application.installNativeEventFilter(&window);
  if (!quenda.InitInstance()) {
    std::fprintf(stderr, "quenda3: cannot create the main window\n");
    return 1;
  }
  return application.exec();
}
