// Writing with the mouse on quenda3's ten-column pages on a real X display:
// the pointer travels over the drawn keys with the button held (XTest), and
// what quenda3 types arrives in the receiving program.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/pages/TenColumnStrokes.h"
#include "tests/support/e2e/InputMethodFramework.h"
#include "tests/support/e2e/LayoutTyping.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
using namespace pages_test;

class TenColumnE2e : public ::testing::Test {
 protected:
  void SetUp() override { Start(ReceiverKind::Qt, {}); }

  // The receiving program, then quenda3 (env: its settings), then the
  // receiver focused again; with quenda3First the receiver starts after
  // quenda3, as in a session that starts quenda3 first.
  void Start(ReceiverKind kind, const std::vector<std::string>& env, bool quenda3First = false) {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    if (!quenda3First) receiver = std::make_unique<Receiver>(x, "korvane-receiver", kind);
    quenda3 = std::make_unique<Process>(ProgramPath("quenda3"), std::vector<std::string>{}, env);
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    home = Settled(x, window);
    if (quenda3First) receiver = std::make_unique<Receiver>(x, "korvane-receiver", kind);
    // quenda3 notes the receiver as the window it types into.
    receiver->Focus();
  }

  // Puts the pointer on client point (cx, cy) of quenda3 in one move. The
  // window follows the pointer, so the move goes where that point is now;
  // the window then takes its next place, which quenda3 and the window
  // manager have reached before the next move.
  void MoveToClient(int cx, int cy) { e2e::MoveToClient(x, window, {cx, cy}); }

  // Puts the pointer on client point (cx, cy) and leaves it there: after the
  // first move the window has taken the place where that point stays under
  // the pointer, so a second move puts the pointer on it. A press or a
  // release happens where the pointer rests.
  void RestAtClient(int cx, int cy) {
    MoveToClient(cx, cy);
    MoveToClient(cx, cy);
  }

  // The middle of ten-column cell (c, r).
  Point Cell(int c, int r) const {
    const int w = FrameDecor::ClientRect(home.width, home.height).Width() / 10;
    const int h = FrameDecor::ClientRect(home.width, home.height).Height() / 6;
    return {c * w + w / 2, r * h + h / 2};
  }

  // A stroke: press on the first cell, travel to each next one in small
  // steps, rest a little in each, release on the last.
  void Stroke(const Cells& cells) {
    PressAndTravel(cells);
    const Point last = Cell(cells.back().first, cells.back().second);
    RestAtClient(last.x + 6, last.y);
    Release(x, window);
  }
  void Tap(int c, int r) { Stroke({{c, r}}); }

  // Presses on the first cell and travels over the others with the button held.
  void PressAndTravel(const Cells& cells) {
    Point p = Cell(cells.front().first, cells.front().second);
    RestAtClient(p.x, p.y);
    Press(x, window);
    for (size_t i = 1; i < cells.size(); ++i) {
      const Point q = Cell(cells[i].first, cells[i].second);
      for (int s = 1; s <= 4; ++s)
        MoveToClient(p.x + (q.x - p.x) * s / 4, p.y + (q.y - p.y) * s / 4);
      for (int d = 1; d <= 3; ++d) MoveToClient(q.x + 2 * d, q.y);
      p = q;
    }
  }

  // A tap on the first item of the bar on row 0.
  void PickFirstItem() {
    RestAtClient(20, Cell(0, 0).y);
    Click(x, window);
  }

  // Leaves quenda3 with the button held: up over the caption strip, then
  // out above the window, where the button comes up.
  void LeaveOverTheCaptionAndRelease() {
    Geometry g = Settled(x, window);
    x.MovePointer(g.x + 300, g.y + FrameDecor::kBorder + 10);
    x.CaughtUp(window);
    x.MovePointer(g.x + 300, g.y - 40);
    x.CaughtUp(window);
    Release(x, window);
  }

  X11Session x;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
  Geometry home;
};

TEST_F(TenColumnE2e, StrokesOnPinyin1TypeAWordAndAnIdiom) {
  Stroke(kZhong);
  Stroke(kGuo);
  PickFirstItem();
  ASSERT_TRUE(receiver->WaitForText("中国")) << receiver->Text();
  for (const Cells& stroke : {kLai, kLong, kQu, kMai}) Stroke(stroke);
  PickFirstItem();
  EXPECT_TRUE(receiver->WaitForText("中国来龙去脉")) << receiver->Text();
  EXPECT_EQ(x.ActiveWindow(), receiver->window());
}

