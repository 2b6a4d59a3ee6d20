// The shape-code pad feeding a real composing input method: fcitx5 runs one
// of its table input methods (Cangjie), which the pad makes current through
// its own setting ([InputMethods] E0200804=cangjie in Pelmora.ini). Taps and
// a stroke with real pointer events build one composition while the input
// method composes their letters, the phrase hints of the code fill their
// cells, a click on the edit pad replays the composition, a tap on a
// candidate cell picks the input method's candidate, and the pad's input
// method is current again once the focus came back from another window.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/support/e2e/Ibus.h"
#include "tests/support/e2e/X11Session.h"

// Xlib's macros after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kPadTitle[] = "形码笔画输入板 — 字根笔画设计";
constexpr char kInputMethod[] = "cangjie";
// IBus's table engine for the same letters: Debian has no Cangjie table for
// IBus among its table packages' defaults here, its Wubi table takes them too.
constexpr char kIbusTable[] = "table:wubi-jidian86";

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  for (size_t start = 0;;) {
    size_t colon = list.find(':', start);
    std::string dir = list.substr(start, colon == std::string::npos ? colon : colon - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

// Why fcitx5 with its table input method cannot run here, "" when it can.
std::string WhyNoFcitx5() {
  if (FindProgram("fcitx5").empty()) return "fcitx5 is not installed (scripts/install-deps.sh)";
  if (!fs::exists(std::string("/usr/share/fcitx5/inputmethod/") + kInputMethod + ".conf"))
    return "fcitx5's table input methods are not installed (fcitx5-table)";
  std::string plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                       "/platforminputcontexts/libfcitx5platforminputcontextplugin.so";
  if (!fs::exists(plugin))
    return "fcitx5's Qt 6 input-context plugin is missing (fcitx5-frontend-qt6)";
  return "";
}

// The input method fcitx5 calls current ("" when it does not answer).
std::string CurrentInputMethod() {
  QDBusMessage reply = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall("org.fcitx.Fcitx5", "/controller",
                                     "org.fcitx.Fcitx.Controller1", "CurrentInputMethod"),
      QDBus::Block, 60000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return "(no answer: " + reply.errorMessage().toStdString() + ")";
  return reply.arguments().first().toString().toStdString();
}

class ShapeCodeInputMethodE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    char dir[] = "/tmp/korvane-zel-ime-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    config_ = dir;
    fs::create_directories(config_ / "fcitx5");
    fs::create_directories(config_ / "korvane");
    // fcitx5's input methods: the keyboard and the table; the keyboard is
    // current at start, so that only the pad can make the table current.
    std::ofstream(config_ / "fcitx5" / "profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName="
        << kInputMethod << "\nLayout=\n\n[GroupOrder]\n0=Default\n";
    // The pad's layout (the default one) names the table.
    std::ofstream(config_ / "korvane" / "Pelmora.ini")
        << "[InputMethods]\nE0200804=" << kInputMethod << "\n";
  }
  void TearDown() override {
    pelmora_.reset();
    application_.reset();
    fcitx_.reset();
    fs::remove_all(config_);
  }

  // Starts Pelmora's shape-code pad, waits for its window and gives it the
  // focus; with `log`, Pelmora's stderr goes there.
  // fcitx5 on the test's own configuration, without its Wayland front ends.
  void StartFcitx5() {
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    fcitx_ = std::make_unique<Process>(FindProgram("fcitx5"),
                                       std::vector<std::string>{"--disable=wayland,waylandim"});
  }
  // fcitx5 restarted in place, as its Restart menu entry does (`fcitx5 -r`):
  // the new one takes the name over and the old one ends.
  void RestartFcitx5() {
    auto replacing = std::make_unique<Process>(
        FindProgram("fcitx5"), std::vector<std::string>{"-r", "--disable=wayland,waylandim"});
    ASSERT_TRUE(WaitUntil([&] { return !fcitx_->Running() || !replacing->Running(); }, 60s));
    ASSERT_TRUE(replacing->Running()) << "fcitx5 -r did not replace the fcitx5 that ran";
    fcitx_ = std::move(replacing);
  }
  // Whether fcitx5 owns its name on the session bus within `limit` (asks the
  // bus only, which starts nothing).
  static bool Fcitx5OnTheBus(std::chrono::seconds limit) {
    return WaitUntil(
        [] {
          return QDBusConnection::sessionBus()
              .interface()
              ->isServiceRegistered("org.fcitx.Fcitx5")
              .value();
        },
        limit);
  }

  // `title`: the pad's while it says nothing else.
  void StartPadWithFocus(const std::string& log = "", const std::string& title = kPadTitle) {
    const std::string program = BinaryDir() + "/quenda3/pelmora";
    const std::vector<std::string> env{"KORVANE_PELMORA_PAD=shapecode"};
    if (log.empty())
      pelmora_ = std::make_unique<Process>(program, std::vector<std::string>{}, env);
    else
      pelmora_ = std::make_unique<Process>(
          "/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" 2>\"$1\"", program, log}, env);
    window_ = x.WaitForWindow(title, 60s);
    ASSERT_NE(window_, 0u) << "the shape-code pad did not appear; stderr: " << (log.empty() ? std::string() : ReadFile(log));
    x.Activate(window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }));
  }
  // A point of the pad's client area in twips, on the screen.
  int X(double twips) { return pad_.x + static_cast<int>(twips / 15); }
  int Y(double twips) { return pad_.y + static_cast<int>(twips / 15); }
  // The middle of a grid key (column first, "a1") in the client area.
  static std::pair<double, double> Key(const std::string& key) {
    double column = static_cast<double>(std::string("eiovaj").find(key[0]));
    return {720 + 405 * column + 200, 405.0 * (key[1] - '1') + 200};
  }
  // Each pointer event is handled by the pad before the next.
  void Tap(double xTwips, double yTwips) {
    pad_ = x.GeometryOf(window_);
    x.Click(X(xTwips), Y(yTwips), window_);
  }
  void TapKey(const std::string& key) { Tap(Key(key).first, Key(key).second); }
  // A stroke from one key to another: the pad slides against the pointer,
  // so the pointer covers half the distance on the screen; small steps, a
  // few to and fro at the end, each handled before the next.
  void Stroke(const std::string& from, const std::string& to) {
    pad_ = x.GeometryOf(window_);
    auto [fx, fy] = Key(from);
    auto [tx, ty] = Key(to);
    int x0 = X(fx), y0 = Y(fy);
    int dx = static_cast<int>((tx - fx) / 30), dy = static_cast<int>((ty - fy) / 30);
    x.MovePointer(x0, y0);
    x.CaughtUp(window_);
    x.Button(true);
    const int steps = 14;
    for (int step = 1; step <= steps; ++step) {
      x.CaughtUp(window_);
      x.MovePointer(x0 + dx * step / steps, y0 + dy * step / steps);
    }
    for (int wiggle = 0; wiggle < 8; ++wiggle) {
      x.CaughtUp(window_);
      x.MovePointer(x0 + dx - wiggle % 2, y0 + dy);
    }
    x.CaughtUp(window_);
    x.Button(false);
    x.CaughtUp(window_);
  }
  bool TitleBecomes(const std::string& title) {
    bool ok = WaitUntil([&] { return x.Title(window_) == title; }, 10s);
    if (!ok)
      ADD_FAILURE() << "title \"" << x.Title(window_) << "\", not \"" << title << "\""
                    << PadState();
    return ok;
  }
  // What the pad was doing, for a failure: its threads' stacks (where gdb
  // is installed and may attach) and its stderr so far (when it has a log).
  std::string PadState() const {
    std::string state;
    if (pelmora_ && !FindProgram("gdb").empty())
      state = "\nthe pad's threads:\n" + StacksOf(pelmora_->pid());
    if (fs::exists(Log())) state += "\nthe pad's stderr:\n" + ReadFile(Log());
    return state;
  }
  // The pixels of candidate cell n (1 .. 6) that differ from the cell's own
  // background: the ink of the caption shown there.
  int CellInk(int n) {
    pad_ = x.GeometryOf(window_);
    int left = X(3195 + 600 * ((n - 1) / 3)) + 2, top = Y(405 * ((n - 1) % 3)) + 2;
    const int width = 36, height = 23;
    XImage* image = XGetImage(x.display(), DefaultRootWindow(x.display()), left, top, width, height,
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    std::map<unsigned long, int> counts;
    for (int yy = 0; yy < height; ++yy)
      for (int xx = 0; xx < width; ++xx) ++counts[XGetPixel(image, xx, yy)];
    XDestroyImage(image);
    int most = 0;
    for (auto& [pixel, count] : counts) most = std::max(most, count);
    return width * height - most;
  }
  // Which of the six cells show a caption ("1..4.." style).
  std::string InkedCells() {
    std::string cells;
    for (int n = 1; n <= 6; ++n) cells += CellInk(n) > 8 ? static_cast<char>('0' + n) : '.';
    return cells;
  }
  bool CellsBecome(const std::string& cells) {
    std::string last;
    bool ok = WaitUntil([&] { return (last = InkedCells()) == cells; }, 10s);
    if (!ok) ADD_FAILURE() << "captions in cells " << last << ", not " << cells;
    return ok;
  }

  // fcitx5 with a profile of the keyboard and `more` (input methods after
  // it), the pad's layout naming no input method (its default, zhengma),
  // and the pad started with the focus and its stderr in the log file;
  // `title`: the pad's while it says nothing else.
  void StartUnnamedUnderFcitx5(const std::string& more, const std::string& title = kPadTitle) {
    std::ofstream profile(config_ / "fcitx5" / "profile");
    profile << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n"
               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n";
    if (!more.empty()) profile << "[Groups/0/Items/1]\nName=" << more << "\nLayout=\n\n";
    profile << "[GroupOrder]\n0=Default\n";
    profile.close();
    std::ofstream(config_ / "korvane" / "Pelmora.ini") << "";
    StartFcitx5();
    MakeApplication();
    // Asked before fcitx5 owns its name, the bus would start another fcitx5.
    ASSERT_TRUE(Fcitx5OnTheBus(60s)) << "fcitx5 did not come up on the session bus";
    setenv("QT_IM_MODULE", "fcitx", 1);
    setenv("XMODIFIERS", "@im=fcitx", 1);
    ASSERT_NO_FATAL_FAILURE(StartPadWithFocus(Log(), title));
  }
  // The test's own application (for the clipboard and D-Bus), ending with it.
  void MakeApplication() {
    static int argc = 1;
    static char name[] = "shape_code_pad_ime_e2e";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  std::string Log() const { return (config_ / "pelmora.log").string(); }
  // The clipboard's text once the pad has put another there than before.
  // The pad empties the clipboard before it sets it, and a read between
  // the two finds it empty: an empty one is waited past.
  static std::string ClipboardOtherThan(const std::string& before) {
    std::string text;
    EXPECT_TRUE(WaitUntil([&] {
      text = QGuiApplication::clipboard()->text().toStdString();
      return !text.empty() && text != before;
    })) << "the clipboard holds \"" << text << "\", as before";
    return text;
  }
  // A tap on 扌 (i3: "f", which waits in a table engine's composition) and
  // one on candidate cell 3: what the pick adds to the clipboard.
  std::string TapFAndPickCell3() {
    const std::string before = QGuiApplication::clipboard()->text().toStdString();
    TapKey("i3");
    EXPECT_TRUE(TitleBecomes("扌"));
    Tap(3195 + 300, 810 + 200);
    const std::string text = ClipboardOtherThan(before);
    return text.rfind(before, 0) == 0 ? text.substr(before.size()) : text;
  }

  // The pad's layout (the default one) names IBus's table engine, in the
  // configuration directory IBus runs with: why it cannot, "" when it does.
  static std::string PadUsesIbusTable(const Ibus& ibus) {
    if (!ibus.problem().empty()) return ibus.problem();
    if (!fs::exists("/usr/share/ibus-table/tables/wubi-jidian86.db"))
      return "IBus's Wubi table is not installed (ibus-table-wubi)";
    const fs::path config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(config / "korvane");
    std::ofstream(config / "korvane" / "Pelmora.ini")
        << "[InputMethods]\nE0200804=" << kIbusTable << "\n";
    return "";
  }

  X11Session x;
  fs::path config_;
  std::unique_ptr<Process> fcitx_;
  std::unique_ptr<Process> pelmora_;
  std::unique_ptr<QGuiApplication> application_;
  XWindow window_ = 0;
  Geometry pad_;
};

TEST_F(ShapeCodeInputMethodE2e, ComposesPicksReplaysAndKeepsItsInputMethod) {
  std::string why = WhyNoFcitx5();
  if (!why.empty()) GTEST_SKIP() << why;

  StartFcitx5();
  int argc = 1;
  char name[] = "shape_code_pad_ime_e2e";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  ASSERT_TRUE(Fcitx5OnTheBus(20s)) << "fcitx5 did not come up on the session bus";
  EXPECT_NE(CurrentInputMethod(), kInputMethod);

  // The receiver of the focus test talks to fcitx5 too.
  setenv("QT_IM_MODULE", "fcitx", 1);
  setenv("XMODIFIERS", "@im=fcitx", 1);
  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus());
  // The pad made its own input method current once it had the focus.
  ASSERT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 20s))
      << "current input method: " << CurrentInputMethod();

  // A tap, a second tap on a1 and a stroke from v1 to i2: one composition,
  // its letters pending in the input method, so nothing is committed and
  // the caption echoes all three.
  TapKey("a1");
  EXPECT_TRUE(TitleBecomes("忄"));
  TapKey("a1");
  EXPECT_TRUE(TitleBecomes("忄忄"));
  // "1a1a" has no hints: the hint cells are empty, not covered by the
  // number pad's legends.
  EXPECT_TRUE(CellsBecome("......"));
  Stroke("v1", "i2");
  EXPECT_TRUE(TitleBecomes("忄忄(又十)"));
  // The three-stroke code "1a1ahv5" has hints for cells 1 and 4.
  EXPECT_TRUE(CellsBecome("1..4.."));

  // A click on the edit pad replays the whole composition: the first two
  // taps become the key named column first, the stroke stays. The press
  // does not commit the pending letters as they stand; what the input
  // method makes of the replay (its suffix included) is its own.
  Tap(2000, 1500);
  EXPECT_TRUE(TitleBecomes("(忄忄)(又十)"));
  std::this_thread::sleep_for(500ms);
  std::string clip = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(clip.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << clip;

  // Esc (the Esc/Enter key, inside), then the taps on i2 and j1: the
  // two-stroke code "2i1j" has hints for cells 1, 2 and 4.
  Tap(400, 1000);
  TapKey("i2");
  TapKey("j1");
  EXPECT_TRUE(TitleBecomes("十力"));
  EXPECT_TRUE(CellsBecome("12.4.."));

  // Esc, a tap on i3 ("f" pending), and a tap on candidate cell 3: its pick
  // slot picks one of the input method's candidates, which the edit pad
  // commits and the pad copies to the clipboard.
  Tap(400, 1000);
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("扌"));
  QString before = QGuiApplication::clipboard()->text();
  Tap(3195 + 300, 810 + 200);
  QString text = QString::fromStdString(ClipboardOtherThan(before.toStdString()));
  ASSERT_TRUE(text.startsWith(before)) << text.toStdString() << " after " << before.toStdString();
  text = text.mid(before.size());
  std::string committed = text.toStdString();
  ASSERT_EQ(text.size(), 1) << committed;
  EXPECT_TRUE(text[0].unicode() >= 0x4E00 && text[0].unicode() <= 0x9FFF) << committed;

  // The focus goes to another window and comes back: the pad's input
  // method is current again.
  {
    Receiver receiver(x);
    receiver.Focus();
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
    std::this_thread::sleep_for(500ms);
    x.Activate(window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }));
    EXPECT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 20s))
        << "current input method: " << CurrentInputMethod();
  }
}

