// The keypad, the stock keypad, the radical page and the standard keyboard
// of the real quenda3 on a real X display: pointer strokes made with XTest,
// and what arrives in the receiving program.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/WindowHost.h"
#include "quenda3/pages/StandardKeyboardLayout.h"
#include "quenda3/pages/StandardKeyboardPage.h"
#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/support/e2e/InputMethodFramework.h"
#include "tests/support/e2e/LayoutTyping.h"
#include "tests/support/e2e/TypingText.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

class PadPagesE2e : public ::testing::Test {
 protected:
  void SetUp() override { Start(ReceiverKind::Qt); }

  // With dir, quenda3 runs in that directory (where it reads its stock
  // list) with its stderr in dir/stderr.
  void Start(ReceiverKind kind, const char* page = "1", const std::string& dir = "") {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    receiver = std::make_unique<Receiver>(x, "korvane-receiver", kind);
    // quenda3 opens on the keypad; the stock keypad and the radical page
    // are reached from it.
    const std::string program = BinaryDir() + "/quenda3/quenda3";
    const std::vector<std::string> env{std::string("KORVANE_START_PAGE=") + page};
    quenda3 = dir.empty() ? std::make_unique<Process>(program, std::vector<std::string>{}, env)
                          : std::make_unique<Process>(
                                "/bin/sh",
                                std::vector<std::string>{"-c", "cd \"$1\" && exec \"$0\" 2>stderr",
                                                         std::filesystem::absolute(program), dir},
                                env);
    ASSERT_GT(quenda3->pid(), 0);
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    receiver->Focus();
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver->window(); }));
  }

  // The client point in the middle of cell (c, r) of a grid of columns x rows
  // over the window's width and client height.
  Point CellCentre(int columns, int rows, int c, int r) {
    Geometry g = Settled(x, window);
    int w = g.width / columns;
    int h = FrameDecor::ClientRect(g.width, g.height).Height() / rows;
    return {c * w + w / 2, r * h + h / 2};
  }

  // Puts the pointer over a client point of quenda3, placing it again until
  // the window, which moves against the pointer, stays where it is.
  void PointAtClient(Point p) {
    if (!e2e::PointAtClient(x, window, p))
      ADD_FAILURE() << "the window does not settle under the pointer";
  }

  void Stroke(Point from, Point to) {
    PointAtClient(from);
    Press(x, window);
    PointAtClient(to);
    Release(x, window);
  }
  void Tap(Point at) { Stroke(at, at); }

  // The middle of the standard keyboard's first key `vk` (unshifted layer),
  // or its last (the right Ctrl, the right Alt).
  Point KeyPoint(uint16_t vk, bool last = false) {
    namespace sk = standard_keyboard;
    Geometry g = Settled(x, window);
    const Rect client = FrameDecor::ClientRect(g.width, g.height);
    int w = client.Width() / 17;
    if (w >= 30) w -= 1;
    const int h = client.Height() / 5;
    for (int row = 0; row < sk::kRows; ++row) {
      int first = -1, end = -1;
      for (int px = 0; px < client.Width(); ++px) {
        const int index = sk::KeyIndex(sk::ColumnAt(row, px, w), row);
        if (index >= 0 && StandardKeyboardPage::VkLayoutTable[0][index] == vk) {
          if (first < 0 || (last && px != end + 1)) first = px;
          end = px;
        } else if (first >= 0 && !last) {
          break;
        }
      }
      if (first >= 0) return {(first + end) / 2, row * h + h / 2};
    }
    ADD_FAILURE() << "no key " << vk << " on the standard keyboard";
    return {0, 0};
  }
  void TapKeys(const std::vector<uint16_t>& keys) {
    for (uint16_t vk : keys) Tap(KeyPoint(vk));
  }

  void TypeAnAmount() {
    auto cell = [&](int c, int r) { return CellCentre(5, 4, c, r); };
    Tap(cell(0, 0));                 // Num: the digit face
    Tap(cell(1, 0));                 // 7
    Tap(cell(3, 2));                 // 3
    Stroke(cell(2, 1), cell(4, 1));  // 5 dragged to 万
    EXPECT_TRUE(receiver->WaitForText("7350000")) << "received: " << receiver->Text();
  }

  // Opens the stock keypad and returns the client point of byte 10 of the
  // bar's first line (in the name of its first entry).
  Point StockNamePoint() {
    Tap(CellCentre(5, 4, 4, 1));  // 股 on the navigation face
    // One byte per half fine unit.
    Geometry g = Settled(x, window);
    int fineUnit = (FrameDecor::ClientRect(g.width, g.height).Width() / 8) >> 3;
    Point name = CellCentre(8, 3, 0, 2);
    name.x = 5 * fineUnit + fineUnit / 2;  // byte 10
    return name;
  }

  void PickTheFirstStockName() {
    // The bar's first line begins "600362 江西铜业"; the name spans bytes 7-14.
    Tap(StockNamePoint());
    EXPECT_TRUE(receiver->WaitForText("江西铜业")) << "received: " << receiver->Text();
  }

  X11Session x;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
};

