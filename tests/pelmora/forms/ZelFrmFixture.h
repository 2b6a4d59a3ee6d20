// A shape-code pad over a recording window, keystroke sender, clipboard,
// launcher and settings, with strokes drawn through its grid label.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/forms/ZelFrm.h"

namespace korvane::pelmora {

// Sets up a shape-code pad whose surroundings are all fakes, so a test can draw strokes and read
// back what the pad did. FakeZelWindow holds the window state the form asks for and records its
// calls. Pad builds the form over that window and passes it callbacks that log keystrokes, hint
// lookups and the texts handed to the pinyin window. A test prepares settings or input methods,
// calls Load, sends strokes and then compares the logs.
class FakeZelWindow : public ZelFrmWindow {
 public:
  std::pair<double, double> Position() override { return {left, top}; }
  bool MoveTo(double l, double t) override {
    // Besides being logged, the move changes the position reported afterwards, so a slide and the
    // return from it build on each other as with a real window.
    moves.push_back({l, t});
    left = l;
    top = t;
    return true;
  }
  std::pair<double, double> ClientSize() override { return {clientWidth, clientHeight}; }
  std::pair<double, double> ScreenSize() override { return {screenWidth, screenHeight}; }
  void SetCaption(const std::string& c) override { caption = c; }
  void PlaceEditPad(const TwipsRect& r) override { editPad = r; }
  std::string EditText() override { return text; }
  void SetEditText(const std::string& t) override { text = t; }
  void PutCaretAtEnd() override { ++caretMoves; }
  // Only recorded; text stays as it was, so a test must look in replaced for what was inserted.
  void ReplaceSelection(const std::string& t) override { replaced.push_back(t); }
  void Hide() override { hidden = true; }
  void Repaint() override {}
  void ShowMessage(const std::string& m) override { messages.push_back(m); }

  double left = 1500, top = 3000;
  double clientWidth = 4365, clientHeight = 1905, screenWidth = 19200, screenHeight = 10800;
  std::vector<std::pair<double, double>> moves;
  std::string caption, text;
  TwipsRect editPad;
  int caretMoves = 0;
  std::vector<std::string> messages;
  std::vector<std::string> replaced;
  bool hidden = false;
};

struct Pad {
  // hints: the phrase-hint lookup behind the recording one (none: no hints).
  explicit Pad(std::optional<std::string> layoutFile = std::nullopt, PhraseHintLookup hints = {})
      : layout(std::move(layoutFile)),
        form(window,
             ZelFrmServices{[this](const std::string& k) {
                              // Both key senders write to this one list, which keeps their common
                              // order; the other one marks its entries with "wait:".
                              typed.push_back(k);
                              return true;
                            },
                            clipboard, inputMethods, launcher, settings, [this] { return layout; },
                            [this, hints = std::move(hints)](const std::string& code, auto& texts,
                                                             auto& slots) {
                              // Logged before the lookup, so codes that find no hint are counted
                              // too.
                              lookedUp.push_back(code);
                              return hints ? hints(code, texts, slots) : false;
                            },
                            [this](const std::string& k) {
                              typed.push_back("wait:" + k);
                              return true;
                            },
                            [] { return std::string("/home/u/.config/korvane/wordinput.txt"); },
                            [this](const std::string& t) { pinyinShownWith.push_back(t); }}) {}
  // Separate from the constructor so that a test can change the settings or the switchable input
  // methods before the form reads them.
  void Load() { form.FormLoad(); }
  // A left stroke on the grid from one key to another, by column-first names.
  static std::pair<double, double> Middle(const std::string& key) {
    // The letter's position in the string is its column: "a2" has column 4 and row 1, giving 405 *
    // 4 + 200 = 1820 and 405 + 200 = 605. The key must be one of these letters followed by a digit
    // from 1 to 3.
    int column = static_cast<int>(std::string("eiovaj").find(key[0]));
    return {405.0 * column + 200, 405.0 * (key[1] - '1') + 200};
  }
  // From "vl": a tap on the special key; to "^": a release above the grid.
  void Stroke(const std::string& from, const std::string& to) {
    if (from == "vl") {
      form.MouseDown("Label7", 1, 1, 100, 100);
      form.MouseUp("Label7", 1, 1, 100, 100);
      return;
    }
    auto [x0, y0] = Middle(from);
    auto [x1, y1] = to == "^" ? std::pair<double, double>{1000, -300} : Middle(to);
    form.MouseDown("Label11", -1, 1, x0, y0);
    // The release goes to the label that took the press, even when the point lies outside it, as
    // with y at -300.
    form.MouseUp("Label11", -1, 1, x1, y1);
  }
  std::optional<std::string> layout;
  FakeZelWindow window;
  FakeClipboard clipboard;
  FakeInputMethodSwitch inputMethods;
  FakeLauncher launcher;
  FakeSettings settings;
  std::vector<std::string> typed;
  std::vector<std::string> lookedUp;  // the codes of the phrase-hint lookups
  std::vector<std::string> pinyinShownWith;
  // Declared last because it takes references to the fakes above, and its callbacks hold this
  // Pad's address; the Pad must therefore stay where it was built.
  ZelFrm form;
};

}  // namespace korvane::pelmora