// No table input method named: the pad's default one (zhengma) ships with
// no Debian 12 package, so the pad takes a table input method of fcitx5's
// profile (Wubi, the first it tries), says once on stderr which one and why,
// and makes it current.
TEST_F(ShapeCodeInputMethodE2e, AMissingInputMethodGivesWayToAnInstalledTable) {
  std::string why = WhyNoFcitx5();
  if (why.empty() && !fs::exists("/usr/share/fcitx5/inputmethod/wbx.conf"))
    why = "fcitx5's Wubi table is not installed (fcitx5-table)";
  if (why.empty() && fs::exists("/usr/share/fcitx5/inputmethod/zhengma.conf"))
    why = "fcitx5 has a zhengma table here";
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartUnnamedUnderFcitx5("wbx"));
  EXPECT_TRUE(WaitUntil([] { return CurrentInputMethod() == "wbx"; }, 20s))
      << "current input method: " << CurrentInputMethod();
  std::ifstream in(Log());
  std::string line, said;
  while (std::getline(in, line))
    if (line.find("zhengma") != std::string::npos) said += line + "\n";
  EXPECT_EQ(said,
            "pelmora: the shape-code pad's input method zhengma cannot be made current (not "
            "among those the input-method framework can switch to); it uses wbx instead\n");
}

