// The pinyin pad's edit keys (Backspace/Clear, Esc/Enter, the mode key) and
// its edit pad: the clipboard copy, the hand-over to the shape-code pad and
// the input method kept across the focus.
#include "tests/pelmora/pinyin/PelmoFixture.h"

namespace korvane::pelmora {
namespace {

TEST_F(PelmoTest, EditKeysActInsideAndOutside) {
  // Release points relative to the key (its top left at 0, 960 or 0, 1320).
  const std::tuple<double, double, bool> cases[] = {
      {0, 0, true},      {494, 375, true},  {494.9, 0, true}, {495, 0, false},
      {0, 375.1, false}, {-0.1, 10, false}, {10, -15, false}, {300, 376, false},
  };
  for (const auto& [x, y, inside] : cases) {
    window.text = "ab";
    sent.clear();
    pad.PointerPress(kLeftButton, 10, 1000);  // Label_bk
    pad.PointerRelease(kLeftButton, x, 960 + y);
    EXPECT_EQ(sent, std::vector<std::string>(inside ? 1 : 2, "{BS}")) << x << "," << y;
    sent.clear();
    pad.PointerPress(kRightButton, 10, 1400);  // Label_esc
    pad.PointerRelease(kRightButton, x, 1320 + y);
    EXPECT_EQ(sent, std::vector<std::string>{inside ? "{ESC}" : "{ENTER}"}) << x << "," << y;
  }
}

TEST_F(PelmoTest, BackspaceErasesTheLastSyllableLetterByLetter) {
  pad.SendSyllable("ni");
  pad.SendSyllable("hao");
  sent.clear();
  Stroke(kLeftButton, {10, 1000});
  EXPECT_EQ(sent, std::vector<std::string>(3, "{BS}"));
  EXPECT_EQ(pad.TypedHistory, "ni");
  EXPECT_EQ(pad.PieceLengths, "2");
  EXPECT_EQ(window.caption, "ni");
  EXPECT_EQ(pad.Label("Label1", 0).back, kSysHighlight);
  sent.clear();
  Stroke(kLeftButton, {10, 1000});
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(pad.TypedHistory, "");
  EXPECT_EQ(pad.PieceLengths, "");
  sent.clear();
  Stroke(kLeftButton, {10, 1000});
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PelmoTest, BackspaceReachingCommittedTextStopsAfterOne) {
  pad.SendSyllable("hao");
  window.text = "好";
  onKeys = [this](const std::string&) {
    window.text.clear();
    pad.Text1Change();
  };
  sent.clear();
  Stroke(kLeftButton, {10, 1000});
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(window.caption, "");
}

TEST_F(PelmoTest, ClearSendsOneBackspacePerCharacter) {
  const std::pair<const char*, size_t> cases[] = {{"你好abc", 5}, {"", 0}, {"a", 1}};
  for (const auto& [text, count] : cases) {
    window.text = text;
    pad.SendSyllable("ni");
    sent.clear();
    Stroke(kLeftButton, {10, 1000}, {{800, 1000}});
    EXPECT_EQ(sent, std::vector<std::string>(count, "{BS}")) << text;
    EXPECT_EQ(pad.TypedHistory, "ni");  // untouched until the edit pad changes
    pad.TypedHistory.clear();
    pad.PieceLengths.clear();
  }
}

TEST_F(PelmoTest, EscForgetsTheSyllablesEnterKeepsThem) {
  pad.SendSyllable("ni");
  sent.clear();
  Stroke(kLeftButton, {10, 1400}, {{10, 2000}});
  EXPECT_EQ(sent, std::vector<std::string>{"{ENTER}"});
  EXPECT_EQ(pad.TypedHistory, "ni");
  sent.clear();
  pad.PointerPress(kLeftButton, 10, 1400);
  EXPECT_EQ(pad.Label("Label1", 1).back, kPressedColour);
  pad.PointerRelease(kLeftButton, 10, 1400);
  EXPECT_EQ(sent, std::vector<std::string>{"{ESC}"});
  EXPECT_EQ(pad.TypedHistory, "");
  EXPECT_EQ(pad.PieceLengths, "");
  EXPECT_EQ(window.caption, "");
  EXPECT_EQ(pad.Label("Label1", 1).back, 0xC000u);
}

TEST_F(PelmoTest, AReleaseActsOnlyForItsOwnKey) {
  pad.LabelvqMouseDown();
  pad.LabelBkMouseUp(10, 10);
  pad.LabelEscMouseUp(10, 10);
  EXPECT_TRUE(sent.empty());
  pad.LabelBkMouseDown();
  pad.LabelvqMouseUp();
  EXPECT_TRUE(shapeCodePad.log.empty());
}

TEST_F(PelmoTest, TheModeKeyHandsTheTextToTheShapeCodePad) {
  window.text = "你好";
  Stroke(kRightButton, {10, 1700}, {{3000, 500}});  // dragged off: still switches
  EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "set:你好"}));
  EXPECT_EQ(shapeCodePad.log, (std::vector<std::string>{"show", "text:你好"}));
  EXPECT_TRUE(window.hidden);
  EXPECT_EQ(pad.Label("Labelvq").back, 0x80FFu);
}

