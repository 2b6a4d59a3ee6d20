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

namespace {

// KORVANE_START_PAGE, when set, names the page shown first by its number (0
// standard keyboard, 1 keypad, 2 stock keypad, 3 radical page, 5 PY3, 6 拼2,
// 7 英2, 8 英1, 9 拼1), as if the page menu had switched to it: a way straight
// to a page for screenshots and tests. Anything else is reported and 拼1 stays.
void ShowStartPage(korvane::CMainFrame& frame, const char* setting) {
  if (setting == nullptr || *setting == '\0') return;
  const bool digit = std::strlen(setting) == 1 && setting[0] >= '0' && setting[0] <= '9' && setting[0] != '4';
  if (!digit) {
    std::fprintf(stderr, "quenda3: KORVANE_START_PAGE=%s names no page (0-3, 5-9); starting on page 9\n", setting);
    return;
  }
  const int page = setting[0] - '0';
  frame.SwitchPageFromMenu(page);
}

}  // namespace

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
  ShowStartPage(frame, std::getenv("KORVANE_START_PAGE"));
  return application.exec();
}