// Wubi installed, but not in the user's profile, whose input methods alone
// fcitx5 switches to: no table input method fits. The pad says so on stderr
// and in its caption, and its taps are dropped rather than typed as letters.
TEST_F(ShapeCodeInputMethodE2e, ATableOutsideTheProfileIsNotTakenAndTapsAreNotTyped) {
  std::string why = WhyNoFcitx5();
  if (why.empty() && fs::exists("/usr/share/fcitx5/inputmethod/zhengma.conf"))
    why = "fcitx5 has a zhengma table here";
  if (!why.empty()) GTEST_SKIP() << why;
  // The caption says it from the start.
  const std::string message = "No input method";
  ASSERT_NO_FATAL_FAILURE(StartUnnamedUnderFcitx5("", message));
  auto said = [&] {
    std::ifstream in(Log());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_NE(said().find("pelmora: the shape-code pad's input method zhengma cannot be made "
                        "current, nor can any of its stand-ins"),
            std::string::npos)
      << said();
  // Taps on 扌 (f), then 扌 and cell 1 of the candidate pad (a digit).
  QGuiApplication::clipboard()->setText("before");
  TapKey("i3");
  EXPECT_TRUE(WaitUntil([&] { return said().find("the keys are dropped: f\n") != std::string::npos; },
                        20s))
      << said();
  TapKey("i3");
  Tap(3195 + 300, 200);
  auto drops = [&] { return Occurrences(said(), "the keys are dropped: "); };
  EXPECT_TRUE(WaitUntil([&] { return drops() == 3; }, 20s)) << said();
  x.CaughtUp(window_);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(x.Title(window_), message);
  // No other input method was made current (fcitx5 names none while no
  // input context has the focus).
  const std::string current = CurrentInputMethod();
  EXPECT_TRUE(current == "keyboard-us" || current.empty()) << current;
}

// A fresh IBus has no engine current until the first switch: the pad makes
// it, and a tap's letter waits in the table engine, whose candidate the
// candidate pad picks (not the letter and the digit as they are).
TEST_F(ShapeCodeInputMethodE2e, UnderAFreshIbusWithNoEngineThePadMakesTheFirstSwitch) {
  Ibus ibus(Ibus::TableStart::AtOnce, false);
  const std::string why = PadUsesIbusTable(ibus);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(ibus.Start(false)) << ibus.problem();
  EXPECT_EQ(ibus.Engine(), "");
  MakeApplication();
  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus());
  ASSERT_TRUE(WaitUntil([&] { return ibus.Engine() == kIbusTable; }))
      << "current engine: \"" << ibus.Engine() << "\"";
  // "f" and cell 3 pick 二 in the Wubi table (no picks learned before).
  EXPECT_EQ(TapFAndPickCell3(), "二");
}

