// pelmora on a real X display, started by quenda3: the start window at its
// stored place, the browser beside it showing the start page that ships with
// the program, and the end of the program when the start window closes
// through its menu (real key events), with the place stored unchanged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/e2e/X11Session.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A 32-bit cardinal property of a window (_NET_WM_PID, _NET_FRAME_EXTENTS).
std::vector<long> Cardinals(X11Session& x, XWindow w, const char* name) {
  Atom prop = XInternAtom(x.display(), name, False);
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(x.display(), w, prop, 0, 16, False, XA_CARDINAL, &type, &format, &n,
                         &after, &data) == Success &&
      data) {
    const long* v = reinterpret_cast<const long*>(data);
    values.assign(v, v + n);
    XFree(data);
  }
  return values;
}

bool ProcessAlive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

// The processes whose parent is parent (read from /proc).
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold spaces and parentheses.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

// Each thread of pid: its state and the CPU time it has had (ms), twice a
// second apart. A thread that stays runnable ("R") without more CPU time is
// held back by the scheduler (a loaded machine), not by the program.
std::string ThreadTimesOf(pid_t pid) {
  auto sample = [pid] {
    std::string text;
    std::error_code error;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
      std::ifstream stat(task.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const size_t close = line.rfind(')');
      const size_t open = line.find('(');
      if (close == std::string::npos || open == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 1));
      std::string state;
      rest >> state;
      unsigned long long ranNs = 0;
      std::ifstream(task.path() / "schedstat") >> ranNs;
      text += " " + line.substr(open + 1, close - open - 1) + ":" + state + ":" +
              std::to_string(ranNs / 1000000) + "ms";
    }
    return text;
  };
  std::string first = sample();
  std::this_thread::sleep_for(1s);
  return "threads (name:state:cpu)" + first + "\na second later" + sample();
}

// PATH and quenda3's program directory without the test environment's
// stand-in for pelmora, so that quenda3 starts the real one from its own
// directory.
void UseTheRealCompanion() {
  unsetenv("KORVANE_PROGRAM_DIR");
  const char* quiet = std::getenv("KORVANE_QUIET_COMPANION_DIR");
  const char* path = std::getenv("PATH");
  if (!quiet || !path) return;
  std::string kept;
  std::string list = path;
  size_t start = 0;
  for (;;) {
    size_t colon = list.find(':', start);
    std::string dir =
        list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir != quiet) kept += (kept.empty() ? "" : ":") + dir;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  setenv("PATH", kept.c_str(), 1);
}

