// Each of Pelmora's pads and other programs' windows under fcitx5, which
// keeps an input method for each input context: the focus goes from the pad
// to a GTK 3 entry or an xterm (the window manager activating it) and back
// (a click on the shape-code pad's edit pad, or the window manager), many
// times, leaving the pad at moments spread over the second between the
// pad's notes of the input method current, and in some rounds with Pelmora
// stopped while the other window takes the focus (its event loop held, as
// on a loaded machine). Each time the pad comes back with the input method
// picked in it, never the other window's.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLibraryInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A pad: how Pelmora opens it alone, its title, its settings, its own
// input method and another that the user picks in it, and whether a click
// at a point of its client area (in twips) gives its edit pad the focus.
struct PadKind {
  const char* name;
  const char* open;
  const char* title;
  const char* settings;
  const char* own;
  const char* picked;
  bool clickable;
  double clickX, clickY;
};
const PadKind kShapeCodePad{"ShapeCodePad",
                            "shapecode",
                            "形码笔画输入板 — 字根笔画设计",
                            "[InputMethods]\nE0200804=cangjie\n",
                            "cangjie",
                            "pinyin",
                            true,
                            2000,
                            1500};
const PadKind kPinyinPad{"PinyinPad",
                         "pinyin",
                         "Korvane 拼音板 · 笔划设计 Korvane",
                         "[PinyinPad]\nInputMethod=pinyin\n",
                         "pinyin",
                         "cangjie",
                         false,
                         0,
                         0};

// Why fcitx5 with the table and pinyin and the front ends cannot run here,
// "" when it can.
std::string WhyNoFcitx5() {
  if (access("/usr/bin/fcitx5", X_OK) != 0)
    return "fcitx5 is not installed (scripts/install-deps.sh)";
  if (!fs::exists("/usr/share/fcitx5/inputmethod/cangjie.conf"))
    return "fcitx5's table input methods are not installed (fcitx5-table)";
  if (!fs::exists("/usr/share/fcitx5/addon/pinyin.conf"))
    return "fcitx5's pinyin engine is not installed (fcitx5-chinese-addons)";
  if (!fs::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                  "/platforminputcontexts/libfcitx5platforminputcontextplugin.so"))
    return "fcitx5's Qt 6 input-context plugin is missing (fcitx5-frontend-qt6)";
  if (access("/usr/bin/xterm", X_OK) != 0) return "xterm is not installed";
  return "";
}

QDBusMessage Controller(const char* method) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.fcitx.Fcitx5", "/controller",
                                                     "org.fcitx.Fcitx.Controller1", method);
  call.setAutoStartService(false);
  return call;
}

// What fcitx5 answers (its first argument as text), "(no answer: ...)" else.
std::string Ask(const QDBusMessage& call) {
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 60000);
  if (reply.type() != QDBusMessage::ReplyMessage)
    return "(no answer: " + reply.errorMessage().toStdString() + ")";
  return reply.arguments().isEmpty() ? "" : reply.arguments().first().toString().toStdString();
}

// The input method of the input context that has fcitx5's focus.
std::string Current() { return Ask(Controller("CurrentInputMethod")); }

// The program whose input context has fcitx5's focus, "" when none has it.
std::string FocusedProgram() {
  std::istringstream lines(Ask(Controller("DebugInfo")));
  for (std::string line; std::getline(lines, line);) {
    const size_t program = line.find(" program:");
    const size_t frontend = line.find(" frontend:");
    if (program != std::string::npos && frontend != std::string::npos && line.size() > 8 &&
        line.compare(line.size() - 8, 8, " focus:1") == 0)
      return line.substr(program + 9, frontend - program - 9);
  }
  return "";
}