// The same pad under IBus with a table engine (ibus-table-wubi): the pad
// makes the engine current, its letters wait in the engine's composition,
// a candidate cell picks one of the engine's candidates (and that alone
// arrives, also when the test activates the pad once more before typing:
// the pad's switch at that focus leaves the engine as it is), and the
// engine is current again once the focus came back from another window.
TEST_F(ShapeCodeInputMethodE2e, UnderIbusATableEngineComposesAndPicks) {
  Ibus ibus;
  const std::string why = PadUsesIbusTable(ibus);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_NE(ibus.Engine(), kIbusTable);
  int argc = 1;
  char name[] = "shape_code_pad_ime_e2e";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);

  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus());
  ASSERT_TRUE(WaitUntil([&] { return ibus.Engine() == kIbusTable; }))
      << "current engine: " << ibus.Engine();

  // A tap on i3: "f" waits in the engine's composition, the caption echoes it.
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("扌"));
  const std::string before = QGuiApplication::clipboard()->text().toStdString();
  // Candidate cell 3 picks the engine's fifth candidate, which the edit pad
  // commits and the pad copies to the clipboard: exactly that candidate,
  // nothing more. For "f" in the Wubi table, with no picks learned before
  // (the engine's user data is this run's own), it is 二; the first one
  // would be 地.
  const std::string expected = before + "二";
  Tap(3195 + 300, 810 + 200);
  const std::string text = ClipboardOtherThan(before);
  EXPECT_EQ(text, expected);

  {
    Receiver receiver(x);
    receiver.Focus();
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
    ibus.SetEngine("xkb:us::eng");
    x.Activate(window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }));
    EXPECT_TRUE(WaitUntil([&] { return ibus.Engine() == kIbusTable; }))
        << "current engine: " << ibus.Engine();
  }
  // Nothing came after the candidate meanwhile.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