TEST_F(PadPagesE2e, KeypadDigitsAndAnAmountUnitArrive) { TypeAnAmount(); }

TEST_F(PadPagesE2e, AStockBarPickTypesTheChineseName) { PickTheFirstStockName(); }

TEST_F(PadPagesE2e, ARadicalStrokeTypesItsKeyLetters) {
  Stroke(CellCentre(5, 4, 0, 2), CellCentre(5, 4, 1, 3));  // SP to 形
  auto cell = [&](int c, int r) { return CellCentre(10, 3, c, r); };
  Stroke(cell(2, 0), cell(3, 0));  // 勹肀 to 艹刂
  Tap(cell(4, 1));                 // 口日
  EXPECT_TRUE(receiver->WaitForText("eho")) << "received: " << receiver->Text();
}

// Taps on a stock name of 30 characters, 0.1 s apart, while the window
// manager is replaced or killed: the text of every tap quenda3 took is
// typed into the receiver or reported (on stderr, and on the clipboard), not
// typed into quenda3's own window while the focus follows the pointer.
class StockTapsE2e : public PadPagesE2e {
 protected:
  static constexpr size_t kNameLength = 30;
  void SetUp() override {
    ASSERT_GT(WindowManagerProcess(), 0) << "no openbox runs on this display";
    char dir[] = "/tmp/korvane-taps-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    name_ = ChineseText(kNameLength, kNameLength, 70);
    std::ofstream(dir_ + "/股票.txt") << "600001 " << name_ << "\n";
    Start(Kind(), "1", dir_);
    if (HasFatalFailure()) return;
    namePoint_ = StockNamePoint();
    PointAtClient(namePoint_);
  }
  virtual ReceiverKind Kind() const { return ReceiverKind::Qt; }
  void TearDown() override {
    quenda3.reset();
    if (WindowManagerProcess() == 0) {
      EXPECT_TRUE(StartWindowManager(x)) << "openbox did not start again";
    }
    std::filesystem::remove_all(dir_);
  }
  // openbox takes a press on a client window first (to raise it) and passes
  // it on once it has handled it: one killed or replaced before then takes
  // the press with it, and the tap never reaches quenda3. The press was
  // passed on once the manager that ran at the press has answered a request
  // sent after it (or when none ran).
  bool PressPassedOn(pid_t managerProcess, XWindow manager) {
    if (managerProcess == 0) return true;
    return x.PingWindowManager(10s) && x.ManagerCheckWindow() == manager;
  }
  // A tap where the pointer rests, handled by quenda3 before the next; true
  // when quenda3's window lay under the pointer, mapped in the same parent,
  // before the press and after the release (a window manager that takes
  // the window over unmaps it meanwhile, and the press may reach another),
  // and the window manager passed the press on.
  bool TapHere(std::chrono::milliseconds pause = 100ms) {
    XWindow before = 0, after = 0;
    const bool wasPlaced = PointerOver(x, window, &before);
    const pid_t managerProcess = WindowManagerProcess();
    const XWindow manager = managerProcess != 0 ? x.ManagerCheckWindow() : 0;
    x.Button(true);
    const bool passedOn = PressPassedOn(managerProcess, manager);
    // The press is handled before the release comes.
    x.PingProgram(window);
    x.Button(false);
    x.PingProgram(window);
    ++taps_;
    const bool taken = wasPlaced && passedOn && PointerOver(x, window, &after) && before == after;
    taken_ += taken ? 1 : 0;
    std::this_thread::sleep_for(pause);
    return taken;
  }
  // The characters quenda3 said it did not type.
  std::string Reported() {
    std::istringstream in(ReadFile(dir_ + "/stderr"));
    std::string line, text;
    while (std::getline(in, line)) {
      const size_t open = line.find(": \"");
      if (line.rfind("korvane: ", 0) == 0 && open != std::string::npos && line.back() == '"')
        text += line.substr(open + 3, line.size() - open - 4);
    }
    return text;
  }
  // Every taken tap's characters arrive or are reported; those of taps that
  // may not have reached quenda3 may come too. A tap's text is typed a
  // batch at a time after the tap is handled: the count is whole taps once
  // the typing is over, and is waited for so (a tap's text found in part
  // for the whole minute is one typed or reported in part).
  void ExpectEveryTakenTapTypedOrReported() {
    const auto count = [&] { return CharCount(receiver->Text()) + CharCount(Reported()); };
    EXPECT_TRUE(WaitUntil(
        [&] {
          const size_t n = count();
          return n >= taken_ * kNameLength && n % kNameLength == 0;
        },
        60s))
        << taken_ << " taps of " << taps_ << " were taken; " << CharCount(receiver->Text())
        << " characters arrived, " << CharCount(Reported()) << " were reported, of "
        << taken_ * kNameLength << " (a tap's text is " << kNameLength
        << " characters); received: " << receiver->Text()
        << "\nstderr: " << ReadFile(dir_ + "/stderr");
    EXPECT_LE(count(), taps_ * kNameLength);
    std::printf("%zu taps, %zu of them taken: %zu characters typed, %zu reported\n", taps_, taken_,
                CharCount(receiver->Text()), CharCount(Reported()));
    EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
  }

