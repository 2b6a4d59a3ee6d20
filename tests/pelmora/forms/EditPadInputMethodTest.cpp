// The input method an edit pad makes current, as both pads keep it: made
// current again only when the framework answers with another one, the
// user's pick noted when the edit pad loses the focus, and answers that
// come after the pad is gone left alone; keys typed while a switch is on
// its way wait for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/forms/EditPadInputMethod.h"
#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {
namespace {

// Answers when the test says so, as a switch over a bus does.
class DeferredInputMethodSwitch : public FakeInputMethodSwitch {
 public:
  void QueryCurrent(std::function<void(const std::string&)> answer) override {
    answers.push_back(std::move(answer));
  }
  void Answer() {
    auto pending = std::move(answers);
    answers.clear();
    for (auto& answer : pending) answer(current);
  }
  std::vector<std::function<void(const std::string&)>> answers;
  // A switch on its way holds those that wait for it until Switched.
  void WhenSwitched(std::function<void(bool made)> settled) override {
    if (switching)
      waiting.push_back(std::move(settled));
    else
      settled(true);
  }
  void Switched(bool made) {
    switching = false;
    auto pending = std::move(waiting);
    waiting.clear();
    for (auto& settled : pending) settled(made);
  }
  bool switching = false;
  std::vector<std::function<void(bool made)>> waiting;
  // With perContext, questions about the framework's focus wait for
  // AnswerFocus, first asked first answered; else one input method holds
  // for all.
  void QueryFocusedContext(std::function<void(const FocusedContext&)> answer) override {
    if (perContext)
      focusQuestions.push_back(std::move(answer));
    else
      answer({});
  }
  void AnswerFocus(const FocusedContext& focused) {
    ASSERT_FALSE(focusQuestions.empty());
    auto answer = std::move(focusQuestions.front());
    focusQuestions.erase(focusQuestions.begin());
    answer(focused);
  }
  bool perContext = false;
  std::vector<std::function<void(const FocusedContext&)>> focusQuestions;
};

TEST(EditPadInputMethodTest, SettlingSwitchesOnlyWhenTheFrameworkNamesAnother) {
  struct Case {
    const char* current;
    std::vector<std::string> activated;
  };
  const Case cases[] = {
      {"", {}},  // no framework to ask
      {"pinyin", {}},
      {"keyboard-us", {"pinyin"}},
  };
  for (const Case& c : cases) {
    DeferredInputMethodSwitch inputMethods;
    std::string name = "pinyin";
    EditPadInputMethod pad(inputMethods, name, "the pad's input method");
    pad.Settle();
    EXPECT_TRUE(inputMethods.activated.empty()) << "before the answer";
    inputMethods.current = c.current;
    inputMethods.Answer();
    EXPECT_EQ(inputMethods.activated, c.activated) << "current: " << c.current;
  }
}

// The answer to "which is current" comes after the edit pad lost the focus:
// it may name the input method of the window that got it, and is not taken
// as the user's pick.
TEST(EditPadInputMethodTest, AnAnswerThatComesAfterTheFocusLeftIsNotNoted) {
  DeferredInputMethodSwitch inputMethods;
  std::string name = "pinyin";
  EditPadInputMethod pad(inputMethods, name, "the pad's input method");
  pad.NoteCurrent();
  pad.FocusLeft();
  inputMethods.current = "keyboard-us";
  inputMethods.Answer();
  EXPECT_EQ(name, "pinyin");
  pad.NoteCurrent();
  inputMethods.current = "shuangpin";
  inputMethods.Answer();
  EXPECT_EQ(name, "shuangpin");
}

// Under a framework that keeps an input method for each input context
// (fcitx5) the question which is current goes out between two about the
// framework's focus, and the answer is noted only when that focus was in
// the same input context of this program both times: else it may name the
// input method of another program's window that has the focus by now.
TEST(EditPadInputMethodTest, OnlyAnAnswerForThisProgramsFocusedInputContextIsNoted) {
  using Focus = InputMethodSwitch::FocusedContext;
  const Focus pad{true, "0ad4c1cd", true}, otherPad{true, "4caa2a2c", true},
      gtk{true, "d1a1249f", false}, none{true, "", false};
  struct Case {
    const char* what;
    Focus before, after;
    bool noted;
  };
  const Case cases[] = {
      {"the pad's both times", pad, pad, true},
      {"another program's before", gtk, pad, false},
      {"another program's after", pad, gtk, false},
      {"another program's both times", gtk, gtk, false},
      {"in none, or not said", none, none, false},
      {"another of this program's after", pad, otherPad, false},
      {"one input method for all", Focus{}, Focus{}, true},
      {"another framework after", Focus{}, gtk, false},
  };
  for (const Case& c : cases) {
    DeferredInputMethodSwitch inputMethods;
    inputMethods.perContext = true;
    std::string name = "pinyin";
    EditPadInputMethod pad(inputMethods, name, "the pad's input method");
    pad.NoteCurrent();
    ASSERT_EQ(inputMethods.focusQuestions.size(), 2u) << c.what;
    inputMethods.AnswerFocus(c.before);
    inputMethods.current = "shuangpin";
    inputMethods.Answer();
    EXPECT_EQ(name, "pinyin") << c.what << ": before the last answer";
    inputMethods.AnswerFocus(c.after);
    EXPECT_EQ(name, c.noted ? "shuangpin" : "pinyin") << c.what;
  }
}

TEST(EditPadInputMethodTest, LosingTheFocusNotesThePickAndActivatingUsesIt) {
  DeferredInputMethodSwitch inputMethods;
  std::string name = "zhengma";
  EditPadInputMethod pad(inputMethods, name, "the pad's input method");
  pad.NoteCurrent();
  inputMethods.Answer();  // no framework: the pad keeps its own
  EXPECT_EQ(name, "zhengma");
  inputMethods.current = "shuangpin";
  pad.NoteCurrent();
  inputMethods.Answer();
  EXPECT_EQ(name, "shuangpin");
  pad.Activate();
  EXPECT_EQ(inputMethods.activated, (std::vector<std::string>{"shuangpin"}));
}

TEST(EditPadInputMethodTest, AnswersAfterThePadIsGoneAreLeftAlone) {
  DeferredInputMethodSwitch inputMethods;
  std::string name = "pinyin";
  auto pad = std::make_unique<EditPadInputMethod>(inputMethods, name, "the pad's input method");
  pad->Settle();
  pad->NoteCurrent();
  pad.reset();
  inputMethods.current = "keyboard-us";
  inputMethods.Answer();
  EXPECT_TRUE(inputMethods.activated.empty());
  EXPECT_EQ(name, "pinyin");
}

// Keys typed while the switch is on its way go out once it was made, in the
// order they came, also those that come while the held ones are typed (the
// typing runs the event loop); after a failed switch none goes out, stderr
// names them and the pad forgets its composition. Keys typed with no switch
// on its way, or after it, go out at once.
TEST(EditPadInputMethodTest, KeysTypedDuringASwitchWaitForIt) {
  struct Case {
    const char* name;
    bool switching;
    bool made;
    std::string typedBefore;  // before the switch is answered
    std::string typedAfter;
    const char* reported;
    int dropped;
  };
  const Case cases[] = {
      {"NoSwitch", false, true, "a|{ESC}|b|c", "a|{ESC}|b|c|d", "", 0},
      {"Made", true, true, "", "a|{ESC}|b|c|d", "", 0},
      {"Failed", true, false, "", "d",
       "pelmora: the pad's input method table:wubi is not current; the keys typed meanwhile "
       "are dropped: a{ESC}b\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeferredInputMethodSwitch inputMethods;
    inputMethods.switching = c.switching;
    std::string name = "table:wubi";
    int dropped = 0;
    EditPadInputMethod pad(inputMethods, name, "the pad's input method", [&] { ++dropped; });
    std::string typed;
    std::function<void(const std::string&)> type = [&](const std::string& keys) {
      typed += (typed.empty() ? "" : "|") + keys;
      // Keys the event loop brings while these are typed.
      if (keys == "b") pad.Type("c", type);
    };
    testing::internal::CaptureStderr();
    pad.Type("a", type);
    pad.Type("{ESC}", type);
    pad.Type("b", type);
    const std::string before = typed;
    inputMethods.Switched(c.made);
    pad.Type("d", type);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.reported);
    EXPECT_EQ(before, c.typedBefore);
    EXPECT_EQ(typed, c.typedAfter);
    EXPECT_EQ(dropped, c.dropped);
  }
}

// Until a switch is answered the framework names the input method before
// it: the pad notes what is current once the switch was made, and nothing
// after one that failed.
TEST(EditPadInputMethodTest, ASwitchOnItsWayIsNotTakenForTheUsersPick) {
  for (bool made : {true, false}) {
    SCOPED_TRACE(made ? "made" : "failed");
    DeferredInputMethodSwitch inputMethods;
    inputMethods.switching = true;
    inputMethods.current = "xkb:us::eng";
    std::string name = "table:wubi";
    EditPadInputMethod pad(inputMethods, name, "the pad's input method");
    pad.NoteCurrent();
    inputMethods.Answer();  // what the framework would answer now
    if (made) inputMethods.current = "table:wubi";
    inputMethods.Switched(made);
    inputMethods.Answer();
    EXPECT_EQ(name, "table:wubi");
  }
}

// The first switch goes to what the framework can switch to: the pad's own
// input method, else the first stand-in it can, else none, and then the
// keys are dropped (stderr and the pad say so, at every drop) rather than
// typed as letters. Keys typed and focus switches asked for while the
// question is on its way wait for its answer; a framework that cannot tell
// leaves the pad's own.
TEST(EditPadInputMethodTest, TheFirstSwitchGoesToAnInputMethodTheFrameworkCanSwitchTo) {
  struct Case {
    const char* name;
    InputMethodSwitch::Switchable switchable;
    const char* chosen;
    std::vector<std::string> activated;
    std::string typed;
    const char* reported;  // a line of stderr that says why
    int told;              // how often the pad is told nothing fits
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"Own",
       std::vector<std::string>{"cangjie", "zhengma"},
       "zhengma",
       {"zhengma"},
       "f|f1",
       "",
       0},
      {"StandIn",
       std::vector<std::string>{"cangjie"},
       "cangjie",
       {"cangjie"},
       "f|f1",
       "pelmora: the pad's input method zhengma cannot be made current (not among those the "
       "input-method framework can switch to); it uses cangjie instead\n",
       0},
      {"NothingFits",
       none,
       "zhengma",
       {},
       "",
       "pelmora: the pad's input method zhengma cannot be made current, nor can any of its "
       "stand-ins (the input-method framework can switch to none of zhengma, wbx, cangjie); "
       "the pad's keys are not typed\n"
       "pelmora: the pad's input method: no input method to switch to; the keys are dropped: f\n"
       "pelmora: the pad's input method: no input method to switch to; the keys are dropped: "
       "f1\n",
       3},
      {"CannotTell", std::nullopt, "zhengma", {"zhengma"}, "f|f1", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeInputMethodSwitch inputMethods;
    inputMethods.switchable = c.switchable;
    inputMethods.holdAnswers = true;
    std::string name = "zhengma";
    int dropped = 0;
    EditPadInputMethod pad(inputMethods, name, "the pad's input method", [&] { ++dropped; });
    std::string typed;
    auto type = [&](const std::string& keys) { typed += (typed.empty() ? "" : "|") + keys; };
    std::vector<std::string> told;
    testing::internal::CaptureStderr();
    pad.Choose({"wbx", "cangjie", "zhengma"}, [&](const std::string& m) { told.push_back(m); });
    pad.Activate();
    pad.Settle();
    pad.Type("f", type);
    EXPECT_EQ(typed, "") << "before the answer";
    EXPECT_TRUE(inputMethods.activated.empty()) << "before the answer";
    inputMethods.AnswerSwitchable();
    pad.Type("f1", type);
    pad.Activate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.reported);
    EXPECT_EQ(name, c.chosen);
    std::vector<std::string> activated = c.activated;
    if (!activated.empty()) activated.push_back(activated.front());
    EXPECT_EQ(inputMethods.activated, activated);
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(static_cast<int>(told.size()), c.told);
    EXPECT_EQ(dropped, c.told == 0 ? 0 : c.told - 1);
    for (const std::string& message : told) EXPECT_EQ(message, "No input method");
  }
}

