// The input method an edit pad makes current, as both pads keep it: made
// current again only when the framework answers with another one, the
// user's pick noted when the edit pad loses the focus, and answers that
// come after the pad is gone left alone.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace korvane::pelmora