// IBus takes seconds to start an engine on a busy machine, and until it runs
// the engine before it takes the keys as they are. A tap and a pick made
// while the pad's table engine starts wait for it: the picked candidate
// arrives, no letter before it.
TEST_F(ShapeCodeInputMethodE2e, UnderIbusTapsWhileTheEngineStartsWaitForIt) {
  Ibus ibus(Ibus::TableStart::Held);
  const std::string why = PadUsesIbusTable(ibus);
  if (!why.empty()) GTEST_SKIP() << why;
  int argc = 1;
  char name[] = "shape_code_pad_ime_e2e";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);

  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus());
  // The pad asks for its engine a moment after its edit pad got the focus;
  // the engine starts once the taps have been made.
  ASSERT_TRUE(WaitUntil([&] { return ibus.TableEngineAsked(); }))
      << "IBus was not asked for the table engine";
  ASSERT_NE(ibus.Engine(), kIbusTable) << "the engine started before the taps";
  const std::string before = QGuiApplication::clipboard()->text().toStdString();
  // The engine starts only once the taps have been made.
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("扌"));
  Tap(3195 + 300, 810 + 200);
  ibus.LetTableEngineStart();
  const std::string text = ClipboardOtherThan(before);
  // As in the tests above: "f" and cell 3 pick 二 in the Wubi table.
  EXPECT_EQ(text, before + "二");
  EXPECT_EQ(ibus.Engine(), kIbusTable);
  // Nothing comes after it.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), before + "二");
}

