// pelmora: the companion program. Shows the start window and the browser;
// ends when the start window closes. Its command line: --help, --version and
// Qt's own options.
//
// Qt WebEngine runs Chromium, which refuses its sandbox to the root user and
// gives up when its GPU process cannot run. So: as root the sandbox is
// switched off (QTWEBENGINE_DISABLE_SANDBOX=1), and where no OpenGL context
// can be made (a bare X server, say) Chromium renders in software
// (--disable-gpu) and Qt Quick uses its software back end. Values the user
// has set in those variables are kept.
#include <unistd.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "pelmora/app/BrowserView.h"
#include "pelmora/app/CaretBlink.h"
#include "pelmora/app/Desktop.h"
#include "pelmora/app/DesktopPads.h"
#include "pelmora/app/EditPadIbus.h"
#include "pelmora/app/MainView.h"
#include "pelmora/app/PinyinPadHost.h"
#include "pelmora/forms/Module1.h"
#include "platform/dbus/AccessibilityBus.h"
#include "platform/qt/InOrderPings.h"
#include "platform/qt/PlatformPlugin.h"

// Xlib's macros after every other header.
#include <X11/Xlib.h>

namespace {

const char kUsage[] =
    "Usage: pelmora [--help] [--version] [Qt options]\n"
    "\n"
    "Korvane's companion program, started by quenda3: a start window, a small\n"
    "browser, and two stroke pads (pinyin and shape code) that feed the\n"
    "installed input method (fcitx5 or IBus). It ends when its start window\n"
    "closes. Needs an X display.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY                the X display\n"
    "  XDG_CONFIG_HOME        where the settings are (default ~/.config)\n"
    "  KORVANE_PELMORA_PAD    pinyin or shapecode: open that pad at start\n"
    "  QT_IM_MODULE           the input method of the pads' edit pads (fcitx, ibus)\n"
    "  IBUS_ADDRESS           the IBus bus, when IBus is the input method\n"
    "  QTWEBENGINE_DISABLE_SANDBOX, QTWEBENGINE_CHROMIUM_FLAGS, QT_QUICK_BACKEND\n"
    "                         kept as set; else pelmora sets them as root (no\n"
    "                         sandbox) or without OpenGL (software rendering)\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/korvane/Pelmora.ini\n"
    "      the settings; the start window's place is written when it closes\n"
    "  $XDG_CONFIG_HOME/korvane/Qorkbname\n"
    "      the shape-code pad's layout number (first line), read only\n"
    "  $XDG_CONFIG_HOME/korvane/wordinput.txt\n"
    "      the word file the shape-code pad opens in the editor\n"
    "\n"
    "Qt's own options (-display, -platform, -style, ...) go to Qt. See pelmora(1).\n";

// The start page that ships with the program (a Qt resource).
const char kStartPage[] = "qrc:/pelmora/start.html";

bool OpenGlWorks() {
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  surface.create();
  bool current = context.makeCurrent(&surface);
  if (current) context.doneCurrent();
  return current;
}

void UseSoftwareRendering() {
  std::string flags =
      std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
  if (flags.find("--disable-gpu") == std::string::npos) {
    flags += (flags.empty() ? "" : " ") + std::string("--disable-gpu");
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  }
  setenv("QT_QUICK_BACKEND", "software", 0);
}

class Windows : public korvane::pelmora::StartupWindows {
 public:
  Windows(korvane::Settings& settings, korvane::Launcher& launcher, korvane::pelmora::Pads& pads,
          korvane::pelmora::LoadedForms& forms)
      : settings_(settings), launcher_(launcher), pads_(pads), forms_(forms) {}
  void ShowStartWindow() override {
    main_ = new korvane::pelmora::MainView(settings_, launcher_, pads_, forms_);
    // Qt's own idea of the start window's frame may be stale until the frame
    // has settled (an earlier size, on a busy machine): the browser goes
    // beside the bounds placed, and again beside the settled frame.
    QObject::connect(main_, &korvane::pelmora::MainView::FrameSettled, main_,
                     [this](const QRect& outer) {
                       settledFrame_ = outer;
                       if (browser_) browser_->StartFrameSettled(outer);
                     });
    main_->LoadAndShow();
  }
  void ShowBrowser() override {
    // The start window's requests go to the X server before the browser
    // engine starts, which takes seconds on a busy machine (over a minute at
    // worst): the window manager shows the start window meanwhile.
    QCoreApplication::processEvents();
    browser_ = new korvane::pelmora::BrowserView(settings_, forms_, kStartPage);
    QRect start;
    if (settledFrame_) {
      start = *settledFrame_;
    } else if (main_) {
      const korvane::pelmora::PixelRect placed = main_->Bounds();
      start = QRect(placed.left, placed.top, placed.width, placed.height);
    }
    browser_->LoadAndShow(start);
  }

