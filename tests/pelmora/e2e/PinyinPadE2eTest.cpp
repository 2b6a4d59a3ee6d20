// The pinyin pad feeding a real input method: fcitx5 or IBus with its pinyin
// engine runs in the test's session, and the pad makes that engine current
// (its setting names it); strokes with real pointer events type "ni" and
// "hao" into the pad's edit pad, where the engine composes them, and a right
// press on the vowel block types "1", which picks 你好: the edit pad commits
// it and the pad puts it on the clipboard. With no input method named, under
// a fresh IBus with no engine current, the pad takes IBus's pinyin engine in
// place of fcitx5's name, says so, and makes the first switch. A framework
// that starts after Pelmora (fcitx5; IBus in a home where it never ran) is
// used by a pad open before it came and by one opened after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "tests/support/e2e/InputMethodFramework.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kPadTitle[] = "Korvane 拼音板 · 笔划设计 Korvane";

// Why the framework's Qt 6 input-context plugin is missing, "" when it is there.
std::string WhyNoQtPlugin(FrameworkKind kind) {
  const std::string plugin =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforminputcontexts/" +
      (kind == FrameworkKind::Fcitx5 ? "libfcitx5platforminputcontextplugin.so"
                                     : "libibusplatforminputcontextplugin.so");
  if (fs::exists(plugin)) return "";
  return kind == FrameworkKind::Fcitx5
             ? "fcitx5's Qt 6 input-context plugin is missing (fcitx5-frontend-qt6)"
             : "IBus's Qt 6 input-context plugin is missing (libqt6gui6)";
}

// A point of the pad's client area in twips, on the screen.
struct Pad {
  Geometry at;
  int X(double twips) const { return at.x + static_cast<int>(twips / 15); }
  int Y(double twips) const { return at.y + static_cast<int>(twips / 15); }
};

class PinyinPadE2e : public ::testing::TestWithParam<FrameworkKind> {
 protected:
  void SetUp() override { SetUpFramework(true, true); }
  // The framework, started (with an engine current, or as a fresh IBus
  // with none), and the pad's settings: its input method named as the
  // framework's pinyin engine, or not named.
  void SetUpFramework(bool withEngine, bool named) {
    ASSERT_TRUE(x.ok()) << "no X display";
    framework_ = std::make_unique<InputMethodFramework>(GetParam(), false);
    if (!framework_->problem().empty()) GTEST_SKIP() << framework_->problem();
    const std::string why = WhyNoQtPlugin(GetParam());
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(framework_->Start(withEngine)) << framework_->problem();
    // The framework set the configuration directory.
    const fs::path config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(config / "korvane");
    log_ = (config / "pelmora.log").string();
    std::ofstream ini(config / "korvane" / "Pelmora.ini");
    if (named) ini << "[PinyinPad]\nInputMethod=" << framework_->PinyinEngine() << "\n";
  }
  // Starts the pinyin pad (its stderr to log_), types "ni" and "hao" and
  // picks 你好 with "1".
  void TypeNihaoAndPick();
  // Starts Pelmora with the pad named open (its stderr to log_).
  void StartPelmora(const std::string& pad);
  // Starts Pelmora with the pad named open and gives its window, titled
  // `title`, the focus: the window, 0 when it did not show or take the
  // focus.
  XWindow StartWithPadFocused(const std::string& pad, const std::string& title);
  // Gives the pinyin pad `w` the focus (unless it has it), waits until its
  // edit pad has made the pinyin engine current, types "ni" and "hao" and
  // picks 你好 with "1".
  void StrokeNihaoAndPick(XWindow w, DBusInputMethodSwitch& inputMethods, bool focus = true);
  // Pelmora's stderr so far.
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void TearDown() override {
    pelmora_.reset();
    if (HasFailure() && !log_.empty()) std::cerr << "pelmora's stderr:\n" << Log();
    framework_.reset();
  }