class PelmoraE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    char dir[] = "/tmp/korvane-pelmora-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    config_ = dir;
    fs::create_directories(config_ / "korvane");
    UseTheRealCompanion();
    for (XWindow w : x.ClientWindows()) before_.insert(w);
  }
  // A window with the title that was not there before the test.
  XWindow WaitForNewWindow(const std::string& title, std::chrono::milliseconds timeout) {
    XWindow found = 0;
    WaitUntil(
        [&] {
          for (XWindow w : x.ClientWindows()) {
            if (!before_.count(w) && x.Title(w) == title) {
              found = w;
              return true;
            }
          }
          return false;
        },
        timeout);
    return found;
  }
  // The titles of the windows that came during the test.
  std::string NewWindowTitles() {
    std::string titles;
    for (XWindow w : x.ClientWindows())
      if (!before_.count(w)) titles += " \"" + x.Title(w) + "\"";
    return titles;
  }
  void TearDown() override {
    // A pelmora that outlived a failed test does not outlive the test.
    if (ProcessAlive(pelmoraPid_)) kill(pelmoraPid_, SIGKILL);
    // Nor does a companion quenda3 started whose window never came: it would
    // show that window during the next test.
    if (quenda3_)
      for (pid_t child : ChildrenOf(quenda3_->pid())) kill(child, SIGKILL);
    quenda3_.reset();
    fs::remove_all(config_);
  }
  fs::path SettingsFile() const { return config_ / "korvane" / "Pelmora.ini"; }
  // What quenda3's companion wrote (its output goes to a log of its own).
  std::string CompanionLog() const {
    std::error_code error;
    const fs::path log = config_ / "state" / "korvane" / "pelmora.log";
    return fs::exists(log, error) ? ReadFile(log) : "(no log at " + log.string() + ")";
  }
  // Waits until the start window's outer size (frame included) is 500 x 400
  // at 200, 150 (the settings' 7500 x 6000 twips at 3000, 2250).
  void ExpectOuterBoundsFromTheSettings(XWindow main, std::chrono::milliseconds timeout) {
    std::vector<long> extents;
    Geometry g;
    auto outer = [&] {
      extents = Cardinals(x, main, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
      g = x.GeometryOf(main);
      return extents.size() == 4u && g.width + extents[0] + extents[1] == 500 &&
             g.height + extents[2] + extents[3] == 400;
    };
    EXPECT_TRUE(WaitUntil(outer, timeout)) << g.width << " x " << g.height;
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0) << "the window manager framed the window";
    EXPECT_EQ(g.x - extents[0], 200);
    EXPECT_EQ(g.y - extents[2], 150);
  }
  // Where the window's frame stands and its size (the window alone while
  // the window manager has not said).
  Geometry OuterOf(XWindow w) {
    Geometry g = x.GeometryOf(w);
    std::vector<long> e = Cardinals(x, w, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    if (e.size() != 4u) return g;
    return {static_cast<int>(g.x - e[0]), static_cast<int>(g.y - e[2]),
            static_cast<int>(g.width + e[0] + e[1]), static_cast<int>(g.height + e[2] + e[3])};
  }
  // File, Exit with the keyboard; again (after Escape) should a busy display
  // have let the "x" arrive before the menu opened. True when pelmora ended
  // (running tells whether it still runs).
  bool EndThroughFileExit(XWindow main, const std::function<bool()>& running) {
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
      x.TapKeysym(XK_Escape);
      x.Activate(main);
      if (!WaitUntil([&] { return x.ActiveWindow() == main; })) return false;
      x.CaughtUp(main);  // pelmora has seen the focus come
      x.Key(XK_Alt_L, true);
      x.TapKeysym(XK_f);
      x.Key(XK_Alt_L, false);
      x.CaughtUp(main);  // the menu is open
      x.TapKeysym(XK_x);
      ended = WaitUntil([&] { return !running(); });
    }
    return ended;
  }
  void StartQuenda3() {
    quenda3_ = std::make_unique<Process>(
        ProgramPath("quenda3"), std::vector<std::string>{},
        std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(),
                                 "XDG_STATE_HOME=" + (config_ / "state").string()});
    ASSERT_GT(quenda3_->pid(), 0);
  }

  X11Session x;
  fs::path config_;
  std::unique_ptr<Process> quenda3_;
  pid_t pelmoraPid_ = -1;
  std::set<XWindow> before_;
};