  std::string dir_, name_;
  Point namePoint_;
  size_t taps_ = 0, taken_ = 0;
};

TEST_F(StockTapsE2e, EveryTapIsTyped) {
  for (int i = 0; i < 8; ++i) TapHere();
  ExpectEveryTakenTapTypedOrReported();
  EXPECT_EQ(Reported(), "");
}

TEST_F(StockTapsE2e, TheWindowManagerReplacedWhileTapsAreTyped) {
  for (int i = 0; i < 3; ++i) TapHere();
  bool replaced = false;
  std::atomic<bool> done{false};
  // The new manager is awaited on connections of its own: Xlib's are not
  // to be shared between threads, and the taps' pings take every event of
  // theirs that is not their answer, the manager's answers too.
  std::thread replace([&] {
    X11Session own;
    replaced = StartWindowManager(own, {"--replace"});
    done = true;
  });
  while (!done) TapHere();
  replace.join();
  ASSERT_TRUE(replaced) << "openbox --replace did not come up";
  for (int i = 0; i < 3; ++i) TapHere();
  ExpectEveryTakenTapTypedOrReported();
}

TEST_F(StockTapsE2e, TheWindowManagerKilledWhileTapsAreTyped) {
  for (int i = 0; i < 3; ++i) TapHere();
  const pid_t manager = WindowManagerProcess();
  ASSERT_EQ(kill(manager, SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return WindowManagerProcess() == 0; }));
  // quenda3's window was given back to the root where it stood; the pointer
  // is put on the name again, with no window manager to wait for.
  for (int i = 0; i < 10; ++i) {
    const Geometry g = x.GeometryOf(window);
    const Point o = FrameDecor::ClientOrigin();
    x.MovePointer(g.x + o.x + namePoint_.x, g.y + o.y + namePoint_.y);
    x.PingProgram(window);
    x.PingProgram(window);
    if (x.GeometryOf(window) == g) break;
  }
  for (int i = 0; i < 4; ++i) TapHere();
  ExpectEveryTakenTapTypedOrReported();
}