// Another framework runs (one started after the program): the pad asks it
// again from its own input method, not from the stand-in or the user's pick
// under the framework before; of two questions on their way, the answer to
// the earlier counts for nothing. Before the first choice nothing is asked.
TEST(EditPadInputMethodTest, AnotherFrameworkIsAskedAgainFromThePadsOwnInputMethod) {
  FakeInputMethodSwitch inputMethods;
  inputMethods.holdAnswers = true;
  std::string name = "zhengma";
  EditPadInputMethod pad(inputMethods, name, "the pad's input method");
  pad.FrameworkChanged();
  EXPECT_TRUE(inputMethods.held.empty()) << "asked before the first choice";

  testing::internal::CaptureStderr();
  inputMethods.switchable = std::vector<std::string>{"cangjie"};
  pad.Choose({"cangjie"}, {});
  inputMethods.AnswerSwitchable();
  EXPECT_EQ(name, "cangjie");
  name = "shuangpin";  // the user's pick, as NoteCurrent notes it

  pad.FrameworkChanged();
  inputMethods.switchable = std::vector<std::string>{"zhengma", "cangjie"};
  pad.FrameworkChanged();
  pad.Activate();
  EXPECT_TRUE(inputMethods.activated.empty()) << "before the answer";
  inputMethods.AnswerSwitchable();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pelmora: the pad's input method zhengma cannot be made current (not among those "
            "the input-method framework can switch to); it uses cangjie instead\n");
  EXPECT_EQ(name, "zhengma");
  EXPECT_EQ(inputMethods.activated, std::vector<std::string>{"zhengma"});
}