  // A stroke: a press at `from` with the button, moves to each point (held
  // there for its count of samples), a release. The window slides against
  // the pointer at half its speed, so the pointer covers half the distance
  // in the pad's coordinates. The pad counts samples: each event is handled
  // by the pad before the next is sent, so that none is merged with another.
  void Stroke(const Pad& pad, int button, std::pair<double, double> from,
              const std::vector<std::tuple<double, double, int>>& through = {}) {
    int x0 = pad.X(from.first), y0 = pad.Y(from.second);
    x.MovePointer(x0, y0);
    x.CaughtUp(window_);
    XTestButton(button, true);
    for (const auto& [tx, ty, samples] : through) {
      for (int i = 0; i < samples; ++i) {
        // A pixel to and fro keeps each sample a move of its own.
        int wobble = i % 2;
        x.MovePointer(x0 + static_cast<int>((tx - from.first) / 30) + wobble,
                      y0 + static_cast<int>((ty - from.second) / 30));
        x.CaughtUp(window_);
      }
    }
    XTestButton(button, false);
  }
  void XTestButton(int button, bool down);

  X11Session x;
  // The arguments of the test's application (its clipboard, its look at
  // the framework).
  int argc_ = 1;
  char name_[16] = "pinyin_pad_e2e";
  char* argv_[2] = {name_, nullptr};
  XWindow window_ = 0;  // the pad's
  std::unique_ptr<InputMethodFramework> framework_;
  std::unique_ptr<Process> pelmora_;
  std::string log_;
};

// No input method named: the default, fcitx5's "pinyin", is no engine of
// IBus's, and a fresh IBus has no engine current.
class PinyinPadFallbackE2e : public PinyinPadE2e {
 protected:
  void SetUp() override { SetUpFramework(false, false); }
};

// The framework starts after Pelmora, in a home where it never ran (IBus's
// configuration folder is not there yet), with no pad setting: fcitx5's
// pinyin, else IBus's libpinyin in its place.
class PinyinPadLateFrameworkE2e : public PinyinPadE2e {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    framework_ = std::make_unique<InputMethodFramework>(GetParam(), false, true);
    if (!framework_->problem().empty()) GTEST_SKIP() << framework_->problem();
    const std::string why = WhyNoQtPlugin(GetParam());
    if (!why.empty()) GTEST_SKIP() << why;
    char log[] = "/tmp/korvane-pelmora-log-XXXXXX";
    const int fd = mkstemp(log);
    ASSERT_GE(fd, 0);
    close(fd);
    log_ = log;
  }
  void TearDown() override {
    PinyinPadE2e::TearDown();
    if (!log_.empty()) fs::remove(log_);
  }
};

// The framework started before Pelmora, with the pad's input method named,
// and restarted in place (fcitx5) or killed and started again (IBus) while
// the pad is open.
class PinyinPadRestartE2e : public PinyinPadE2e {};
class PinyinPadKilledE2e : public PinyinPadE2e {};

}  // namespace
}  // namespace korvane::e2e

// Xlib's macros after every other header.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace korvane::e2e {
namespace {

void PinyinPadE2e::XTestButton(int button, bool down) {
  XTestFakeButtonEvent(x.display(), static_cast<unsigned>(button), down ? True : False,
                       CurrentTime);
  x.CaughtUp(window_);
}

void PinyinPadE2e::StartPelmora(const std::string& pad) {
  // The framework's settings for the programs it serves came with it.
  const std::string program = BinaryDir() + "/quenda3/pelmora";
  pelmora_ = std::make_unique<Process>(
      "/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" 2>\"$1\"", program, log_},
      std::vector<std::string>{"KORVANE_PELMORA_PAD=" + pad});
}

XWindow PinyinPadE2e::StartWithPadFocused(const std::string& pad, const std::string& title) {
  StartPelmora(pad);
  const XWindow w = x.WaitForWindow(title, 60s);
  if (w == 0) return 0;
  x.Activate(w);
  if (!WaitUntil([&] { return x.ActiveWindow() == w; })) return 0;
  x.CaughtUp(w);
  return w;
}

void PinyinPadE2e::TypeNihaoAndPick() {
  QGuiApplication application(argc_, argv_);
  DBusInputMethodSwitch inputMethods;
  StartPelmora("pinyin");
  XWindow w = x.WaitForWindow(kPadTitle, 60s);
  ASSERT_NE(w, 0u) << "the pinyin pad did not appear";
  StrokeNihaoAndPick(w, inputMethods);
}