// The receiver stops reading (SIGSTOP) and is killed seconds later, while
// quenda3 goes on typing taps into it: every key it was sent and did not
// read goes with it. What the receiver read and what quenda3 reports are
// every tap's text, in order, on stderr and on the clipboard, and the
// caption counts it; of what it read, at most what the key output's
// bound allows is reported too. The stall's line says what was sent and not
// answered for.
class StoppedTapsE2e : public StockTapsE2e {
 protected:
  // What docs/key-output.md allows to be reported of what a window read:
  // the characters it had not answered for, and with an input-method
  // module the text it answered for in the hold before it stopped.
  static constexpr size_t kUnanswered = 64;
  static constexpr auto kModuleHold = 1s;
  std::string Taps(size_t n) const {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += name_;
    return text;
  }
  // After the stall's line, kills the receiver and checks that the text of
  // `taps` taps was read or reported, with at most `bound` characters both.
  void KillAndExpectReadOrReported(size_t taps, size_t bound) {
    EXPECT_TRUE(WaitUntil(
        [&] {
          return ReadFile(dir_ + "/stderr").find("has not answered for") != std::string::npos;
        },
        60s))
        << "stderr: " << ReadFile(dir_ + "/stderr");
    const std::string stall = ReadFile(dir_ + "/stderr");
    EXPECT_NE(stall.find("characters sent to it may not have been read yet"), std::string::npos)
        << stall;
    ASSERT_EQ(kill(receiver->pid(), SIGKILL), 0);
    const std::string read = receiver->Text();
    // The characters both read and reported: the end of what was read that
    // begins what was reported.
    const auto twice = [&](const std::string& reported) -> std::optional<size_t> {
      for (size_t n = 0; n <= std::min(read.size(), reported.size()); ++n) {
        if (read.compare(read.size() - n, n, reported, 0, n) == 0 &&
            read + reported.substr(n) == Taps(taps))
          return CharCount(reported.substr(0, n));
      }
      return std::nullopt;
    };
    EXPECT_TRUE(WaitUntil([&] { return twice(Reported()).has_value(); }, 60s))
        << CharCount(read) << " characters were read, " << CharCount(Reported()) << " reported, of "
        << taps * kNameLength << "\nread: " << read << "\nreported: " << Reported()
        << "\nstderr: " << ReadFile(dir_ + "/stderr");
    const std::string reported = Reported();
    EXPECT_LE(twice(reported).value_or(0), bound)
        << "characters the receiver read that were reported too";
    std::printf("%zu characters read, %zu reported after the kill (%zu of them read), of %zu\n",
                CharCount(read), CharCount(reported), twice(reported).value_or(0),
                taps * kNameLength);
    EXPECT_EQ(x.ClipboardText(), reported);
    const std::string caption = "未输入的 " + std::to_string(CharCount(reported)) + " 个字";
    EXPECT_TRUE(WaitUntil([&] { return x.Title(window).find(caption) == 0; }))
        << "caption: " << x.Title(window);
    EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
  }
};

// Stopped between two taps, once it has read the first five: quenda3 goes on
// typing the taps into it without a key-map change (the name's characters
// stay mapped).
class StoppedReceiverTapsE2e : public StoppedTapsE2e,
                               public ::testing::WithParamInterface<ReceiverKind> {
 protected:
  ReceiverKind Kind() const override { return GetParam(); }
};