// The framework that ran ends and none runs: the pad has no input method
// until one runs again. It learns so from the framework's news, or, when
// that has not come yet, from the switch itself before it types (a
// connection that broke); either way keys are dropped (not typed as they
// are), the composition goes, and the caption is told once; once another
// framework runs and can switch to the pad's input method, the caption is
// told "" without a key, and keys are typed again.
TEST(EditPadInputMethodTest, WhileTheFrameworkIsGoneKeysAreDroppedAndTheCaptionSaysSo) {
  for (const bool news : {true, false}) {
    SCOPED_TRACE(news ? "the framework's news came" : "found out before typing");
    FakeInputMethodSwitch inputMethods;
    inputMethods.switchable = std::vector<std::string>{"pinyin"};
    std::string name = "pinyin";
    int dropped = 0;
    EditPadInputMethod pad(inputMethods, name, "the pad's input method", [&] { ++dropped; });
    std::vector<std::string> told;
    pad.Choose({}, [&](const std::string& message) { told.push_back(message); });
    std::string typed;
    auto type = [&](const std::string& keys) { typed += (typed.empty() ? "" : "|") + keys; };
    pad.Type("hu", type);
    ASSERT_EQ(typed, "hu");

    testing::internal::CaptureStderr();
    inputMethods.gone = true;
    if (news) pad.FrameworkChanged();
    pad.Activate();
    pad.Type("1", type);
    pad.Type("ni", type);
    EXPECT_EQ(typed, "hu");
    EXPECT_EQ(pad.Unavailable(), "No input method");
    EXPECT_EQ(told, std::vector<std::string>(3, "No input method"));
    // The framework's news drops the composition too.
    EXPECT_EQ(dropped, news ? 3 : 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "pelmora: the pad's input method: the input-method framework has ended and none "
              "runs; the pad's keys are not typed until one does\n"
              "pelmora: the pad's input method: no input method to switch to; the keys are "
              "dropped: 1\n"
              "pelmora: the pad's input method: no input method to switch to; the keys are "
              "dropped: ni\n");
    EXPECT_EQ(inputMethods.activated, std::vector<std::string>{}) << "a switch with none to ask";

    inputMethods.gone = false;
    pad.FrameworkChanged();
    EXPECT_EQ(pad.Unavailable(), "");
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told.back(), "");
    pad.Activate();
    pad.Type("ni", type);
    EXPECT_EQ(typed, "hu|ni");
    EXPECT_EQ(inputMethods.activated, std::vector<std::string>{"pinyin"});
  }
}

// "No input method" because the framework could switch to none of the
// pad's input methods: the framework started again with one of them, and
// the caption is told "" once the answer came, without a key.
TEST(EditPadInputMethodTest, NoInputMethodEndsOnceAnotherFrameworkCanSwitchToOne) {
  FakeInputMethodSwitch inputMethods;
  inputMethods.switchable = std::vector<std::string>{};
  inputMethods.holdAnswers = true;
  std::string name = "zhengma";
  EditPadInputMethod pad(inputMethods, name, "the pad's input method");
  std::vector<std::string> told;
  testing::internal::CaptureStderr();
  pad.Choose({"wbx"}, [&](const std::string& message) { told.push_back(message); });
  inputMethods.AnswerSwitchable();
  ASSERT_EQ(told, std::vector<std::string>{"No input method"});
  inputMethods.switchable = std::vector<std::string>{"wbx"};
  pad.FrameworkChanged();
  EXPECT_EQ(pad.Unavailable(), "No input method") << "before the answer";
  inputMethods.AnswerSwitchable();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pad.Unavailable(), "");
  EXPECT_EQ(told, (std::vector<std::string>{"No input method", ""}));
  EXPECT_EQ(name, "wbx");
}

}  // namespace
}  // namespace korvane::pelmora