void PinyinPadE2e::StrokeNihaoAndPick(XWindow w, DBusInputMethodSwitch& inputMethods, bool focus) {
  window_ = w;
  if (focus) x.Activate(w);
  // The edit pad has the focus and has made the pinyin engine current.
  ASSERT_TRUE(WaitUntil([&] { return inputMethods.Current() == framework_->PinyinEngine(); }))
      << "current input method: " << inputMethods.Current();
  x.CaughtUp(w);
  Pad pad{x.GeometryOf(w)};

  // n, up to the i cell: "ni". fcitx5 composes, so the edit pad does not
  // change and the caption shows the syllables typed.
  Stroke(pad, 1, {1700, 1500}, {{2200, 650, 6}});
  EXPECT_TRUE(WaitUntil([&] { return x.Title(w) == "ni"; })) << x.Title(w);
  // h, up to a, then to o: "hao".
  x.CaughtUp(w);  // back at its place after the release
  pad.at = x.GeometryOf(w);
  Stroke(pad, 1, {3400, 1000}, {{3500, 650, 10}, {3000, 200, 6}});
  EXPECT_TRUE(WaitUntil([&] { return x.Title(w) == "nihao"; })) << x.Title(w);
  // A right press on the vowel block types "1": the first candidate.
  x.CaughtUp(w);
  pad.at = x.GeometryOf(w);
  Stroke(pad, 3, {100, 100});

  std::string clip;
  EXPECT_TRUE(WaitUntil([&] {
    clip = QGuiApplication::clipboard()->text().toStdString();
    return clip == "你好";
  })) << "clipboard: "
      << clip;
  // The commit changed the edit pad, which ends the syllable bookkeeping
  // and empties the window's title.
  EXPECT_TRUE(WaitUntil([&] { return x.Title(w).empty(); })) << x.Title(w);
}

TEST_P(PinyinPadE2e, StrokesTypeNihaoAndAPickPutsNiHaoOnTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(TypeNihaoAndPick());
  EXPECT_EQ(Log().find("instead"), std::string::npos) << Log();
}

TEST_P(PinyinPadFallbackE2e, ThePadTakesThePinyinEngineOfTheFramework) {
  ASSERT_NO_FATAL_FAILURE(TypeNihaoAndPick());
  EXPECT_NE(Log().find("pelmora: the pinyin pad's input method pinyin cannot be made current "
                       "(not among those the input-method framework can switch to); it uses "
                       "libpinyin instead\n"),
            std::string::npos)
      << Log();
}

// The pad is open and has the focus before the framework starts, and keeps
// it.
TEST_P(PinyinPadLateFrameworkE2e, APadOpenBeforeTheFrameworkStartsComposesThroughIt) {
  QGuiApplication application(argc_, argv_);
  const XWindow w = StartWithPadFocused("pinyin", kPadTitle);
  ASSERT_NE(w, 0u) << "no pinyin pad with the focus\n" << Log();
  // The framework comes 3 s later, as a session's autostart may start it:
  // after the pad's own checks of its switch (the last 1.5 s after the
  // focus came). This is the time between two starts, not a wait for a
  // condition.
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(framework_->Start(false)) << framework_->problem();
  // The test's own look at the framework, once it runs.
  DBusInputMethodSwitch inputMethods;
  ASSERT_NO_FATAL_FAILURE(StrokeNihaoAndPick(w, inputMethods, false)) << Log();
}