TEST_P(StoppedReceiverTapsE2e, TheReceiverStoppedAndKilledWhileTapsAreTyped) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(TapHere()) << "tap " << i << " missed quenda3";
  ASSERT_TRUE(receiver->WaitForText(Taps(5))) << "received: " << receiver->Text();
  // Every ping before this one is answered too: the rounds of the five taps are read.
  ASSERT_TRUE(x.PingProgram(receiver->window()));
  ASSERT_EQ(kill(receiver->pid(), SIGSTOP), 0);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(TapHere()) << "tap " << i + 5 << " missed quenda3";
  KillAndExpectReadOrReported(20, kUnanswered);
}

INSTANTIATE_TEST_SUITE_P(Receivers, StoppedReceiverTapsE2e,
                         ::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk),
                         [](const auto& info) {
                           return std::string(ReceiverKindName(info.param));
                         });

// Stopped in the middle of the text, 0-40 ms after a tap, while it reads
// the taps before (a GTK window reads its events in chunks and answers a
// ping only once it has handled the chunk; with an input-method module
// the keys it has read may still be with the module): nothing is lost
// unsaid, and of what it read at most the bound of its kind is reported:
// with a module, also the text it answered for in the hold before it
// stopped, never the text of the taps it read a while before.
class StoppedMidTextE2e : public StoppedTapsE2e,
                          public ::testing::WithParamInterface<InputMethodSetting> {
 protected:
  StoppedMidTextE2e() : framework(std::get<0>(GetParam())) {}
  void SetUp() override {
    if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
    StoppedTapsE2e::SetUp();
  }
  ReceiverKind Kind() const override { return std::get<1>(GetParam()); }
  InputMethodFramework framework;
};

TEST_P(StoppedMidTextE2e, TheReceiverStoppedWhileItReadsAndKilled) {
  using Clock = std::chrono::steady_clock;
  std::random_device seed;
  std::mt19937 random(seed());
  const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(TapHere()) << "tap " << i << " missed quenda3";
  ASSERT_TRUE(receiver->WaitForText(Taps(5))) << "received: " << receiver->Text();
  std::this_thread::sleep_for(kModuleHold + 500ms);
  const auto recent = Clock::now();
  for (int i = 5; i < 8; ++i) ASSERT_TRUE(TapHere()) << "tap " << i << " missed quenda3";
  ASSERT_TRUE(TapHere(delay)) << "tap 8 missed quenda3";
  ASSERT_EQ(kill(receiver->pid(), SIGSTOP), 0);
  const auto stopped = Clock::now();
  for (int i = 9; i < 20; ++i) ASSERT_TRUE(TapHere()) << "tap " << i << " missed quenda3";
  std::printf("stopped %lld ms after the ninth tap\n", static_cast<long long>(delay.count()));
  // With a module, the four taps typed within the hold before the stop.
  size_t bound = kUnanswered;
  if (framework.kind() != FrameworkKind::None) {
    ASSERT_LT(stopped - recent, kModuleHold) << "the taps took too long";
    bound += 4 * kNameLength;
  }
  KillAndExpectReadOrReported(20, bound);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, StoppedMidTextE2e,
    ::testing::Values(InputMethodSetting{FrameworkKind::None, ReceiverKind::Gtk},
                      InputMethodSetting{FrameworkKind::Ibus, ReceiverKind::Gtk},
                      InputMethodSetting{FrameworkKind::Fcitx5, ReceiverKind::Gtk},
                      InputMethodSetting{FrameworkKind::None, ReceiverKind::Qt}),
    [](const auto& info) { return InputMethodSettingName(info.param); });