class PadFocusVisitsE2e : public ::testing::TestWithParam<PadKind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    const std::string why = WhyNoFcitx5();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_FALSE(config_.path().empty());
    const fs::path config = config_.path();
    fs::create_directories(config / "fcitx5");
    fs::create_directories(config / "korvane");
    // The keyboard first: each new input context starts with it.
    std::ofstream(config / "fcitx5" / "profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName="
        << "pinyin\nLayout=\n\n[Groups/0/Items/"
           "2]\nName=cangjie\nLayout=\n\n[GroupOrder]\n0=Default\n";
    std::ofstream(config / "korvane" / "Pelmora.ini") << GetParam().settings;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    fcitx_ = std::make_unique<Process>("/usr/bin/fcitx5",
                                       std::vector<std::string>{"--disable=wayland,waylandim"});
    static int argc = 1;
    static char name[] = "pad_focus_e2e";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    // Asked before fcitx5 owns its name, the bus would start another fcitx5.
    ASSERT_TRUE(WaitUntil([] {
      return QDBusConnection::sessionBus()
          .interface()
          ->isServiceRegistered("org.fcitx.Fcitx5")
          .value();
    })) << "fcitx5 did not come up on the session bus";
    ASSERT_TRUE(WaitUntil([] { return Ask(Controller("State")).rfind("(no answer", 0) != 0; }))
        << "fcitx5 does not answer";
    setenv("QT_IM_MODULE", "fcitx", 1);
    setenv("GTK_IM_MODULE", "fcitx", 1);
    setenv("XMODIFIERS", "@im=fcitx", 1);
  }
  void TearDown() override {
    if (pelmora_) kill(pelmora_->pid(), SIGCONT);
    pelmora_.reset();
    fcitx_.reset();
    unsetenv("QT_IM_MODULE");
    unsetenv("GTK_IM_MODULE");
    unsetenv("XMODIFIERS");
  }

  std::string Log() const { return config_.path() + "/pelmora.log"; }
  // Starts the pad (its stderr to the log) and gives it the focus.
  void StartPad() {
    pelmora_ = std::make_unique<Process>(
        "/bin/sh",
        std::vector<std::string>{"-c", "exec \"$0\" 2>\"$1\"", ProgramPath("pelmora"), Log()},
        std::vector<std::string>{std::string("KORVANE_PELMORA_PAD=") + GetParam().open});
    window_ = x.WaitForWindow(GetParam().title, 60s);
    ASSERT_NE(window_, 0u) << "the pad did not appear; stderr: " << ReadFile(Log());
    x.Activate(window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }));
  }
  // What fcitx5 says of its input contexts, and the pad's stderr.
  std::string State() {
    return "\nfcitx5: " + Ask(Controller("DebugInfo")) + "\nthe pad's stderr:\n" + ReadFile(Log());
  }
  // Once the pad has made its own input method current and checked it, the
  // user picks another in the pad (as fcitx5's menu does, for the input
  // context with the focus), and the pad has had a note or two since (they
  // start a while after the focus came).
  void Pick() {
    ASSERT_TRUE(x.CaughtUp(window_));
    std::this_thread::sleep_for(kLastCheck + 300ms);
    QDBusMessage call = Controller("SetCurrentIM");
    call << QString(GetParam().picked);
    QDBusConnection::sessionBus().call(call, QDBus::Block, 60000);
    ASSERT_EQ(Current(), GetParam().picked) << State();
    ASSERT_TRUE(x.CaughtUp(window_));
    std::this_thread::sleep_for(kFirstNote + kNoteEvery + 200ms);
    ASSERT_TRUE(x.CaughtUp(window_));
    ASSERT_EQ(Current(), GetParam().picked) << State();
  }

  // The pad's steps after the focus came: its switch, its two checks
  // (at 1.5 s the last), then a note every second from 2.5 s on.
  static constexpr std::chrono::milliseconds kLastCheck{1500};
  static constexpr std::chrono::milliseconds kFirstNote{2500};
  static constexpr std::chrono::milliseconds kNoteEvery{1000};

  X11Session x;
  ScratchDir config_{"korvane-pad-focus"};
  std::unique_ptr<Process> fcitx_;
  std::unique_ptr<Process> pelmora_;
  XWindow window_ = 0;
};