// The shape-code pad is open when IBus starts; once Pelmora has noticed
// IBus, the shape-code pad's pinyin key opens the pinyin pad.
TEST_P(PinyinPadLateFrameworkE2e, APinyinPadOpenedAfterTheFrameworkCameComposesThroughIt) {
  QGuiApplication application(argc_, argv_);
  const XWindow shapeCode = StartWithPadFocused("shapecode", "形码笔画输入板 — 字根笔画设计");
  ASSERT_NE(shapeCode, 0u) << "no shape-code pad with the focus";
  ASSERT_TRUE(framework_->Start(false)) << framework_->problem();
  const std::string came = std::string("the input-method framework is now ") +
                           (GetParam() == FrameworkKind::Ibus ? "IBus" : "fcitx5");
  ASSERT_TRUE(WaitUntil([&] { return Log().find(came) != std::string::npos; })) << Log();
  DBusInputMethodSwitch inputMethods;
  // The shape-code pad's pinyin key: Left 0, Top 840, 185 x 375 twips.
  const Geometry g = x.GeometryOf(shapeCode);
  const std::vector<XWindow> before = x.ClientWindows();
  x.Click(g.x + 6, g.y + 68, shapeCode);
  // A new window, with the pad's name or, once the handed-over text changed
  // its edit pad, no title (Pelmora's other windows have theirs).
  XWindow w = 0;
  WaitUntil([&] {
    for (XWindow window : x.ClientWindows()) {
      const std::string title = x.Title(window);
      if (std::find(before.begin(), before.end(), window) == before.end() &&
          (title.empty() || title == kPadTitle))
        w = window;
    }
    return w != 0;
  });
  ASSERT_NE(w, 0u) << "the pinyin key did not open the pinyin pad";
  ASSERT_NO_FATAL_FAILURE(StrokeNihaoAndPick(w, inputMethods)) << Log();
}

// fcitx5 restarted in place (`fcitx5 -r`, its Restart menu entry) while
// the pad is open and has the focus: the new fcitx5 took the name over and
// knows nothing of the pad's switch; the pad makes its input method current
// again, without a focus change.
TEST_P(PinyinPadRestartE2e, RestartedInPlaceItIsTheFrameworkToComposeThroughAgain) {
  QGuiApplication application(argc_, argv_);
  const XWindow w = StartWithPadFocused("pinyin", kPadTitle);
  ASSERT_NE(w, 0u) << "no pinyin pad with the focus\n" << Log();
  {
    DBusInputMethodSwitch before;
    ASSERT_TRUE(WaitUntil([&] { return before.Current() == framework_->PinyinEngine(); }))
        << "current input method: " << before.Current();
  }
  ASSERT_TRUE(framework_->RestartInPlace()) << framework_->problem();
  // The test's own look at the new fcitx5.
  DBusInputMethodSwitch inputMethods;
  ASSERT_NO_FATAL_FAILURE(StrokeNihaoAndPick(w, inputMethods, false)) << Log();
}

// The framework killed while the pad composes "ni" (IBus's address file
// stays), and started again: the composition is not committed, neither as
// IBus's first candidate (你) nor as the letters fcitx5's Qt module holds
// (when fcitx5 leaves the bus, and when the pad drops the composition), the
// pick and the strokes made while no framework runs are not typed as
// letters but dropped, with a line on stderr each, and the title says "No
// input method" until the framework is back, when it says so no more
// without a stroke; then "ni", "hao" and the pick give 你好, and the edit
// pad holds that alone.
TEST_P(PinyinPadKilledE2e, KilledMidCompositionItCommitsNothingAndTypesNoLetter) {
  QGuiApplication application(argc_, argv_);
  const XWindow w = StartWithPadFocused("pinyin", kPadTitle);
  ASSERT_NE(w, 0u) << "no pinyin pad with the focus\n" << Log();
  window_ = w;
  {
    DBusInputMethodSwitch before;
    ASSERT_TRUE(WaitUntil([&] { return before.Current() == framework_->PinyinEngine(); }))
        << "current input method: " << before.Current();
  }
  x.CaughtUp(w);
  Pad pad{x.GeometryOf(w)};
  Stroke(pad, 1, {1700, 1500}, {{2200, 650, 6}});
  ASSERT_TRUE(WaitUntil([&] { return x.Title(w) == "ni"; })) << x.Title(w);
  // The pad mirrors its edit pad to the clipboard: what it commits or types
  // would replace this.
  QGuiApplication::clipboard()->setText("before");

  framework_->Kill();
  EXPECT_TRUE(WaitUntil([&] { return x.Title(w) == "No input method"; }, 30s))
      << x.Title(w) << "\n" << Log();
  // The pick and "hao" while no IBus runs.
  x.CaughtUp(w);
  pad.at = x.GeometryOf(w);
  Stroke(pad, 3, {100, 100});
  x.CaughtUp(w);
  pad.at = x.GeometryOf(w);
  Stroke(pad, 1, {3400, 1000}, {{3500, 650, 10}, {3000, 200, 6}});
  auto drops = [&] { return Occurrences(Log(), "the keys are dropped: "); };
  EXPECT_TRUE(WaitUntil([&] { return drops() >= 2; }, 30s)) << Log();
  x.CaughtUp(w);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(x.Title(w), "No input method");

  // A daemon started again has no engine current until the first switch
  // (the pad's): none is set from here, which would cancel the pad's.
  ASSERT_TRUE(framework_->Start(false)) << framework_->problem();
  EXPECT_TRUE(WaitUntil([&] { return x.Title(w) != "No input method"; }, 30s))
      << x.Title(w) << "\n" << Log();
  DBusInputMethodSwitch inputMethods;
  ASSERT_NO_FATAL_FAILURE(StrokeNihaoAndPick(w, inputMethods, false)) << Log();
}

