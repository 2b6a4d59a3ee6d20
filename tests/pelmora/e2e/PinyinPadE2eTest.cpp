// The pinyin pad feeding a real input method: fcitx5 with its pinyin engine
// runs in the test's D-Bus session; strokes with real pointer events type
// "ni" and "hao" into the pad's edit pad, where fcitx5 composes them, and a
// right press on the vowel block types "1", which picks 你好: the edit pad
// commits it and the pad puts it on the clipboard.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kPadTitle[] = "Korvane 拼音板 · 笔划设计 Korvane";

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = list.find(':', start);
    std::string dir = list.substr(start, colon == std::string::npos ? colon : colon - start);
    std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

// Why fcitx5 with pinyin cannot run here, "" when it can.
std::string WhyNoFcitx5() {
  if (FindProgram("fcitx5").empty()) return "fcitx5 is not installed (scripts/install-deps.sh)";
  if (!fs::exists("/usr/share/fcitx5/addon/pinyin.conf"))
    return "fcitx5's pinyin engine is not installed (fcitx5-pinyin)";
  std::string plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                       "/platforminputcontexts/libfcitx5platforminputcontextplugin.so";
  if (!fs::exists(plugin))
    return "fcitx5's Qt 6 input-context plugin is missing (fcitx5-frontend-qt6)";
  return "";
}

// A point of the pad's client area in twips, on the screen.
struct Pad {
  Geometry at;
  int X(double twips) const { return at.x + static_cast<int>(twips / 15); }
  int Y(double twips) const { return at.y + static_cast<int>(twips / 15); }
};

class PinyinPadE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    char dir[] = "/tmp/korvane-pinyin-pad-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    config_ = dir;
    fs::create_directories(config_ / "fcitx5");
    // fcitx5's input methods: the keyboard and pinyin.
    std::ofstream(config_ / "fcitx5" / "profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n";
  }
  void TearDown() override {
    pelmora_.reset();
    fcitx_.reset();
    fs::remove_all(config_);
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
  XWindow window_ = 0;  // the pad's
  fs::path config_;
  std::unique_ptr<Process> fcitx_;
  std::unique_ptr<Process> pelmora_;
};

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

TEST_F(PinyinPadE2e, StrokesTypeNihaoAndAPickPutsNiHaoOnTheClipboard) {
  std::string why = WhyNoFcitx5();
  if (!why.empty()) GTEST_SKIP() << why;

  setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  fcitx_ = std::make_unique<Process>(FindProgram("fcitx5"),
                                     std::vector<std::string>{"--disable=wayland,waylandim"});
  ASSERT_GT(fcitx_->pid(), 0);
  int argc = 1;
  char name[] = "pinyin_pad_e2e";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  ASSERT_TRUE(WaitUntil([] {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered("org.fcitx.Fcitx5")
        .value();
  })) << "fcitx5 did not come up on the session bus";
  DBusInputMethodSwitch inputMethods;

  pelmora_ = std::make_unique<Process>(
      BinaryDir() + "/quenda3/pelmora", std::vector<std::string>{},
      std::vector<std::string>{"KORVANE_PELMORA_PAD=pinyin", "QT_IM_MODULE=fcitx",
                               "XMODIFIERS=@im=fcitx"});
  XWindow w = x.WaitForWindow(kPadTitle, 60s);
  ASSERT_NE(w, 0u) << "the pinyin pad did not appear";
  window_ = w;
  x.Activate(w);
  // The edit pad has the focus and has made pinyin current.
  ASSERT_TRUE(WaitUntil([&] { return inputMethods.Current() == "pinyin"; }))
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
  // The commit changed the edit pad, which ends the syllable bookkeeping.
  EXPECT_NE(x.Title(w), "nihao");
}

}  // namespace
}  // namespace korvane::e2e