TEST_F(TenColumnE2e, EnterTypesTheSpelledOutPinyin) {
  Stroke(kZhong);
  Stroke(kGuo);
  Tap(9, 4);
  EXPECT_TRUE(receiver->WaitForText("zhongguo")) << receiver->Text();
}

TEST_F(TenColumnE2e, ThePageMenuLeadsToPY3WhichTypesPinyinLetters) {
  Stroke({{8, 4}, {7, 4}});  // Space to the menu cell "PY3"
  Stroke(kGuo);
  EXPECT_TRUE(receiver->WaitForText("guo")) << receiver->Text();
  Stroke({{8, 4}, {7, 3}});  // back to 拼1: the same stroke composes again
  Stroke(kGuo);
  Tap(8, 4);  // 拼1 holds "guo" as a composition: Space types only the blank
  EXPECT_TRUE(receiver->WaitForText("guo ")) << receiver->Text();
}

// X delivers the moves and the release of a held button outside the window
// too; quenda3 takes a held button that crosses the frame as leaving the
// window there, whatever follows outside. On PY3 a stroke that leaves over
// the frame ends there and types its letters at once.
TEST_F(TenColumnE2e, OnPY3AStrokeThatLeavesOverTheFrameEndsThere) {
  Stroke({{8, 4}, {7, 4}});
  PressAndTravel(kGuo);
  LeaveOverTheCaptionAndRelease();
  EXPECT_TRUE(receiver->WaitForText("guo")) << receiver->Text();
}

// On 拼1 it stays open: the release outside is not seen, and the next press
// goes on with the stroke.
TEST_F(TenColumnE2e, OnPinyin1AStrokeThatLeavesOverTheFrameStaysOpen) {
  const std::string title = x.Title(window);
  PressAndTravel({{4, 3}, {4, 4}, {4, 5}});  // g, down over the finals u
  LeaveOverTheCaptionAndRelease();
  EXPECT_EQ(x.Title(window), title);  // no release has run: the caption is as it was
  Stroke({{5, 5}, {5, 5}});           // then on to o, where the button comes up
  Tap(9, 4);                          // Enter types the composition
  EXPECT_TRUE(receiver->WaitForText("guo")) << receiver->Text();
}

TEST_F(TenColumnE2e, TapsOnEnglish1AndAPickTypeHello) {
  Stroke({{8, 4}, {7, 5}});  // Space to the menu cell "英1"
  for (auto [c, r] : kHelloTaps) Tap(c, r);
  PickFirstItem();
  EXPECT_TRUE(receiver->WaitForText(" hello")) << receiver->Text();
}

// The receiver under an input-method framework with its pinyin engine
// composing (fcitx5, IBus), or under none: what quenda3 picks or spells out
// is finished text and arrives as it stands; PY3's pinyin letters are keys
// and reach the input method. Afterwards the input method is as it was and
// quenda3 runs on.
class TenColumnInputMethodE2e : public TenColumnE2e,
                                public ::testing::WithParamInterface<InputMethodSetting> {
 protected:
  TenColumnInputMethodE2e() : framework(std::get<0>(GetParam())) {}
  void SetUp() override {
    if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
  }
  // Starts on the page given, with the pinyin engine composing in the receiver.
  void StartOnPage(const char* page) {
    Start(std::get<1>(GetParam()), {std::string("KORVANE_START_PAGE=") + page});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  }
  // The receiver holds `text`; the input method is as the test left it
  // (its pinyin engine current and composing: g, u, o and Space on the
  // keyboard give a Chinese character), and quenda3 runs.
  void ExpectAsLeft(const std::string& text) {
    ASSERT_TRUE(receiver->WaitForText(text)) << receiver->Text();
    EXPECT_TRUE(WaitUntil([&] { return framework.Pinyin(); })) << framework.State();
    EXPECT_TRUE(framework.KeysArrive(x, *receiver, text))
        << "received \"" << receiver->Text() << "\", " << framework.State();
    EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
  }
  InputMethodFramework framework;
};