TEST_F(PelmoTest, WithoutAShapeCodePadThePinyinPadStays) {
  shapeCodePad.present = false;
  window.text = "你好";
  Stroke(kLeftButton, {10, 1700});
  EXPECT_EQ(shapeCodePad.log, std::vector<std::string>{"show"});
  EXPECT_FALSE(window.hidden);
  EXPECT_EQ(clipboard.text, "你好");
  EXPECT_EQ(pad.Label("Labelvq").back, 0x80FFu);
}

TEST_F(PelmoTest, EveryChangeOfTheEditPadGoesToTheClipboard) {
  for (const char* text : {"你好", ""}) {
    pad.SendSyllable("ni");
    window.text = text;
    pad.Text1Change();
    EXPECT_EQ(clipboard.text, text);
    EXPECT_EQ(clipboard.calls.back(), std::string("set:") + text);
    EXPECT_EQ(pad.TypedHistory, "");
    EXPECT_EQ(pad.PieceLengths, "");
    EXPECT_EQ(window.caption, "");
  }
}

TEST_F(PelmoTest, TheEditPadKeepsItsInputMethodAcrossTheFocus) {
  inputMethods.current = "keyboard-us";
  pad.Text1GotFocus();
  EXPECT_EQ(inputMethods.activated, std::vector<std::string>{"pinyin"});
  EXPECT_EQ(window.caretsAtEnd, 1);
  inputMethods.current = "shuangpin";  // picked by the user while typing
  pad.Text1LostFocus();
  inputMethods.current = "wbx";
  pad.Text1GotFocus();
  EXPECT_EQ(inputMethods.activated.back(), "shuangpin");
  // With no framework to ask, the pad keeps its own.
  inputMethods.current = "";
  pad.Text1LostFocus();
  EXPECT_EQ(pad.ImeLayout, "shuangpin");
  // A switch that fails still puts the caret at the end.
  inputMethods.succeed = false;
  pad.Text1GotFocus();
  EXPECT_EQ(window.caretsAtEnd, 3);
}

TEST_F(PelmoTest, AMissedSwitchIsMadeAgainOnceTheEditPadSettles) {
  inputMethods.current = "keyboard-us";
  pad.Text1SettleInputMethod();
  EXPECT_EQ(inputMethods.activated, std::vector<std::string>{"pinyin"});
  pad.Text1SettleInputMethod();  // in use now: nothing more
  inputMethods.current = "";     // no framework: nothing to ask
  pad.Text1SettleInputMethod();
  EXPECT_EQ(inputMethods.activated.size(), 1u);
}

TEST(PelmoInputMethod, TheConfiguredInputMethodIsActivatedFirst) {
  FakePelmoWindow window;
  FakeClipboard clipboard;
  FakeInputMethodSwitch inputMethods;
  RecordingShapeCodePad shapeCodePad;
  Pelmo pad(window, nullptr, clipboard, inputMethods, shapeCodePad, "rime");
  pad.FormLoad();
  pad.Text1GotFocus();
  EXPECT_EQ(inputMethods.activated, std::vector<std::string>{"rime"});
}

// A pinyin pad, loaded and focused, whose framework can switch to
// `switchable` alone; the keys it types in `sent`.
struct PadUnderFramework {
  explicit PadUnderFramework(const std::vector<std::string>& switchable) {
    inputMethods.switchable = switchable;
    testing::internal::CaptureStderr();
    pad.FormLoad();
    pad.FormResize(6570, 2790);
    pad.Text1GotFocus();
    testing::internal::GetCapturedStderr();
  }
  // A left press and release on the initial b.
  void TapB() {
    pad.PointerPress(kLeftButton, 675 + 200, 870 + 200);
    pad.PointerRelease(kLeftButton, 675 + 200, 870 + 200);
  }
  FakePelmoWindow window;
  FakeClipboard clipboard;
  FakeInputMethodSwitch inputMethods;
  RecordingShapeCodePad shapeCodePad;
  std::vector<std::string> sent;
  Pelmo pad{window, [this](const std::string& keys) { sent.push_back(keys); }, clipboard,
            inputMethods, shapeCodePad};
};