TEST_P(PadFocusVisitsE2e, ThePadBringsBackItsInputMethodAfterEveryVisitToAnotherProgram) {
  const PadKind& pad = GetParam();
  Receiver gtk(x, "korvane-gtk-entry", ReceiverKind::Gtk);
  Receiver xterm(x, "korvane-xterm", ReceiverKind::Xterm);
  ASSERT_NE(gtk.window(), 0u);
  ASSERT_NE(xterm.window(), 0u);
  ASSERT_NO_FATAL_FAILURE(StartPad());
  ASSERT_TRUE(WaitUntil([&] { return Current() == pad.own; }))
      << "current: " << Current() << State();
  ASSERT_NO_FATAL_FAILURE(Pick());

  constexpr int kRounds = 24;
  int heldRounds = 0;
  std::vector<std::string> wrong;
  auto back = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    Receiver& other = round % 2 == 0 ? gtk : xterm;
    const char* otherName = round % 2 == 0 ? "the GTK entry" : "xterm";
    const std::string otherProgram = round % 2 == 0 ? "gtk_receiver.py" : "xterm";
    // Every third round Pelmora is stopped before the other window gets the
    // focus, and goes on 1.3 s later.
    const bool held = round % 3 == 2;
    // The pad has had the focus for its first note and a part of the second
    // that steps by 0.37 s a round: the moments the focus leaves are spread
    // over the note interval.
    const auto phase = std::chrono::milliseconds(370 * round % kNoteEvery.count());
    std::this_thread::sleep_until(back + kFirstNote + 100ms + phase);
    std::chrono::steady_clock::time_point stopped;
    if (held) {
      ASSERT_EQ(kill(pelmora_->pid(), SIGSTOP), 0);
      stopped = std::chrono::steady_clock::now();
    }
    x.Activate(other.window());
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == other.window(); }))
        << "round " << round << ": " << otherName << " did not get the focus";
    // fcitx5's focus is in its input context.
    ASSERT_TRUE(WaitUntil([&] { return FocusedProgram() == otherProgram; }))
        << "round " << round << ": fcitx5's focus is not in " << otherName << "'s input context"
        << State();
    if (held) {
      std::this_thread::sleep_until(stopped + 1300ms);
      ASSERT_EQ(kill(pelmora_->pid(), SIGCONT), 0);
      ++heldRounds;
    }
    // Pelmora has read the focus change, and the other window keeps the
    // focus well past the moment Qt tells the edit pad it lost it.
    ASSERT_TRUE(x.CaughtUp(window_));
    std::this_thread::sleep_for(600ms);
    // Back: a click on the edit pad, or the window manager.
    if (pad.clickable && round % 4 < 2) {
      const Geometry at = x.GeometryOf(window_);
      x.Click(at.x + static_cast<int>(pad.clickX / 15), at.y + static_cast<int>(pad.clickY / 15),
              window_);
    } else {
      x.Activate(window_);
    }
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window_; }))
        << "round " << round << ": the pad did not get the focus back";
    back = std::chrono::steady_clock::now();
    // The pad has made its input method current and checked it.
    ASSERT_TRUE(x.CaughtUp(window_));
    std::this_thread::sleep_until(back + kLastCheck + 300ms);
    ASSERT_TRUE(x.CaughtUp(window_));
    if (WaitUntil([&] { return Current() == pad.picked; }, 10s)) continue;
    wrong.push_back("round " + std::to_string(round) + (held ? " (held)" : "") + " after " +
                    otherName + ": " + Current());
    // Picked again, so that the next round starts as this one did.
    ASSERT_NO_FATAL_FAILURE(Pick());
    back = std::chrono::steady_clock::now() - kFirstNote;
  }
  std::string rounds;
  for (const std::string& round : wrong) rounds += "\n  " + round;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << kRounds << " rounds (" << heldRounds
                             << " held) came back with another input method than " << pad.picked
                             << ":" << rounds << State();
  EXPECT_EQ(ReadFile(Log()).find("does not say which input context"), std::string::npos) << State();
}

INSTANTIATE_TEST_SUITE_P(Pads, PadFocusVisitsE2e, ::testing::Values(kShapeCodePad, kPinyinPad),
                         [](const ::testing::TestParamInfo<PadKind>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvane::e2e