// fcitx5 restarted in place while the pad composes "ni": the letters its Qt
// module holds are committed neither as the old fcitx5 leaves the bus nor
// as the pad drops the composition for the new one. Once the new fcitx5 is
// the pad's, the edit pad (mirrored on the clipboard) holds nothing new;
// "ni", "hao" and the pick give 你好, and the edit pad holds that alone.
TEST_P(PinyinPadRestartE2e, RestartedMidCompositionItCommitsNothing) {
  QGuiApplication application(argc_, argv_);
  const XWindow w = StartWithPadFocused("pinyin", kPadTitle);
  ASSERT_NE(w, 0u) << "no pinyin pad with the focus\n" << Log();
  window_ = w;
  {
    DBusInputMethodSwitch before;
    ASSERT_TRUE(WaitUntil([&] { return before.Current() == framework_->PinyinEngine(); }))
        << "current input method: " << before.Current();
  }
  x.CaughtUp(w);
  Stroke(Pad{x.GeometryOf(w)}, 1, {1700, 1500}, {{2200, 650, 6}});
  ASSERT_TRUE(WaitUntil([&] { return x.Title(w) == "ni"; })) << x.Title(w);
  QGuiApplication::clipboard()->setText("before");

  ASSERT_TRUE(framework_->RestartInPlace()) << framework_->problem();
  ASSERT_TRUE(
      WaitUntil([&] { return Log().find("fcitx5 started again") != std::string::npos; }, 30s))
      << Log();
  DBusInputMethodSwitch inputMethods;
  ASSERT_TRUE(WaitUntil([&] { return inputMethods.Current() == framework_->PinyinEngine(); }))
      << "current input method: " << inputMethods.Current();
  x.CaughtUp(w);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  ASSERT_NO_FATAL_FAILURE(StrokeNihaoAndPick(w, inputMethods, false)) << Log();
}

INSTANTIATE_TEST_SUITE_P(Frameworks, PinyinPadLateFrameworkE2e,
                         ::testing::Values(FrameworkKind::Fcitx5, FrameworkKind::Ibus),
                         [](const auto& info) {
                           return std::string(FrameworkKindName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Frameworks, PinyinPadRestartE2e, ::testing::Values(FrameworkKind::Fcitx5),
                         [](const auto& info) {
                           return std::string(FrameworkKindName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Frameworks, PinyinPadKilledE2e,
                         ::testing::Values(FrameworkKind::Fcitx5, FrameworkKind::Ibus),
                         [](const auto& info) {
                           return std::string(FrameworkKindName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Frameworks, PinyinPadFallbackE2e, ::testing::Values(FrameworkKind::Ibus),
                         [](const auto& info) {
                           return std::string(FrameworkKindName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Frameworks, PinyinPadE2e,
                         ::testing::Values(FrameworkKind::Fcitx5, FrameworkKind::Ibus),
                         [](const auto& info) {
                           return std::string(FrameworkKindName(info.param));
                         });

}  // namespace
}  // namespace korvane::e2e