// The window's caption through the pad's events: the pad's name when it is
// loaded, then the syllables typed, emptied by Esc tapped inside and by a
// change of the edit pad (to a text or to none); Enter and Backspace
// released outside leave it. With no input method to type into, the title
// says so throughout, the strokes and edit keys notwithstanding.
TEST(PelmoCaption, EscAndEveryChangeOfTheEditPadEmptyItUnlessNoInputMethod) {
  struct Case {
    const char* what;
    std::vector<std::string> switchable;
    const char* loaded;
    const char* typed;
    const char* emptied;
  };
  const Case cases[] = {
      {"an input method", {"pinyin"}, kPelmoTitle, "b", ""},
      {"none", {"keyboard-us"}, "No input method", "No input method", "No input method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadUnderFramework under(c.switchable);
    Pelmo& pad = under.pad;
    FakePelmoWindow& window = under.window;
    EXPECT_EQ(window.caption, c.loaded);
    auto tap = [&](double x, double y, double releaseX, double releaseY) {
      pad.PointerPress(kLeftButton, x, y);
      pad.PointerRelease(kLeftButton, releaseX, releaseY);
    };
    testing::internal::CaptureStderr();
    under.TapB();
    EXPECT_EQ(window.caption, c.typed);
    tap(10, 1400, 10, 2000);  // Esc/Enter released outside: Enter
    tap(10, 1000, 800, 1000);  // Backspace/Clear released outside: clear
    EXPECT_EQ(window.caption, c.typed);
    tap(10, 1400, 10, 1400);  // Esc inside
    EXPECT_EQ(window.caption, c.emptied) << "after Esc";
    for (const char* text : {"你好", ""}) {
      under.TapB();
      EXPECT_EQ(window.caption, c.typed);
      window.text = text;
      pad.Text1Change();
      EXPECT_EQ(window.caption, c.emptied) << "after a change to \"" << text << "\"";
    }
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
// The framework cannot switch to the pad's input method: the pad takes the
// pinyin engine it can switch to, or, with none, says so in its title and
// types none of its keys (a click on the initial b).
TEST(PelmoInputMethod, ThePadTakesAPinyinEngineTheFrameworkCanSwitchTo) {
  struct Case {
    std::vector<std::string> switchable;
    std::vector<std::string> activated;
    std::vector<std::string> sent;
    const char* title;
  };
  const Case cases[] = {
      {{"keyboard-us", "libpinyin"}, {"libpinyin"}, {"b"}, "b"},
      {{"keyboard-us"}, {}, {}, "No input method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PadUnderFramework under(c.switchable);
    testing::internal::CaptureStderr();
    under.TapB();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(under.inputMethods.activated, c.activated);
    EXPECT_EQ(under.sent, c.sent);
    EXPECT_EQ(under.window.caption, c.title);
  }
}

// The framework ends while syllables are typed, and comes back: the title
// says "No input method" while none runs (the syllables went with the
// framework, and a tap types nothing), and shows the pad's caption again
// once the framework is back, without a tap.
TEST(PelmoInputMethod, AFrameworkThatEndedAndCameBackLeavesNoInputMethodBehind) {
  PadUnderFramework under({"pinyin"});
  under.TapB();
  ASSERT_EQ(under.window.caption, "b");
  testing::internal::CaptureStderr();
  under.inputMethods.gone = true;
  under.pad.InputMethodFrameworkChanged();
  EXPECT_EQ(under.window.caption, "No input method");
  under.TapB();
  EXPECT_EQ(under.sent, std::vector<std::string>{"b"});
  EXPECT_EQ(under.window.caption, "No input method");
  under.inputMethods.gone = false;
  under.pad.InputMethodFrameworkChanged();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(under.window.caption, "");
  EXPECT_EQ(under.pad.TypedHistory, "");
  under.pad.Text1GotFocus();
  under.TapB();
  EXPECT_EQ(under.sent, (std::vector<std::string>{"b", "b"}));
  EXPECT_EQ(under.window.caption, "b");
}

}  // namespace korvane::pelmora