// IBus stopped for a while (a daemon that does not answer, as when it is
// busy): the pad's question which engine is current gets no answer, and
// the taps made meanwhile wait until IBus answers again; then they arrive,
// and nothing says the engine is not current.
TEST_F(ShapeCodeInputMethodE2e, UnderIbusTapsWhileIbusIsStoppedWaitForIt) {
  Ibus ibus;
  const std::string why = PadUsesIbusTable(ibus);
  if (!why.empty()) GTEST_SKIP() << why;
  int argc = 1;
  char name[] = "shape_code_pad_ime_e2e";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  const std::string log = (config_ / "pelmora.log").string();

  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus(log));
  ASSERT_TRUE(WaitUntil([&] { return ibus.Engine() == kIbusTable; }))
      << "current engine: " << ibus.Engine();
  Receiver receiver(x);
  receiver.Focus();
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
  // The pad takes the focus again while IBus is stopped, and is tapped.
  // After every change of the global engine (the pad's own switch above)
  // Qt's IBus input context asks IBus for the engine and waits for the
  // answer on the pad's thread: stopped before that answer, IBus would hold
  // the whole pad, taps and pings alike, until it answers again. So IBus is
  // stopped while the pad answers pings, which a free pad does at once; a
  // pad that does not answer for seconds waits so, and IBus goes on until
  // it has answered.
  std::chrono::steady_clock::time_point stopped;
  bool padFree = false;
  for (int attempt = 0; attempt < 5 && !padFree; ++attempt) {
    ibus.Pause(true);
    stopped = std::chrono::steady_clock::now();
    x.Activate(window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }));
    padFree = x.PingProgram(window_, 5s);
    if (!padFree) {
      ibus.Pause(false);
      ASSERT_TRUE(x.CaughtUp(window_)) << "the pad does not answer with IBus going on";
      receiver.Focus();
      ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
    }
  }
  ASSERT_TRUE(padFree) << "the pad answered no ping while IBus was stopped";
  const std::string before = QGuiApplication::clipboard()->text().toStdString();
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("扌"));
  Tap(3195 + 300, 810 + 200);
  // Stopped for 5 s in all, well past the 2 s a question may take.
  std::this_thread::sleep_for(5s - (std::chrono::steady_clock::now() - stopped));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), before);
  ibus.Pause(false);
  // As in the tests above: "f" and cell 3 pick 二 in the Wubi table.
  const std::string text = ClipboardOtherThan(before);
  EXPECT_EQ(text, before + "二");
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  EXPECT_EQ(said.str().find("not current"), std::string::npos) << said.str();
}

