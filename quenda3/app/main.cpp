// quenda3: the main program. Creates the window over the X display and runs
// the message loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/SpawnLauncher.h"
#include "platform/qt/QImageCanvas.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XTestKeyOutput.h"
#include "quenda3/app/MainWindow.h"
#include "quenda3/frame/App.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

namespace {

// KORVANE_START_PAGE, when set, names the page shown first by its number (0
// standard keyboard, 1 keypad, 2 stock keypad, 3 radical page, 5 PY3, 6 拼2,
// 7 英2, 8 英1, 9 拼1), as if the page menu had switched to it: a way straight
// to a page for screenshots and tests. Anything else is reported and 拼1 stays.
void ShowStartPage(korvane::CMainFrame& frame, const char* setting) {
  if (setting == nullptr || *setting == '\0') return;
  const bool digit =
      std::strlen(setting) == 1 && setting[0] >= '0' && setting[0] <= '9' && setting[0] != '4';
  if (!digit) {
    std::fprintf(stderr,
                 "quenda3: KORVANE_START_PAGE=%s names no page (0-3, 5-9); starting on page 9\n",
                 setting);
    return;
  }
  const int page = setting[0] - '0';
  frame.SwitchPageFromMenu(page);
}

}  // namespace

int main(int argc, char** argv) {
  // The display is opened before Qt's, which would abort the program without
  // one: no display is a plain message and exit status 1.
  const char* displayName = std::getenv("DISPLAY");
  if (displayName == nullptr || *displayName == '\0') {
    std::fprintf(stderr, "quenda3: DISPLAY is not set; quenda3 needs an X display\n");
    return 1;
  }
  korvane::X11Desktop desktop;
  if (!desktop.Ok()) {
    std::fprintf(stderr, "quenda3: cannot open the X display \"%s\"\n", displayName);
    return 1;
  }
  // The window's X calls need Qt on the same X server.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The keys' labels drawn from glyph images, which the window keeps.
  korvane::KeepLargeGlyphImages();
  QApplication application(argc, argv);
  QApplication::setApplicationName("quenda3");

  // Without XTest nothing can be typed; the window works all the same.
  korvane::XTestKeyOutput keys;
  // The companion program is the one installed beside this program, else the
  // first on PATH; its output goes to its own log. KORVANE_PROGRAM_DIR names
  // a directory searched before both (the test displays put a quiet stand-in
  // for the companion there).
  std::vector<std::string> programDirs;
  if (const char* dir = std::getenv("KORVANE_PROGRAM_DIR"); dir != nullptr && dir[0] == '/')
    programDirs.push_back(dir);
  programDirs.push_back(korvane::SpawnLauncher::ExecutableDir());
  korvane::SpawnLauncher launcher(programDirs);
  launcher.SetLogDirectory(korvane::SpawnLauncher::StateDir());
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
  frame.EnglishLibraries[0] = korvane::LinkedEnglishLookup(1);
  frame.EnglishLibraries[1] = korvane::LinkedEnglishLookup(2);
  frame.EnglishListBounds = &korvane::LinkedEnglishListBounds();
  korvane::CheckLinkedLibraries();
  ShowStartPage(frame, std::getenv("KORVANE_START_PAGE"));
  const int status = application.exec();
  // The laid-out texts hold fonts, which go before Qt's font machinery does.
  korvane::ShapedTexts::OfThisThread().Clear();
  return status;
}