 private:
  korvane::Settings& settings_;
  korvane::Launcher& launcher_;
  korvane::pelmora::Pads& pads_;
  korvane::pelmora::LoadedForms& forms_;
  korvane::pelmora::MainView* main_ = nullptr;
  QPointer<korvane::pelmora::BrowserView> browser_;
  std::optional<QRect> settledFrame_;
};

}  // namespace

int main(int argc, char** argv) {
  // The command line is read first: --help and --version need no display.
  const korvane::CommandLine line = korvane::ParseCommandLine(argc, argv);
  if (const int status = korvane::AnswerCommandLine(line, "pelmora", kUsage, KORVANE_VERSION);
      status >= 0)
    return status;
  // Qt's -display names the display for the check below too.
  if (!line.display.empty()) setenv("DISPLAY", line.display.c_str(), 1);
  // Qt would abort the program without the plugin of its platform.
  if (const std::string missing = korvane::MissingPlatformPlugin(line.qtArguments);
      !missing.empty()) {
    std::fprintf(stderr, "pelmora: %s\n", missing.c_str());
    return 1;
  }
  // Qt aborts the program when it finds no display; like quenda3, pelmora
  // says that it needs one and ends with status 1.
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform.startsWith("xcb")) {
    const char* displayName = std::getenv("DISPLAY");
    if (displayName == nullptr || *displayName == '\0') {
      std::fprintf(stderr, "pelmora: DISPLAY is not set; pelmora needs an X display\n");
      return 1;
    }
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
      std::fprintf(stderr, "pelmora: cannot open the X display \"%s\"\n", displayName);
      return 1;
    }
    XCloseDisplay(display);
  }
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Qt sees its own options only; the strings live as long as the program.
  std::vector<std::string> qtArguments = line.qtArguments;
  std::vector<char*> qtArgv;
  for (std::string& a : qtArguments) qtArgv.push_back(a.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArguments.size());
  std::optional<korvane::PlatformStartGuard> platformStart(std::in_place, "pelmora",
                                                           line.qtArguments);
  QApplication application(qtArgc, qtArgv.data());
  platformStart.reset();
  QApplication::setApplicationName("Pelmora");
  QApplication::setApplicationVersion(KORVANE_VERSION);
  // Before the first widget: a launcher of the accessibility bus that gives
  // no answer does not hold the start window up.
  korvane::AvoidWaitingForTheAccessibilityBus();
  // Pings are answered once the input before them is handled.
  korvane::InOrderPings pings;
  // The carets blink only for a while after the last input: each blink
  // repaints, and in the browser window each repaint composes the whole
  // window again.
  korvane::pelmora::CaretBlink caretBlink;
  if (!OpenGlWorks()) UseSoftwareRendering();

  korvane::pelmora::Desktop desktop;
  // Made before the pads: it hears of a framework that came before they do.
  korvane::pelmora::EditPadIbus editPadIbus(desktop.inputMethods);
  korvane::pelmora::LoadedForms forms;
  korvane::pelmora::DesktopPads pads(desktop, forms);
  korvane::pelmora::PinyinPadHost pinyinPad(desktop, pads, forms);
  pads.SetPinyinPad(&pinyinPad);
  Windows windows(desktop.settings, desktop.launcher, pads, forms);
  korvane::pelmora::Module1::Main(windows);
  // KORVANE_PELMORA_PAD=pinyin (or shapecode) opens that pad at start (tests
  // and screenshots reach it so).
  if (const char* pad = std::getenv("KORVANE_PELMORA_PAD"); pad && std::string(pad) == "pinyin")
    pinyinPad.Show();
  if (const char* pad = std::getenv("KORVANE_PELMORA_PAD"); pad && std::string(pad) == "shapecode")
    pads.ShowShapeCodePad();
  return application.exec();
}
