// quenda3: the main program. Creates the window over the X display and runs
// the message loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SpawnLauncher.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XTestKeyOutput.h"
#include "quenda3/app/MainWindow.h"
#include "quenda3/frame/App.h"
#include "dictionary/LinkedLibraries.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("quenda3");

  korvane::X11Desktop desktop;
  if (!desktop.Ok()) return 1;
  // Without XTest nothing can be typed; the window works all the same.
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
  korvane::CMainFrame& frame = *quenda.MainFrame();
  frame.ChineseLibraries = &korvane::LinkedChineseLibraries();
  frame.EnglishLibraries[0] = korvane::dictionary::LinkedEnglishExport(1);
  frame.EnglishLibraries[1] = korvane::dictionary::LinkedEnglishExport(2);
  // A start page other than 拼1, for screenshots and tests: KORVANE_START_PAGE
  // holds a page index (0-3, 5-9).
  if (const char* start = std::getenv("KORVANE_START_PAGE"); start != nullptr && *start != '\0') {
    char* end = nullptr;
    long page = std::strtol(start, &end, 10);
    if (*end != '\0' || page < 0 || page > 9 || page == 4) {
      std::fprintf(stderr, "quenda3: KORVANE_START_PAGE=%s names no page (0-3, 5-9); starting on page 9\n", start);
    } else {
      frame.ShowPageAtHome(static_cast<int>(page));
    }
  }
  return application.exec();
}