TEST_P(TenColumnInputMethodE2e, APickAndEnterOnPinyin1ArriveAsTheyStand) {
  StartOnPage("9");
  Stroke(kZhong);
  Stroke(kGuo);
  PickFirstItem();
  ASSERT_TRUE(receiver->WaitForText("中国")) << receiver->Text();
  // Enter types the composition spelled out, as letters that stay letters.
  Stroke(kZhong);
  Stroke(kGuo);
  Tap(9, 4);
  EXPECT_TRUE(receiver->WaitForText("中国zhongguo")) << receiver->Text();
  ExpectAsLeft("中国zhongguo");
}

TEST_P(TenColumnInputMethodE2e, AWordPickedOnEnglish1ArrivesAsItStands) {
  StartOnPage("8");
  for (auto [c, r] : kHelloTaps) Tap(c, r);
  PickFirstItem();
  EXPECT_TRUE(receiver->WaitForText(" hello")) << receiver->Text();
  EXPECT_TRUE(WaitUntil([&] { return framework.Pinyin(); }))
      << "the input method is not back: " << framework.State();
  // The next word too, and nothing else arrives later.
  for (auto [c, r] : kHelloTaps) Tap(c, r);
  PickFirstItem();
  EXPECT_TRUE(receiver->WaitForText(" hello hello")) << receiver->Text();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(receiver->Text(), " hello hello");
  ExpectAsLeft(" hello hello");
}