// The receiver under an input-method framework with its pinyin engine
// composing (fcitx5, IBus), or under none: an amount and a stock name
// arrive as they stand, the input method stays as it was, and quenda3 runs
// on.
class PadPagesInputMethodE2e : public PadPagesE2e,
                               public ::testing::WithParamInterface<InputMethodSetting> {
 protected:
  PadPagesInputMethodE2e() : framework(std::get<0>(GetParam())) {}
  void SetUp() override {
    if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
    Start(std::get<1>(GetParam()));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  }
  // Nothing more arrives, the input method is as the test left it (keys
  // typed on the keyboard reach it), and quenda3 runs.
  void ExpectAsLeft(const std::string& text) {
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(receiver->Text(), text);
    EXPECT_TRUE(WaitUntil([&] { return framework.Pinyin(); })) << framework.State();
    EXPECT_TRUE(framework.KeysArrive(x, *receiver, text))
        << "received \"" << receiver->Text() << "\", " << framework.State();
    EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
  }
  InputMethodFramework framework;
};

TEST_P(PadPagesInputMethodE2e, AKeypadAmountArrivesAsItStands) {
  TypeAnAmount();
  ExpectAsLeft("7350000");
}

TEST_P(PadPagesInputMethodE2e, AStockNameArrivesAsItStands) {
  PickTheFirstStockName();
  ExpectAsLeft("江西铜业");
}

// The standard keyboard's sticky Shift under an input method: a tap on it
// only latches, and reaches the receiver held around the next key. A lone
// Shift press and release would be the input method's switch key (fcitx5
// between its input methods, IBus's pinyin engine between Chinese and
// English).
class StandardKeyboardInputMethodE2e : public PadPagesInputMethodE2e {
 protected:
  void SetUp() override {
    if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
    Start(std::get<1>(GetParam()), "0");
  }
};

TEST_P(StandardKeyboardInputMethodE2e, AShiftTapLeavesTheInputMethodAsItIs) {
  ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  TapKeys({kVkShift});
  // The pinyin engine still composes keys typed on the keyboard.
  EXPECT_TRUE(framework.Pinyin()) << framework.State();
  EXPECT_TRUE(framework.KeysArrive(x, *receiver, ""))
      << "received \"" << receiver->Text() << "\", " << framework.State();
  const std::string before = receiver->Text();
  // With the English keyboard current, the page's "Hello, World!" arrives
  // as typed, and the keyboard stays current.
  ASSERT_TRUE(framework.StartEnglish()) << framework.State();
  TapKeys({kVkShift, 'H', 'E', 'L', 'L', 'O', 0xBC /* , */});
  Tap(KeyPoint(' '));
  TapKeys({kVkShift, 'W', 'O', 'R', 'L', 'D', kVkShift, '1'});
  EXPECT_TRUE(receiver->WaitForText(before + "Hello, World!")) << receiver->Text();
  EXPECT_TRUE(framework.English()) << framework.State();
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

// The standard keyboard under us,ru with either group locked: a key tapped
// with the Shift latch gives its capital, and Ctrl and Alt chords reach the
// receiver as Ctrl or Alt with that key's letter, as under us alone (before,
// with either group, the Shift was lost: "hello").
class StandardKeyboardGroupsE2e
    : public PadPagesE2e,
      public ::testing::WithParamInterface<std::tuple<ReceiverKind, unsigned>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    ASSERT_TRUE(SetLayout({"-layout", "us,ru"}));
    x.LockGroup(std::get<1>(GetParam()));
    Start(std::get<0>(GetParam()), "0");
  }
  void TearDown() override {
    x.LockGroup(0);
    EXPECT_TRUE(SetLayout({"-layout", "us"}));
  }
};