// fcitx5 killed while the pad is open and has the focus, and none other
// runs: no input method can be made current, so the pad's taps are dropped
// (each with a line on stderr) rather than typed as they are, and its
// caption says so; once fcitx5 runs again the pad makes its input method
// current, and the caption says no more of it without a stroke.
TEST_F(ShapeCodeInputMethodE2e, WithFcitx5KilledTapsAreDroppedUntilItRunsAgain) {
  std::string why = WhyNoFcitx5();
  if (!why.empty()) GTEST_SKIP() << why;
  std::ofstream(config_ / "korvane" / "Pelmora.ini")
      << "[InputMethods]\nE0200804=" << kInputMethod << "\n";
  StartFcitx5();
  MakeApplication();
  ASSERT_TRUE(Fcitx5OnTheBus(60s)) << "fcitx5 did not come up on the session bus";
  setenv("QT_IM_MODULE", "fcitx", 1);
  setenv("XMODIFIERS", "@im=fcitx", 1);
  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus(Log()));
  ASSERT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 20s))
      << "current input method: " << CurrentInputMethod();

  // Killed: it cleans nothing up. Only the fcitx5 this test started.
  kill(fcitx_->pid(), SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return !fcitx_->Running(); }));
  ASSERT_TRUE(WaitUntil([] {
    return !QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered("org.fcitx.Fcitx5")
                .value();
  }));
  // The pad mirrors its edit pad to the clipboard: whatever it typed would
  // replace this.
  QGuiApplication::clipboard()->setText("before");
  // 扌 (f), 口 twice as a stroke (its letters), the special key's token
  // ("，" and "；" from the special key are typed through the same road).
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("No input method"));
  Stroke("o1", "a1");
  auto drops = [&] { return Occurrences(ReadFile(Log()), "the keys are dropped: "); };
  EXPECT_TRUE(WaitUntil([&] { return drops() >= 2; }, 20s)) << PadState();
  x.CaughtUp(window_);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(x.Title(window_), "No input method");

  // fcitx5 again, the same profile: no stroke, and the caption is the pad's.
  StartFcitx5();
  ASSERT_TRUE(Fcitx5OnTheBus(60s)) << "fcitx5 did not come up again on the session bus";
  EXPECT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 30s))
      << "current input method: " << CurrentInputMethod() << PadState();
  EXPECT_TRUE(TitleBecomes(kPadTitle));
  // And it composes through it: 扌 waits in the table's composition.
  TapKey("i3");
  EXPECT_TRUE(TitleBecomes("扌"));
}