TEST_P(TenColumnInputMethodE2e, PinyinLettersOnPY3ReachTheInputMethod) {
  StartOnPage("5");
  Stroke(kGuo);
  if (framework.kind() == FrameworkKind::None) {
    EXPECT_TRUE(receiver->WaitForText("guo")) << receiver->Text();
    return;
  }
  // The input method composes them: nothing arrives until Space picks its
  // first candidate, a Chinese character.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(receiver->Text(), "");
  x.TapKeysym(XK_space);
  EXPECT_TRUE(WaitUntil([&] { return ChineseAt(receiver->Text(), 0); }))
      << "received \"" << receiver->Text() << "\"";
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

// The framework starts after quenda3 (the order of a session's autostart
// entries is not fixed), and later starts again: quenda3 follows it, and
// the word picked on 英1 and Enter's spelled-out pinyin arrive as they stand
// each time, with the pinyin engine composing again afterwards.
class TenColumnLateFrameworkE2e : public TenColumnE2e,
                                  public ::testing::WithParamInterface<InputMethodSetting> {
 protected:
  explicit TenColumnLateFrameworkE2e(bool freshHome = false)
      : framework(std::get<0>(GetParam()), false, freshHome) {}
  void SetUp() override {
    if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
  }
  // A word on 英1, then to 拼1 through the page menu and Enter there, then
  // back to 英1: what arrives after `before`.
  void TypeAWordAndSpelledPinyin(const std::string& before) {
    for (auto [c, r] : kHelloTaps) Tap(c, r);
    PickFirstItem();
    ASSERT_TRUE(receiver->WaitForText(before + " hello")) << receiver->Text();
    Stroke({{8, 4}, {7, 3}});  // Space to the menu cell "拼1"
    Stroke(kZhong);
    Stroke(kGuo);
    Tap(9, 4);
    ASSERT_TRUE(receiver->WaitForText(before + " hellozhongguo")) << receiver->Text();
    Stroke({{8, 4}, {7, 5}});  // back to 英1
    EXPECT_TRUE(WaitUntil([&] { return framework.Pinyin(); }))
        << "the input method is not back: " << framework.State();
    // Qt's IBus module finds only a daemon whose address file is there when
    // the program starts (it watches that file only if it exists then): the
    // Qt receiver, started before, takes keys as they are.
    if (framework.kind() == FrameworkKind::Ibus && std::get<1>(GetParam()) == ReceiverKind::Qt)
      return;
    EXPECT_TRUE(framework.KeysArrive(x, *receiver, before + " hellozhongguo"))
        << "received \"" << receiver->Text() << "\", " << framework.State();
  }
  InputMethodFramework framework;
};

TEST_P(TenColumnLateFrameworkE2e, FinishedTextArrivesAsItStandsWhenTheFrameworkCameLater) {
  Start(std::get<1>(GetParam()), {"KORVANE_START_PAGE=8"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(framework.Start()) << framework.problem();
  ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  ASSERT_NO_FATAL_FAILURE(TypeAWordAndSpelledPinyin(""));
  const std::string first = receiver->Text();
  // The framework ends and starts again.
  framework.Stop();
  ASSERT_TRUE(framework.Start()) << framework.problem();
  ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  ASSERT_NO_FATAL_FAILURE(TypeAWordAndSpelledPinyin(first));
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

// A new account's first session: quenda3 starts first, in a home where IBus
// never ran (no configuration folder yet), then the receiver, then IBus,
// which makes the folders on the way to its address file. quenda3 follows
// the folders down as they appear and finds IBus.
class TenColumnFreshHomeE2e : public TenColumnLateFrameworkE2e {
 protected:
  TenColumnFreshHomeE2e() : TenColumnLateFrameworkE2e(true) {}
};

TEST_P(TenColumnFreshHomeE2e, FinishedTextArrivesAsItStandsWhenIbusCameLaterInANewHome) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  const std::string ibusFolder = std::string(config) + "/ibus";
  ASSERT_FALSE(std::filesystem::exists(ibusFolder)) << ibusFolder;
  Start(std::get<1>(GetParam()), {"KORVANE_START_PAGE=8"}, true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(framework.Start()) << framework.problem();
  ASSERT_TRUE(framework.StartPinyin()) << framework.State();
  ASSERT_NO_FATAL_FAILURE(TypeAWordAndSpelledPinyin(""));
  EXPECT_TRUE(quenda3->Running()) << "quenda3 ended: " << quenda3->Ended();
}

// A GTK receiver: its input-method module finds IBus when it comes (Qt's
// finds only a daemon that ran when it started, and takes keys as they are).
// 拼1 and 英1 under us,ru with either group locked: the pinyin Enter spells
// out, PY3's letters and a word picked on 英1 go on keys the second group
// gives Cyrillic on, and arrive as under us alone.
class TenColumnGroupsE2e
    : public TenColumnE2e,
      public ::testing::WithParamInterface<std::tuple<ReceiverKind, unsigned>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    ASSERT_TRUE(SetLayout({"-layout", "us,ru"}));
    x.LockGroup(std::get<1>(GetParam()));
    Start(std::get<0>(GetParam()), {});
  }
  void TearDown() override {
    x.LockGroup(0);
    EXPECT_TRUE(SetLayout({"-layout", "us"}));
  }
};

TEST_P(TenColumnGroupsE2e, EnterAndPY3TypeThePinyinLetters) {
  Stroke(kZhong);
  Stroke(kGuo);
  Tap(9, 4);
  EXPECT_TRUE(receiver->WaitForText("zhongguo")) << receiver->Text();
  Stroke({{8, 4}, {7, 4}});  // Space to the menu cell "PY3"
  Stroke(kGuo);
  EXPECT_TRUE(receiver->WaitForText("zhongguoguo")) << receiver->Text();
}

TEST_P(TenColumnGroupsE2e, AWordPickedOnEnglish1TypesHello) {
  Stroke({{8, 4}, {7, 5}});  // Space to the menu cell "英1"
  for (auto [c, r] : kHelloTaps) Tap(c, r);
  PickFirstItem();
  EXPECT_TRUE(receiver->WaitForText(" hello")) << receiver->Text();
}

INSTANTIATE_TEST_SUITE_P(Receivers, TenColumnGroupsE2e,
                         ::testing::Combine(::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk,
                                                              ReceiverKind::Xterm),
                                            ::testing::Values(0u, 1u)),
                         [](const auto& info) {
                           return std::string(ReceiverKindName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) == 0 ? "UsGroup" : "RuGroup");
                         });

INSTANTIATE_TEST_SUITE_P(Receivers, TenColumnFreshHomeE2e,
                         ::testing::Values(InputMethodSetting{FrameworkKind::Ibus,
                                                              ReceiverKind::Gtk}),
                         [](const auto& info) { return InputMethodSettingName(info.param); });

INSTANTIATE_TEST_SUITE_P(Receivers, TenColumnLateFrameworkE2e,
                         ::testing::Combine(::testing::Values(FrameworkKind::Fcitx5,
                                                              FrameworkKind::Ibus),
                                            ::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk)),
                         [](const auto& info) { return InputMethodSettingName(info.param); });

INSTANTIATE_TEST_SUITE_P(Receivers, TenColumnInputMethodE2e,
                         ::testing::Combine(::testing::Values(FrameworkKind::None,
                                                              FrameworkKind::Fcitx5,
                                                              FrameworkKind::Ibus),
                                            ::testing::Values(ReceiverKind::Qt, ReceiverKind::Gtk)),
                         [](const auto& info) { return InputMethodSettingName(info.param); });

}  // namespace
}  // namespace korvane::e2e
