// What an edit pad was composing when its input-method framework went is
// not committed, and nothing else is held back: the input-method events and
// keys a QLineEdit gets from Qt's input context, with a fake switch that
// says which framework run is known and which one runs now. (The real
// modules and frameworks are driven in the pads' e2e tests.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "pelmora/app/StrandedComposition.h"
#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {
namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "stranded_composition_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// One step: what comes to the edit pad, or what happens to the framework.
struct Step {
  enum Kind { Compose, Commit, Key, FrameworkGoes, Drop, Restarted, Ended } kind;
  std::string text;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  const char* kept;  // the edit pad's text at the end
  // No framework runs when the edit pad is made.
  bool noneAtFirst = false;
};

class StrandedCompositionTest : public ::testing::TestWithParam<Case> {};

TEST_P(StrandedCompositionTest, KeepsOnlyWhatWasPickedOrTyped) {
  EnsureApplication();
  FakeInputMethodSwitch inputMethods;
  inputMethods.run = inputMethods.runsNow = GetParam().noneAtFirst ? "" : "fcitx5 :1.1";
  QLineEdit edit;
  StrandedComposition stranded(&edit, inputMethods);
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::Compose: {
        QInputMethodEvent compose(QString::fromStdString(step.text), {});
        QApplication::sendEvent(&edit, &compose);
        break;
      }
      case Step::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromStdString(step.text));
        QApplication::sendEvent(&edit, &commit);
        break;
      }
      case Step::Key: {
        const QString text = QString::fromStdString(step.text);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (text[0].unicode() - 'a'), Qt::NoModifier,
                      text);
        QApplication::sendEvent(&edit, &key);
        break;
      }
      case Step::FrameworkGoes:
        // The bus says so; the switch has not heard of it yet.
        inputMethods.runsNow = "";
        break;
      case Step::Ended:
        // The switch has heard that none runs.
        inputMethods.run = inputMethods.runsNow = "";
        break;
      case Step::Restarted:
        // The switch has heard of the new run, which runs.
        inputMethods.run = inputMethods.runsNow = "fcitx5 :1.2";
        break;
      case Step::Drop:
        stranded.DropComposition();
        break;
    }
  }
  EXPECT_EQ(edit.text().toStdString(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrandedCompositionTest,
    ::testing::Values(
        // The module commits the letters as it hears that the framework went.
        Case{"CleanUpAfterTheFrameworkWent",
             {{Step::Compose, "ni"}, {Step::FrameworkGoes, ""}, {Step::Commit, "ni"}},
             ""},
        // The same commit while the framework runs is the user's (Enter).
        Case{"TheSameCommitWhileItRuns", {{Step::Compose, "ni"}, {Step::Commit, "ni"}}, "ni"},
        // A pick is never the letters: it goes through whatever the bus says.
        Case{"APickAsItWent",
             {{Step::Compose, "ni"}, {Step::FrameworkGoes, ""}, {Step::Commit, "你"}},
             "你"},
        // The reset that drops the composition commits it, at once or later.
        Case{"TheResetsCommit",
             {{Step::Compose, "k"}, {Step::Restarted, ""}, {Step::Drop, ""}, {Step::Commit, "k"}},
             ""},
        // A new composition after the drop: its own letters are the user's.
        Case{"ANewCompositionAfterTheDrop",
             {{Step::Compose, "ni"},
              {Step::Restarted, ""},
              {Step::Drop, ""},
              {Step::Compose, "ni"},
              {Step::Commit, "ni"},
              {Step::Compose, "hao"},
              {Step::Commit, "好"}},
             "ni好"},
        // Keys that come back from a framework as it went, before the
        // switch heard of it and just after the drop.
        Case{"KeysBackBeforeTheSwitchHeard",
             {{Step::FrameworkGoes, ""}, {Step::Key, "n"}, {Step::Key, "i"}},
             ""},
        Case{"KeysBackAfterTheDrop",
             {{Step::Restarted, ""}, {Step::Drop, ""}, {Step::Key, "n"}},
             ""},
        Case{"KeysBackAfterTheDropForNone",
             {{Step::Ended, ""}, {Step::Drop, ""}, {Step::Key, "n"}},
             ""},
        // A framework that came where none ran took no keys before: the
        // keys it passes on at once are typed.
        Case{"KeysAfterAFrameworkCame",
             {{Step::Restarted, ""}, {Step::Drop, ""}, {Step::Key, "k"}},
             "k",
             true},
        // Keys a running framework passes on are typed.
        Case{"KeysWhileItRuns", {{Step::Key, "k"}, {Step::Key, "a"}}, "ka"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::pelmora
