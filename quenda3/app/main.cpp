// quenda3: the main program. Creates the window over the X display and runs
// the message loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "platform/DeskHost.h"
#include "platform/SpawnLauncher.h"
#include "platform/qt/InOrderPings.h"
#include "platform/qt/PlatformPlugin.h"
#ifdef KORVANE_HAVE_DBUS
#include "platform/dbus/DBusInputMethodSwitch.h"
#endif
#include "platform/qt/QImageCanvas.h"
#include "platform/qt/QtClipboard.h"
#include "platform/x11/UndeliveredNotice.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XTestKeyOutput.h"
#include "quenda3/app/MainWindow.h"
#include "quenda3/frame/App.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

namespace {

const char kUsage[] =
    "Usage: quenda3 [--help] [--version] [Qt options]\n"
    "\n"
    "Korvane's stroke keyboard: write Chinese (pinyin) or English with mouse\n"
    "strokes across the keys of its window, pick from the candidates, and the\n"
    "text goes to the window that had the focus. It also offers plain on-screen\n"
    "keyboards and starts the companion program pelmora. Needs an X display.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY                 the X display (required)\n"
    "  KORVANE_START_PAGE      the page shown first: 0 standard keyboard, 1 keypad,\n"
    "                          2 stock keypad, 3 radicals, 5 PY3, 6 拼2, 7 英2, 8 英1,\n"
    "                          9 拼1 (the default)\n"
    "  KORVANE_PROGRAM_DIR     an absolute directory searched for pelmora first;\n"
    "                          then the directory of quenda3, then PATH\n"
    "  KORVANE_SYSTEM_MONITOR  the command that Ctrl, Alt, Del start\n"
    "  XDG_STATE_HOME          where pelmora's log goes (default ~/.local/state)\n"
    "  QT_QPA_PLATFORM         Qt's platform (default xcb)\n"
    "\n"
    "Files:\n"
    "  ./股票.txt\n"
    "      the stock list, read from the current directory (GBK or UTF-8 text)\n"
    "  $XDG_STATE_HOME/korvane/pelmora.log\n"
    "      pelmora's output, replaced at each start\n"
    "  ../lib/korvane/liblorvex*.so.1 (from the directory of quenda3)\n"
    "      the dictionary libraries, linked when the program is loaded\n"
    "\n"
    "Qt's own options (-display, -platform, -style, ...) go to Qt. See quenda3(1).\n";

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
  frame.ShowPage(korvane::PageOfNumber(page), korvane::PageSwitch::Menu);
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is read first: --help and --version need no display.
  const korvane::CommandLine line = korvane::ParseCommandLine(argc, argv);
  if (const int status = korvane::AnswerCommandLine(line, "quenda3", kUsage, KORVANE_VERSION);
      status >= 0)
    return status;
  // Qt's -display names the display for the X layer too.
  if (!line.display.empty()) setenv("DISPLAY", line.display.c_str(), 1);
  // The window's X calls need Qt on the same X server.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // Qt would abort the program without the plugin of its platform.
  if (const std::string missing = korvane::MissingPlatformPlugin(line.qtArguments);
      !missing.empty()) {
    std::fprintf(stderr, "quenda3: %s\n", missing.c_str());
    return 1;
  }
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
  // Qt sees its own options only; the strings live as long as the program.
  std::vector<std::string> qtArguments = line.qtArguments;
  std::vector<char*> qtArgv;
  for (std::string& a : qtArguments) qtArgv.push_back(a.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArguments.size());
  // Glyph images only as large as the font engine makes them.
  korvane::KeepGlyphImagesWithinFontEngine();
  std::optional<korvane::PlatformStartGuard> platformStart(std::in_place, "quenda3",
                                                           line.qtArguments);
  QApplication application(qtArgc, qtArgv.data());
  platformStart.reset();
  QApplication::setApplicationName("quenda3");
  QApplication::setApplicationVersion(KORVANE_VERSION);
  // Pings are answered once the input before them is handled.
  korvane::InOrderPings pings;

#ifdef KORVANE_HAVE_DBUS
  // The input method (fcitx5, IBus) that finished text is typed past; it
  // outlives the key output, whose thread asks it.
  korvane::DBusInputMethodSwitch inputMethods;
#endif
  // Without XTest nothing can be typed; the window works all the same.
  korvane::XTestKeyOutput keys;
#ifdef KORVANE_HAVE_DBUS
  keys.SetInputMethodSwitch(&inputMethods);
#endif
  // The companion program is the one installed beside quenda3, else the
  // first on PATH; its output goes to its own log. KORVANE_PROGRAM_DIR names
  // a directory searched before both (the test displays put a quiet stand-in
  // for the companion there).
  std::vector<std::string> programDirs;
  if (const char* dir = std::getenv("KORVANE_PROGRAM_DIR"); dir != nullptr && dir[0] == '/')
    programDirs.push_back(dir);
  // The directory of quenda3 as started (which hands its own path over as
  // argv[0] to this program, which lies beside the libraries).
  const std::string started = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  programDirs.push_back(started.rfind('/', 0) == 0 ? started.substr(0, started.rfind('/'))
                                                   : korvane::SpawnLauncher::ExecutableDir());
  korvane::SpawnLauncher launcher(programDirs);
  launcher.SetLogDirectory(korvane::SpawnLauncher::StateDir());
  korvane::MainWindow window(desktop);
  // The frame's screen is the monitor the window is on.
  korvane::DeskHost desk(window, window);
  window.SetDesk(&desk);
  korvane::CMyQuenda3App quenda(keys, desk, launcher);
  window.SetApp(&quenda);
  // Text that could not be typed (its window lost the focus first) is put on
  // the clipboard and the caption says so (UndeliveredNotice), on the
  // application's thread. The application outlives the key output's thread,
  // which reports it.
  korvane::QtClipboard clipboard;
  auto notice = std::make_shared<korvane::UndeliveredNotice>(clipboard, window);
  keys.SetUndeliveredHandler([notice](const korvane::UndeliveredText& lost) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [notice, lost, at = korvane::UndeliveredNotice::Clock::now()] { notice->Tell(lost, at); },
        Qt::QueuedConnection);
  });
  desk.OnRebase = [&quenda](korvane::Point shift) {
    if (korvane::CMainFrame* frame = quenda.MainFrame())
      frame->OnMove({frame->WindowX + shift.x, frame->WindowY + shift.y});
  };
  application.installNativeEventFilter(&window);
  if (!quenda.InitInstance()) {
    std::fprintf(stderr, "quenda3: cannot create the main window\n");
    return 1;
  }
  korvane::CMainFrame& frame = *quenda.MainFrame();
  frame.Composing().UseChineseLibraries(&korvane::LinkedChineseLibraries());
  frame.Composing().UseEnglishLibraries(korvane::LinkedEnglishLookup(1),
                                                  korvane::LinkedEnglishLookup(2),
                                                  &korvane::LinkedEnglishListBounds());
  korvane::CheckLinkedLibraries();
  ShowStartPage(frame, std::getenv("KORVANE_START_PAGE"));
  const int status = application.exec();
  // The laid-out texts hold fonts, which go before Qt's font machinery does.
  korvane::ShapedTexts::OfThisThread().Clear();
  return status;
}