TEST_F(PelmoraE2e, Quenda3StartsPelmoraWhichEndsWithItsStartWindow) {
  // 96 DPI: 15 twips to a pixel.
  std::ofstream(SettingsFile())
      << "[Settings]\nMainLeft=3000\nMainTop=2250\nMainWidth=7500\nMainHeight=6000\n";
  StartQuenda3();

  // A generous deadline: on a loaded machine the browser engine's start
  // alone takes a good part of it.
  XWindow main = WaitForNewWindow("股票与帮助", 90s);
  if (main == 0) {
    std::string stacks;
    for (pid_t companion : ChildrenOf(quenda3_->pid()))
      stacks += "\ncompanion " + std::to_string(companion) + ": " + ThreadTimesOf(companion) +
                "\n" + StacksOf(companion);
    ADD_FAILURE() << "no start window; quenda3 "
                  << (quenda3_->Running() ? "runs" : quenda3_->Ended()) << ", its log:\n"
                  << CompanionLog() << "\nthe stacks of its companions:" << stacks;
    return;
  }
  std::vector<long> pid = Cardinals(x, main, "_NET_WM_PID");
  ASSERT_EQ(pid.size(), 1u);
  pelmoraPid_ = static_cast<pid_t>(pid[0]);
  EXPECT_NE(pelmoraPid_, quenda3_->pid());
  XWindow browser = WaitForNewWindow("Pelmora 起始页", 90s);
  ASSERT_NE(browser, 0u) << "the browser shows no start page title; new windows:"
                         << NewWindowTitles() << "\nthe companion's log:\n"
                         << CompanionLog();

  // The start window stands at its stored place and size, which are its
  // outer ones: its frame at 200, 150, 500 x 400 with the frame.
  ExpectOuterBoundsFromTheSettings(main, 10s);
  // The browser's frame stands right of the start window's, touching it.
  Geometry g, b;
  EXPECT_TRUE(WaitUntil([&] {
    g = OuterOf(main);
    b = OuterOf(browser);
    return b.x == g.x + g.width && b.y == g.y;
  })) << "start window's frame at " << g.x << "," << g.y << " " << g.width << " x " << g.height
      << ", browser's at " << b.x << "," << b.y;

  EXPECT_TRUE(EndThroughFileExit(main, [&] { return ProcessAlive(pelmoraPid_); }))
      << "pelmora still runs";
  EXPECT_TRUE(WaitUntil([&] {
    for (XWindow w : x.ClientWindows())
      if (w == main || w == browser) return false;
    return true;
  }));
  EXPECT_TRUE(quenda3_->Running()) << "quenda3 keeps running";
  // The store keeps its keys sorted.
  EXPECT_EQ(ReadFile(SettingsFile()),
            "[Settings]\nMainHeight=6000\nMainLeft=3000\nMainTop=2250\nMainWidth=7500\n");
}

// The start window shows at once at its stored size: the frame the window
// manager puts around it is first mapped at the stored outer size (500 x 400)
// and keeps it, rather than growing by the frame and shrinking back after.
TEST_F(PelmoraE2e, TheStartWindowFirstShowsAtItsStoredSize) {
  std::ofstream(SettingsFile())
      << "[Settings]\nMainLeft=3000\nMainTop=2250\nMainWidth=7500\nMainHeight=6000\n";
  // What the server tells of the root's children, on a connection of its own
  // that watches from before pelmora starts.
  std::unique_ptr<Display, int (*)(Display*)> watch(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_NE(watch, nullptr);
  const Window root = DefaultRootWindow(watch.get());
  XSelectInput(watch.get(), root, SubstructureNotifyMask);
  XSync(watch.get(), False);

  Process pelmora(ProgramPath("pelmora"), {}, {"XDG_CONFIG_HOME=" + config_.string()});
  pelmoraPid_ = pelmora.pid();
  XWindow main = WaitForNewWindow("股票与帮助", 60s);
  ASSERT_NE(main, 0u) << "no start window";
  ExpectOuterBoundsFromTheSettings(main, 30s);

  // The frame: the start window's ancestor that is a child of the root.
  Window frame = main;
  for (;;) {
    Window treeRoot = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(x.display(), frame, &treeRoot, &parent, &children, &n));
    if (children) XFree(children);
    if (parent == treeRoot) break;
    frame = parent;
  }
  ASSERT_NE(frame, main) << "the window manager framed the window";

  // The frame's size from its creation on: at its first mapping, and every
  // size it took after.
  XSync(watch.get(), False);
  Geometry now;
  bool mapped = false;
  std::vector<std::pair<int, int>> shown;
  while (XPending(watch.get()) > 0) {
    XEvent e;
    XNextEvent(watch.get(), &e);
    if (e.type == CreateNotify && e.xcreatewindow.window == frame) {
      now.width = e.xcreatewindow.width;
      now.height = e.xcreatewindow.height;
    } else if (e.type == ConfigureNotify && e.xconfigure.window == frame) {
      now.width = e.xconfigure.width;
      now.height = e.xconfigure.height;
      if (mapped) shown.emplace_back(now.width, now.height);
    } else if (e.type == MapNotify && e.xmap.window == frame && !mapped) {
      mapped = true;
      shown.emplace_back(now.width, now.height);
    }
  }
  ASSERT_TRUE(mapped) << "no mapping of the frame seen";
  for (const auto& [width, height] : shown)
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(500, 400))
        << "the frame shows at " << width << " x " << height;
}