TEST_P(StandardKeyboardGroupsE2e, ShiftedKeysAndChordsArriveAsUnderUs) {
  const ReceiverKind kind = std::get<0>(GetParam());
  // Ctrl is the right one: a tap on the left one, in the window's corner,
  // reached from a key far from it, gives the Start key beside it.
  const auto TapKeys = [&](const std::vector<uint16_t>& keys) {
    for (uint16_t vk : keys) Tap(KeyPoint(vk, vk == kVkControl));
  };
  TapKeys({kVkShift, 'H', 'E', 'L', 'L', 'O'});
  EXPECT_TRUE(receiver->WaitForText("Hello")) << "received: " << receiver->Text();
  // Ctrl+A selects all, Ctrl+C copies it, Space replaces it and Ctrl+V
  // pastes it back; a terminal gets the control characters themselves.
  TapKeys({kVkControl, 'A', kVkControl, 'C', ' ', kVkControl, 'V'});
  if (kind == ReceiverKind::Xterm) {
    EXPECT_TRUE(receiver->WaitForText("Hello\x01\x03 \x16")) << "received: " << receiver->Text();
  } else {
    EXPECT_TRUE(receiver->WaitForText(" Hello")) << "received: " << receiver->Text();
    EXPECT_EQ(x.ClipboardText(), "Hello");
  }
  if (kind == ReceiverKind::Qt) {
    // Alt+F: Qt's key F (0x46) with Alt (0x8000000).
    TapKeys({kVkMenu, 'F'});
    EXPECT_TRUE(WaitUntil([&] {
      for (const std::string& p : receiver->Presses()) {
        if (p.rfind("46 8000000", 0) == 0) return true;
      }
      return false;
    })) << "no Alt+F among the presses";
  }
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

// The keypad and the radical page under us,ru with either group locked:
// the amount's digits and the radical keys' letters (keys the second group
// gives Cyrillic on) arrive as under us alone.
class KeypadPagesGroupsE2e : public StandardKeyboardGroupsE2e {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    ASSERT_TRUE(SetLayout({"-layout", "us,ru"}));
    x.LockGroup(std::get<1>(GetParam()));
    Start(std::get<0>(GetParam()), "1");
  }
};

TEST_P(KeypadPagesGroupsE2e, AnAmountAndRadicalLettersArriveAsUnderUs) {
  TypeAnAmount();
  Stroke(CellCentre(5, 4, 0, 2), CellCentre(5, 4, 1, 3));  // SP to 形
  auto cell = [&](int c, int r) { return CellCentre(10, 3, c, r); };
  Stroke(cell(2, 0), cell(3, 0));  // 勹肀 to 艹刂
  Tap(cell(4, 1));                 // 口日
  EXPECT_TRUE(receiver->WaitForText("7350000eho")) << "received: " << receiver->Text();
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

INSTANTIATE_TEST_SUITE_P(Receivers, StandardKeyboardGroupsE2e,
                         ::testing::Combine(::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk,
                                                              ReceiverKind::Xterm),
                                            ::testing::Values(0u, 1u)),
                         [](const auto& info) {
                           return std::string(ReceiverKindName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) == 0 ? "UsGroup" : "RuGroup");
                         });

INSTANTIATE_TEST_SUITE_P(Receivers, KeypadPagesGroupsE2e,
                         ::testing::Combine(::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk,
                                                              ReceiverKind::Xterm),
                                            ::testing::Values(0u, 1u)),
                         [](const auto& info) {
                           return std::string(ReceiverKindName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) == 0 ? "UsGroup" : "RuGroup");
                         });

INSTANTIATE_TEST_SUITE_P(Receivers, StandardKeyboardInputMethodE2e,
                         ::testing::Combine(::testing::Values(FrameworkKind::Fcitx5,
                                                              FrameworkKind::Ibus),
                                            ::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk)),
                         [](const auto& info) { return InputMethodSettingName(info.param); });

INSTANTIATE_TEST_SUITE_P(Receivers, PadPagesInputMethodE2e,
                         ::testing::Combine(::testing::Values(FrameworkKind::None,
                                                              FrameworkKind::Fcitx5,
                                                              FrameworkKind::Ibus),
                                            ::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk)),
                         [](const auto& info) { return InputMethodSettingName(info.param); });

}  // namespace
}  // namespace korvane::e2e