// fcitx5 killed and started again, or restarted in place, while the pad
// holds a code ("f" of 扌 waiting in the table's composition): the code is
// not committed as its letters, neither as fcitx5 leaves the bus nor as the
// pad drops the composition. Once fcitx5 is back and the table current
// again, the edit pad (mirrored on the clipboard) holds nothing new, and a
// tap and a pick give the table's candidate alone.
enum class Fcitx5Goes { Killed, RestartedInPlace };

class ShapeCodeFcitx5GoesE2e : public ShapeCodeInputMethodE2e,
                               public ::testing::WithParamInterface<Fcitx5Goes> {};

TEST_P(ShapeCodeFcitx5GoesE2e, TheCodeHeldIsNotCommitted) {
  std::string why = WhyNoFcitx5();
  if (!why.empty()) GTEST_SKIP() << why;
  StartFcitx5();
  MakeApplication();
  ASSERT_TRUE(Fcitx5OnTheBus(60s)) << "fcitx5 did not come up on the session bus";
  setenv("QT_IM_MODULE", "fcitx", 1);
  setenv("XMODIFIERS", "@im=fcitx", 1);
  ASSERT_NO_FATAL_FAILURE(StartPadWithFocus(Log()));
  ASSERT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 20s))
      << "current input method: " << CurrentInputMethod();
  TapKey("i3");
  ASSERT_TRUE(TitleBecomes("扌"));
  QGuiApplication::clipboard()->setText("before");

  if (GetParam() == Fcitx5Goes::Killed) {
    // Only the fcitx5 this test started.
    kill(fcitx_->pid(), SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return !fcitx_->Running(); }));
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(Log()).find("is now none (was fcitx5)") != std::string::npos; }, 30s))
        << PadState();
    StartFcitx5();
  } else {
    ASSERT_NO_FATAL_FAILURE(RestartFcitx5());
  }
  ASSERT_TRUE(Fcitx5OnTheBus(60s)) << "fcitx5 did not come up again on the session bus";
  EXPECT_TRUE(WaitUntil([] { return CurrentInputMethod() == kInputMethod; }, 30s))
      << "current input method: " << CurrentInputMethod() << PadState();
  x.CaughtUp(window_);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before") << PadState();

  const QString picked = QString::fromStdString(TapFAndPickCell3());
  ASSERT_EQ(picked.size(), 1) << picked.toStdString() << PadState();
  EXPECT_TRUE(picked[0].unicode() >= 0x4E00 && picked[0].unicode() <= 0x9FFF)
      << picked.toStdString();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), picked);
}

INSTANTIATE_TEST_SUITE_P(Fcitx5, ShapeCodeFcitx5GoesE2e,
                         ::testing::Values(Fcitx5Goes::Killed, Fcitx5Goes::RestartedInPlace),
                         [](const auto& info) {
                           return std::string(
                               info.param == Fcitx5Goes::Killed ? "Killed" : "RestartedInPlace");
                         });

}  // namespace
}  // namespace korvane::e2e