// A window manager that frames the start window long after it was shown (here
// one stopped for several seconds, as on a loaded machine) still gets the
// stored outer size, and the size stored at the end is the one read at the
// start: it does not grow by a frame each session.
TEST_F(PelmoraE2e, AWindowManagerThatFramesLateLeavesTheStoredSizeAsItWas) {
  const std::string stored =
      "[Settings]\nMainHeight=6000\nMainLeft=3000\nMainTop=2250\nMainWidth=7500\n";
  std::ofstream(SettingsFile()) << stored;
  std::vector<long> wmPid = Cardinals(x, DefaultRootWindow(x.display()), "_OPENBOX_PID");
  ASSERT_EQ(wmPid.size(), 1u) << "the window manager names no process";
  const pid_t wm = static_cast<pid_t>(wmPid[0]);
  // However the test ends, the window manager runs on.
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{wm};
  ASSERT_EQ(kill(wm, SIGSTOP), 0);

  Process pelmora(ProgramPath("pelmora"), {}, {"XDG_CONFIG_HOME=" + config_.string()});
  pelmoraPid_ = pelmora.pid();
  // The start window exists (it has asked to be shown); nothing frames it yet.
  XWindow main = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        XWindow root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(x.display(), DefaultRootWindow(x.display()), &root, &parent, &children, &n))
          return false;
        // This pelmora's window: one left by an earlier program has another pid.
        for (unsigned i = 0; i < n && !main; ++i)
          if (x.Title(children[i]) == "股票与帮助" &&
              Cardinals(x, children[i], "_NET_WM_PID") == std::vector<long>{pelmora.pid()})
            main = children[i];
        if (children) XFree(children);
        return main != 0;
      },
      30s))
      << "no start window";
  // The window manager stays away for longer than a program may think
  // reasonable (the slowness this test is about), then frames the window.
  std::this_thread::sleep_for(7s);
  ASSERT_EQ(kill(wm, SIGCONT), 0);

  ExpectOuterBoundsFromTheSettings(main, 30s);
  EXPECT_TRUE(EndThroughFileExit(main, [&] { return pelmora.Running(); })) << "pelmora still runs";
  EXPECT_EQ(ReadFile(SettingsFile()), stored);
}

// With no room for it right of the start window, the browser's frame goes
// left of the start window's frame and ends where that frame begins.
TEST_F(PelmoraE2e, TheBrowserLeftOfTheStartWindowEndsWhereItsFrameBegins) {
  // The start window's frame, 500 x 400, 100 pixels from the screen's right
  // edge (15 twips to a pixel).
  const int left = DisplayWidth(x.display(), DefaultScreen(x.display())) - 600;
  std::ofstream(SettingsFile()) << "[Settings]\nMainLeft=" << left * 15
                                << "\nMainTop=2250\nMainWidth=7500\nMainHeight=6000\n";
  Process pelmora(ProgramPath("pelmora"), {}, {"XDG_CONFIG_HOME=" + config_.string()});
  pelmoraPid_ = pelmora.pid();
  XWindow main = WaitForNewWindow("股票与帮助", 60s);
  ASSERT_NE(main, 0u) << "no start window";
  XWindow browser = WaitForNewWindow("Pelmora 起始页", 90s);
  ASSERT_NE(browser, 0u) << "the browser shows no start page title";
  Geometry g, b;
  EXPECT_TRUE(WaitUntil([&] {
    g = OuterOf(main);
    b = OuterOf(browser);
    return g.x == left && g.y == 150 && b.x + b.width == g.x && b.y == g.y;
  })) << "start window's frame at " << g.x << "," << g.y << " " << g.width << " x " << g.height
      << ", browser's at " << b.x << "," << b.y << " " << b.width << " x " << b.height;
  EXPECT_GT(b.width, x.GeometryOf(browser).width) << "the browser is framed";
}

// Without OpenGL the browser renders in software and goes to an address typed
// into its address box; closing the browser leaves
// the program running, closing the start window (the window manager's close
// key) ends it.
TEST_F(PelmoraE2e, WithoutOpenGlTheBrowserShowsItsPagesAndClosesAlone) {
  Process pelmora(ProgramPath("pelmora"), {},
                  {"XDG_CONFIG_HOME=" + config_.string(), "QT_XCB_GL_INTEGRATION=none"});
  XWindow main = WaitForNewWindow("股票与帮助", 30s);
  ASSERT_NE(main, 0u) << "no start window";
  XWindow browser = WaitForNewWindow("Pelmora 起始页", 60s);
  ASSERT_NE(browser, 0u) << "the browser shows no start page title";

  // An address typed into the address box (Alt+A reaches it) and Enter.
  fs::path page = fs::path("/tmp") / ("korvane-pelmora-page-" + std::to_string(getpid()) + ".html");
  std::ofstream(page)
      << "<!DOCTYPE html><html><head><title>Typed page</title></head><body>typed</body></html>";
  x.Activate(browser);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == browser; }));
  x.Key(XK_Alt_L, true);
  x.TapKeysym(XK_a);
  x.Key(XK_Alt_L, false);
  x.Key(XK_Control_L, true);
  x.TapKeysym(XK_a);
  x.Key(XK_Control_L, false);
  for (char c : page.string()) x.TapKeysym(static_cast<unsigned char>(c));
  x.TapKeysym(XK_Return);
  bool arrived = WaitUntil([&] { return x.Title(browser) == "Typed page"; });
  fs::remove(page);
  EXPECT_TRUE(arrived) << "the browser shows " << x.Title(browser);

  auto closeWithKeys = [&](XWindow w) {
    x.Activate(w);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == w; }));
    x.Key(XK_Alt_L, true);
    x.TapKeysym(XK_F4);
    x.Key(XK_Alt_L, false);
  };
  auto shown = [&](XWindow w) {
    for (XWindow c : x.ClientWindows())
      if (c == w) return true;
    return false;
  };
  closeWithKeys(browser);
  EXPECT_TRUE(WaitUntil([&] { return !shown(browser); }));
  x.CaughtUp(main);  // pelmora has handled what the close set off
  EXPECT_TRUE(pelmora.Running());
  EXPECT_TRUE(shown(main));

  closeWithKeys(main);
  EXPECT_TRUE(WaitUntil([&] { return !pelmora.Running(); })) << "pelmora still runs";
  // First run: the defaults are stored.
  EXPECT_EQ(ReadFile(SettingsFile()),
            "[Settings]\nMainHeight=6500\nMainLeft=1000\nMainTop=1000\nMainWidth=6500\n");
}

// The accessibility bus's launcher runs but gives no answer (stopped, or
// hung): Qt's questions to it would hold the start window up for 25 s each;
// the start window comes without them. (On a session bus of the test's own.)
TEST_F(PelmoraE2e, ALauncherOfTheAccessibilityBusThatGivesNoAnswerHoldsNoWindowUp) {
  const std::string addressFile = (config_ / "bus-address").string();
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  Process bus("/usr/bin/python3",
              {std::string(source != nullptr ? source : ".") +
                   "/tests/support/e2e/hung_a11y_bus.py",
               addressFile});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(addressFile) || !bus.Running(); }))
      << "no bus of the test's own";
  ASSERT_TRUE(bus.Running()) << "the stand-in launcher ended: " << bus.Ended();
  const std::string address = ReadFile(addressFile);
  Process pelmora(ProgramPath("pelmora"), {},
                  {"XDG_CONFIG_HOME=" + config_.string(), "DBUS_SESSION_BUS_ADDRESS=" + address});
  pelmoraPid_ = pelmora.pid();
  // Within a few seconds on an idle machine; the two questions alone would
  // take 50 s.
  EXPECT_NE(WaitForNewWindow("股票与帮助", 40s), 0u)
      << "no start window; its stacks:\n"
      << StacksOf(pelmora.pid());
}

}  // namespace
}  // namespace korvane::e2e
