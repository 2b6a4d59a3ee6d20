// The shape-code pad's model: the layout file, loading, the composition
// sender and its keystrokes, the caption echo, the hint and pad labels, the
// radical panels, grid strokes, the slide, key colours and the edit pad.
#include <gtest/gtest.h>

#include <map>

#include "shapecode/PhraseHints.h"
#include "tests/pelmora/forms/ZelFrmFixture.h"

namespace korvane::pelmora {
namespace {

TEST(ZelFrmLayout, TheFirstLineOfTheLayoutFile) {
  const int32_t kDefault = kDefaultImeLayout;
  struct Case {
    std::optional<std::string> file;
    int32_t previous;
    int32_t layout;
  };
  const Case cases[] = {
      {std::nullopt, 0, kDefault},
      {"-534771708", 0, kDefault},
      {"-534771708\n", 0, kDefault},
      {"&HE0200804", 0, kDefault},
      {"&h4090409\r\n", 0, 0x04090409},
      {"0", 0, kDefault},
      {"abc", 0, kDefault},
      {"\n123", 0, kDefault},  // an empty first line; the second is never read
      {"", 0, kDefault},
      {"3760195588", 0, kDefault},
      {"2147483648", 0, kDefault},
      {"-2147483648", 0, INT32_MIN},
      {" 123 ", 0, 123},
      {"123\n456", 0, 123},
      {"+77", 0, 77},
      {"1.5", 0, 2},
      {"2.5", 0, 2},
      {"-3.5", 0, -4},
      {"12abc", 0, kDefault},
      {"&H", 0, kDefault},
      {"&H123456789", 0, kDefault},
      {"abc", 55, 55},  // a line that is no number keeps the layout loaded before
      {std::nullopt, 55, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? "\"" + *c.file + "\"" : "no file");
    EXPECT_EQ(LayoutFromFile(c.file, c.previous), c.layout);
  }
}

TEST(ZelFrmLayout, LoadingActivatesTheInputMethodTheLayoutNames) {
  {
    Pad pad;  // no layout file: the default layout's table input method
    pad.Load();
    EXPECT_EQ(pad.form.ImeLayout, kDefaultImeLayout);
    EXPECT_EQ(pad.inputMethods.activated, std::vector<std::string>{kDefaultShapeCodeInputMethod});
  }
  {
    Pad pad("&H4090409");
    pad.settings.values[{kInputMethodsSection, "04090409"}] = " keyboard-us ";
    pad.Load();
    EXPECT_EQ(pad.inputMethods.activated, std::vector<std::string>{"keyboard-us"});
  }
  {
    Pad pad("12345");  // named nowhere: nothing is switched
    pad.Load();
    EXPECT_EQ(pad.form.ImeLayout, 12345);
    EXPECT_EQ(pad.form.ImeInputMethod, "");
    EXPECT_EQ(pad.inputMethods.current, "");
  }
}

// The framework cannot switch to the input method named: a table input
// method it can switch to is taken, and stderr says which one and why; with
// none, the pad's caption and stderr say so and a tap types nothing.
TEST(ZelFrmLayout, AnInputMethodTheFrameworkCannotSwitchToGivesWayToATableItCan) {
  struct Case {
    const char* named;                    // in the settings ("" for none: the default one)
    std::vector<std::string> switchable;  // what the framework can switch to
    const char* taken;
    std::vector<std::string> typed;  // by a tap on 扌 (f)
    const char* said;
  };
  const Case cases[] = {
      {"", {"keyboard-us", "cangjie", "wbx"}, "wbx", {"f"},
       "pelmora: the shape-code pad's input method zhengma cannot be made current (not among "
       "those the input-method framework can switch to); it uses wbx instead\n"},
      {"wubi-missing", {"table:wubi-jidian86"}, "table:wubi-jidian86", {"f"},
       "pelmora: the shape-code pad's input method wubi-missing cannot be made current (not "
       "among those the input-method framework can switch to); it uses table:wubi-jidian86 "
       "instead\n"},
      {"cangjie", {"cangjie", "wbx"}, "cangjie", {"f"}, ""},
      {"erbi-missing", {"keyboard-us"}, "erbi-missing", {},
       "pelmora: the shape-code pad's input method erbi-missing cannot be made current, nor can "
       "any of its stand-ins (the input-method framework can switch to none of erbi-missing, "
       "wbx, cangjie, zrm, erbi, qxm, wanfeng, table:wubi-jidian86, table:wubi-haifeng86); the "
       "pad's keys are not typed\n"
       "pelmora: the shape-code pad's input method: no input method to switch to; the keys are "
       "dropped: f\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const std::string named = *c.named ? c.named : kDefaultShapeCodeInputMethod;
    Pad pad;
    if (*c.named) pad.settings.values[{kInputMethodsSection, LayoutKey(kDefaultImeLayout)}] = named;
    pad.inputMethods.switchable = c.switchable;
    testing::internal::CaptureStderr();
    pad.Load();
    pad.Stroke("i3", "i3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(pad.form.ImeInputMethod, c.taken);
    EXPECT_EQ(pad.typed, c.typed);
    if (c.typed.empty()) {
      EXPECT_TRUE(pad.inputMethods.activated.empty());
      EXPECT_EQ(pad.window.caption, "No input method");
    } else {
      EXPECT_EQ(pad.inputMethods.activated, std::vector<std::string>{c.taken});
    }
  }
}

// fcitx5 ends with the pad loaded and none other runs: a tap types nothing
// (its composition and echo go), the caption says "No input method"; once
// a framework runs again the caption is the pad's title, without a tap.
TEST(ZelFrmLayout, AFrameworkThatEndedLeavesNoInputMethodUntilOneRunsAgain) {
  Pad pad;
  pad.inputMethods.switchable = std::vector<std::string>{kDefaultShapeCodeInputMethod};
  testing::internal::CaptureStderr();
  pad.Load();
  pad.Stroke("i3", "i3");
  ASSERT_EQ(pad.typed, std::vector<std::string>{"f"});
  pad.inputMethods.gone = true;
  pad.form.InputMethodFrameworkChanged();
  EXPECT_EQ(pad.window.caption, "No input method");
  pad.Stroke("i3", "i3");
  EXPECT_EQ(pad.typed, std::vector<std::string>{"f"});
  EXPECT_EQ(pad.window.caption, "No input method");
  pad.inputMethods.gone = false;
  pad.form.InputMethodFrameworkChanged();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pad.window.caption, kZelFrmTitle);
  pad.Stroke("i3", "i3");
  EXPECT_EQ(pad.typed, (std::vector<std::string>{"f", "f"}));
  EXPECT_EQ(pad.window.caption, "扌");
}

// With no input method to type into, every key the pad would type is
// dropped, the digits of the candidate pad's number block alone excepted:
// with nothing composed they go into the edit pad as text. That is a tap
// on cell 2, 3 or 6 (4, 1, 7) and a stroke from one of them out of the pad
// to the right or above (5, 2, 8) or to the left or below (6, 3, 9). Every
// stroke between cells, from any cell out of the pad, and with another
// button is checked, also after a tap on the grid (its composition dropped
// with its keys).
TEST(ZelFrmLayout, UnderNoInputMethodOnlyTheNumberBlockTypes) {
  Pad pad;
  pad.inputMethods.switchable = std::vector<std::string>{"keyboard-us"};
  testing::internal::CaptureStderr();
  pad.Load();
  pad.form.Text1Change();
  ASSERT_EQ(pad.window.caption, "No input method");
  // The middle of each cell, and the points out of the pad.
  auto middle = [](int cell) {
    return std::pair<double, double>{600.0 * ((cell - 1) / 3) + 300, 405.0 * ((cell - 1) % 3) + 200};
  };
  const std::pair<const char*, std::pair<double, double>> outside[] = {
      {"right", {1500, 600}}, {"above", {300, -100}}, {"left", {-100, 600}}, {"below", {300, 1400}}};
  const std::map<std::string, std::string> digits = {
      {"2-2", "4"},     {"3-3", "1"},     {"6-6", "7"},     {"2-right", "5"}, {"2-above", "5"},
      {"3-right", "2"}, {"3-above", "2"}, {"6-right", "8"}, {"6-above", "8"}, {"2-left", "6"},
      {"2-below", "6"}, {"3-left", "3"},  {"3-below", "3"}, {"6-left", "9"},  {"6-below", "9"}};
  for (bool afterGridTap : {false, true}) {
    for (int start = 1; start <= 6; ++start) {
      std::vector<std::pair<std::string, std::pair<double, double>>> ends;
      for (int end = 1; end <= 6; ++end) ends.push_back({std::to_string(end), middle(end)});
      for (const auto& [name, point] : outside) ends.push_back({name, point});
      for (const auto& [end, point] : ends) {
        const std::string stroke = std::to_string(start) + "-" + end;
        SCOPED_TRACE(stroke + (afterGridTap ? " after a grid tap" : ""));
        if (afterGridTap) pad.Stroke("i3", "i3");
        EXPECT_EQ(pad.form.CompositionCode, "");
        pad.window.replaced.clear();
        const auto [x0, y0] = middle(start);
        pad.form.MouseDown("Label13", 0, 1, x0, y0);
        pad.form.MouseUp("Label13", 0, 1, point.first, point.second);
        const auto digit = digits.find(stroke);
        EXPECT_EQ(pad.window.replaced, digit == digits.end()
                                           ? std::vector<std::string>{}
                                           : std::vector<std::string>{digit->second});
        // Another button on the cell.
        pad.form.MouseDown("Label13", 0, 2, x0, y0);
        pad.form.MouseUp("Label13", 0, 2, x0, y0);
      }
    }
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(pad.typed.empty()) << pad.typed.front();
  EXPECT_TRUE(pad.inputMethods.activated.empty());
}

TEST(ZelFrmLayout, TheEditPadKeepsTheInputMethodActiveWhenItLostTheFocus) {
  Pad pad;
  pad.Load();
  pad.inputMethods.current = "pinyin";  // the user switched while typing
  pad.form.Text1LostFocus();
  pad.inputMethods.current = "keyboard-us";
  pad.form.Text1GotFocus();
  EXPECT_EQ(pad.inputMethods.current, "pinyin");
  EXPECT_EQ(pad.window.caretMoves, 1);
  // No framework to ask: the pad keeps its own.
  pad.inputMethods.current = "";
  pad.form.Text1LostFocus();
  EXPECT_EQ(pad.form.ImeInputMethod, "pinyin");
}

struct SendCase {
  const char* name;
  std::vector<std::string> tokens;
  std::vector<std::string> typedKeys;  // everything injected, in order
  const char* suffix;
  const char* typedImeKeys;
  const char* imeKeyLengths;
  const char* tokenLengths;
  const char* code;
};

TEST(ZelFrmComposition, SuffixRulesAndWhatIsTyped) {
  const SendCase cases[] = {
      {"taps then a stroke",
       {"1a", "3i", "hv6"},
       {"k", "f", "uf"},
       "",
       "kfuf",
       "112",
       "223",
       "1a3ihv6"},
      {"stroke then taps",
       {"f4", "1o", "2o"},
       {"{ESC}", "kh,", "{ESC}", "khd,", "{ESC}", "khdo"},
       ",",
       "khdo",
       "211",
       "222",
       "f41o2o"},
      {"tap then stroke", {"2i", "7o"}, {"i", "{ESC}", "imda"}, "a", "imd", "12", "22", "2i7o"},
      {"two strokes",
       {"a5", "7o"},
       {"{ESC}", "kx,", "{ESC}", "kxmd"},
       ",a",
       "kxmd",
       "22",
       "22",
       "a57o"},
      {"tap then tap", {"2i", "3a"}, {"i", "r"}, "", "ir", "11", "22", "2i3a"},
      {"seven taps",
       {"1a", "1a", "1a", "1a", "1a", "1a", "2o"},
       {"k", "k", "k", "k", "k", "k", "o"},
       "",
       "kkkkkk",
       "111111",
       "2222222",
       "1a1a1a1a1a1a2o"},
      {"four strokes",
       {"a5", "a5", "a5", "7o"},
       {"{ESC}", "kx,", "{ESC}", "kxkx", "{ESC}", "kxkxkx", "{ESC}", "kxkxkx"},
       ",a",
       "kxkxkx",
       "2222",
       "2222",
       "a5a5a57o"},
      {"the special token", {"vl"}, {"{ESC}", "mm,"}, ",", "mm", "2", "2", "vl"},
      {"no token repeats the last letters",
       {"1a", "A5"},
       {"k", "{ESC}", "kka"},
       "a",
       "kk",
       "11",
       "22",
       "1aA5"},
      {"an empty first token", {""}, {""}, "", "", "", "", ""},
      {"an empty token after a tap", {"1a", ""}, {"k", "{ESC}", "kk,"}, ",", "kk", "11", "2", "1a"},
      {"an empty second token",
       {"f4", ""},
       {"{ESC}", "kh,", "{ESC}", "khkh"},
       ",",
       "khkh",
       "22",
       "2",
       "f4"},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    for (const std::string& t : c.tokens) pad.form.SendComposition(t);
    EXPECT_EQ(pad.typed, c.typedKeys);
    EXPECT_EQ(pad.form.ImeKeySuffix, c.suffix);
    EXPECT_EQ(pad.form.TypedImeKeys, c.typedImeKeys);
    EXPECT_EQ(pad.form.ImeKeyLengths, c.imeKeyLengths);
    EXPECT_EQ(pad.form.TokenLengths, c.tokenLengths);
    EXPECT_EQ(pad.form.CompositionCode, c.code);
  }
}

TEST(ZelFrmComposition, ReplayRecordsItsTokensAndTheLastLettersStay) {
  Pad pad;
  pad.Load();
  pad.form.ReplayComposition("1a");
  pad.form.ReplayComposition("a5");
  EXPECT_EQ(pad.form.ReplayTokens, "1aa5");
  EXPECT_EQ(pad.typed, (std::vector<std::string>{"k", "{ESC}", "kkxa"}));
  pad.form.ResetComposition();
  EXPECT_EQ(pad.form.CompositionCode, "");
  EXPECT_EQ(pad.form.LastImeKeys, "kx");
}

// What each reset empties: the code, the stroke records and the echo by
// ResetComposition, the replayed tokens too by FullReset; the last keys
// typed stay.
TEST(ZelFrmComposition, EachResetEmptiesItsFieldsAndKeepsTheOthers) {
  struct Case {
    const char* name;
    void (ZelFrm::*reset)();
    bool replayEmptied;
  };
  const Case cases[] = {{"ResetComposition", &ZelFrm::ResetComposition, false},
                        {"FullReset", &ZelFrm::FullReset, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    ZelFrm& f = pad.form;
    std::string* emptied[] = {&f.CompositionCode, &f.TypedImeKeys, &f.ImeKeyLengths,
                              &f.TokenLengths,    &f.StartCells,   &f.EndCells,
                              &f.StrokeKinds,     &f.StrokeEcho,   &f.ImeKeySuffix};
    for (std::string* field : emptied) *field = "x";
    f.ReplayTokens = "1a";
    f.LastImeKeys = "kx";
    (f.*c.reset)();
    for (std::string* field : emptied) EXPECT_EQ(*field, "");
    EXPECT_EQ(f.ReplayTokens, c.replayEmptied ? "" : "1a");
    EXPECT_EQ(f.LastImeKeys, "kx");
  }
}

TEST(ZelFrmComposition, EchoInTheCaption) {
  struct Echo {
    const char *start, *end, *piece;
  };
  const Echo cases[] = {
      {"1a", "a1", "(忄忄)"},
      {"vl", "vl", "井"},
      {"2o", "2o", "口"},
      {"1a", "", "(忄)"},
      {"1a", "3i", "(忄扌)"},
      {"1a", "1a", "忄"},
      {"xx", "xx", ""},
      {"", "", ""},
      {"vl", "1a", "(忄)"},
      {"9z", "z9", ""},
      {"", "2o", "(口)"},
      // The special key is no key: named the other way round, it is nothing.
      {"vl", "lv", ""},
  };
  for (const Echo& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "," + c.end);
    Pad pad;
    pad.Load();
    EXPECT_EQ(pad.window.caption, kZelFrmTitle);
    pad.form.EchoStrokeInCaption("2j", "2j");
    pad.form.EchoStrokeInCaption(c.start, c.end);
    EXPECT_EQ(pad.form.StrokeEcho, std::string("之") + c.piece);
    EXPECT_EQ(pad.window.caption, pad.form.StrokeEcho);
  }
}

// A hint table that answers every code with the hints and slots given.
PhraseHintLookup Answering(const std::array<std::string, 6>& hints,
                           std::vector<std::pair<size_t, std::string>> slots = {}) {
  return [&hints, slots](const std::string&, std::array<std::string, 6>& texts,
                         std::array<std::string, 48>& pickSlots) {
    texts = hints;
    for (const auto& [slot, keys] : slots) pickSlots[slot] = keys;
    return true;
  };
}

TEST(ZelFrmHints, HintLabelsAreWrittenOnlyWhereTheyChanged) {
  std::array<std::string, 6> hints = {"0", "a/b", "", "", "", "*x"};
  Pad pad(std::nullopt, Answering(hints));
  pad.Load();
  pad.form.LookupHints("1a");
  EXPECT_EQ(pad.form.Find("Label10", 0)->caption, "");  // "0" equals the mark: not written
  EXPECT_EQ(pad.form.Find("Label10", 1)->caption, "a/b");
  EXPECT_EQ(pad.form.Find("Label10", 5)->caption, "*x");
  EXPECT_EQ(pad.form.ShownHints, pad.form.HintStrings);
  hints[0] = "中";
  pad.form.LookupHints("1a");
  EXPECT_EQ(pad.form.Find("Label10", 0)->caption, "中");
}

TEST(ZelFrmHints, PadLabelsShowTheLegendsAfterAChangeAndClearAtAPress) {
  Pad pad;
  pad.Load();
  pad.window.text = "中";
  pad.form.Text1Change();
  const PadLabel* cell3 = pad.form.Find("Label10", 8);
  EXPECT_EQ(cell3->caption, " 1 2  3");
  EXPECT_TRUE(cell3->opaque);
  EXPECT_EQ(pad.clipboard.calls, (std::vector<std::string>{"clear", "set:中"}));
  EXPECT_EQ(pad.form.PickSlot[40], "“”");
  pad.Stroke("o1", "o1");
  for (int n = 6; n < 12; ++n) {
    EXPECT_EQ(pad.form.Find("Label10", n)->caption, "") << n;
    EXPECT_FALSE(pad.form.Find("Label10", n)->opaque) << n;
  }
  // A lookup that finds nothing empties the hints and resets slots 0 to 35.
  EXPECT_TRUE(pad.form.HintNotFound);
  EXPECT_EQ(pad.form.PickSlot[35], "+1");
  EXPECT_EQ(pad.form.PickSlot[36], "、");
}

TEST(ZelFrmHints, EachGridStrokeShowsThePhraseHintsOfTheWholeCode) {
  Pad pad(std::nullopt, shapecode::ApplyBuiltInPhraseHints);
  pad.Load();
  auto cells = [&] {
    std::array<std::string, 6> shown;
    for (int n = 0; n < 6; ++n)
      shown[static_cast<size_t>(n)] = pad.form.Find("Label10", n)->caption;
    return shown;
  };
  const struct {
    const char* from;
    const char* to;
    const char* code;
    std::array<std::string, 6> cells;
    std::vector<std::pair<size_t, std::string>> picks;  // slot 0 to 35 not "+1"
  } strokes[] = {
      {"a1",
       "a1",
       "1a",
       {"小/", "木/", "长/丫", "少 丿", "丶/*", "术"},
       {{3, "+2"},
        {6, "+4"},
        {9, "+6"},
        {10, "+5"},
        {12, "+3"},
        {18, "+2"},
        {19, "+2"},
        {20, "+6"},
        {26, "+5"},
        {27, "+7"},
        {30, "+5"}}},
      {"a1", "a1", "1a1a", {"", "", "", "", "", ""}, {}},  // no key: the cells empty
      {"v1", "i2", "1a1ahv5", {"小将/少", "", "", "将", "", ""}, {{19, "+2"}}},
  };
  for (const auto& s : strokes) {
    SCOPED_TRACE(s.code);
    pad.Stroke(s.from, s.to);
    EXPECT_EQ(pad.form.CompositionCode, s.code);
    EXPECT_EQ(cells(), s.cells);
    EXPECT_EQ(pad.form.HintNotFound, s.cells == (std::array<std::string, 6>{}));
    for (size_t i = 0; i < 36; ++i) {
      std::string expected = "+1";
      for (const auto& [slot, keys] : s.picks)
        if (slot == i) expected = keys;
      EXPECT_EQ(pad.form.PickSlot[i], expected) << i;
    }
  }
  // The pick strokes type what the entry set: 1→4 of 1a1ahv5 its second
  // candidate; after the tap 3i, cell 1 out to the right the next page's
  // second, a slot that later lookups keep.
  auto pick = [&](double x0, double y0, double x1, double y1) {
    pad.form.MouseDown("Label13", 0, 1, x0, y0);
    pad.form.MouseUp("Label13", 0, 1, x1, y1);
    return pad.typed.back();
  };
  EXPECT_EQ(pick(10, 10, 610, 10), "2");
  EXPECT_EQ(pad.form.CompositionCode, "");
  pad.Stroke("i3", "i3");
  EXPECT_EQ(pad.form.CompositionCode, "3i");
  EXPECT_EQ(pick(10, 10, 1300, 10), "{pgdn}2");
  pad.Stroke("a1", "a1");
  EXPECT_EQ(pad.form.CompositionCode, "1a");
  EXPECT_EQ(pick(10, 10, 1300, 10), "{pgdn}2");
}

TEST(ZelFrmHints, RadicalPanelsDuringAStroke) {
  Pad pad;
  pad.Load();
  auto opaqueBoxes = [&](const char* name, std::initializer_list<int> boxes) {
    int n = 0;
    for (int b : boxes) n += pad.form.Find(name, b)->opaque;
    return n;
  };
  auto captions = [&](const char* name, int from, int to) {
    int n = 0;
    for (int i = from; i <= to; ++i) n += !pad.form.Find(name, i)->caption.empty();
    return n;
  };
  EXPECT_EQ(pad.form.Find("Label9", 22)->caption, "Cr　↑");
  auto [x, y] = Pad::Middle("a2");
  pad.form.MouseDown("Label11", -1, 1, x, y);
  EXPECT_EQ(opaqueBoxes("Label10", {12, 16, 21, 26, 30, 35}), 6);
  EXPECT_EQ(captions("Label10", 12, 39), 22);
  EXPECT_EQ(pad.form.Find("Label10", 39)->caption, "\uE82B");
  EXPECT_EQ(captions("Label9", 1, 29), 1);  // the design caption "Cr　↑" only
  auto [x1, y1] = Pad::Middle("o2");
  pad.form.MouseUp("Label11", -1, 1, x1, y1);
  EXPECT_EQ(opaqueBoxes("Label10", {12, 16, 21, 26, 30, 35}), 0);
  EXPECT_EQ(captions("Label10", 12, 39), 0);
  EXPECT_EQ(captions("Label9", 1, 29), 0);
  // Column e shows the left panel; column o none.
  std::tie(x, y) = Pad::Middle("e3");
  pad.form.MouseDown("Label11", -1, 1, x, y);
  EXPECT_EQ(opaqueBoxes("Label9", {1, 6, 11, 15, 20, 25}), 6);
  EXPECT_EQ(pad.form.Find("Label9", 22)->caption, "纟");
  pad.form.MouseUp("Label11", -1, 1, x, y);
  std::tie(x, y) = Pad::Middle("v1");
  pad.form.MouseDown("Label11", -1, 1, x, y);
  EXPECT_EQ(captions("Label9", 1, 29) + captions("Label10", 12, 39), 0);
}

TEST(ZelFrmGrid, ReleasesGiveTheirTokens) {
  struct Release {
    const char* name;
    const char* start;  // column first
    double x, y;
    const char* typedLast;  // the last keystrokes typed, "" for none
    const char* endCell;
    const char* kind;
  };
  const Release cases[] = {
      {"a tap", "o2", 1000, 600, "o", "2o", "s"},
      {"a stroke", "a1", 1800, 600, "kx,", "2a", "c"},  // a1 to a2: a5
      {"near-left band is column a", "a1", -100, 200, "k", "1a", "s"},
      {"far-left band is column j", "o1", -500, 600, "dw,", "2j", "c"},
      {"-382.5 is column j", "o1", -382.5, 200, "dj,", "1j", "c"},
      {"2835 is column e", "o1", 2835, 200, "de,", "1e", "c"},
      {"above names the start key", "o1", 3000, -300, "dd,", "o1", "z"},
      {"right region", "o1", 3300, 600, "dj,", "", "c"},
      {"below region", "o2", 100, 1300, "os,", "", "c"},  // m9: o2 to j3
      {"a line between keys", "o1", 810, 200, "", "", "c"},
      {"2430 exactly", "o1", 2430, 200, "", "", "c"},
      {"-765 above", "o1", -765, -10, "", "", "c"},
  };
  for (const Release& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    auto [x, y] = Pad::Middle(c.start);
    pad.form.MouseDown("Label11", -1, 1, x, y);
    pad.form.MouseUp("Label11", -1, 1, c.x, c.y);
    EXPECT_EQ(pad.typed.empty() ? "" : pad.typed.back(), std::string(c.typedLast));
    EXPECT_EQ(pad.form.EndCell, c.endCell);
    EXPECT_EQ(pad.form.StrokeKinds, c.kind);
  }
  // The stroke from a1 to a2 types the token a5's letters.
  Pad pad;
  pad.Load();
  pad.Stroke("a1", "a2");
  EXPECT_EQ(pad.form.CompositionCode, "a5");
  EXPECT_EQ(pad.typed.back(), "kx,");
  EXPECT_EQ(pad.window.caption, "(忄八)");
  EXPECT_EQ(pad.form.Find("Label2", 0)->back, 0xFFFF00u);
  EXPECT_EQ(pad.form.Find("Label2", 1)->back, 0xFFFF00u);
}

TEST(ZelFrmGrid, TheCancelCornerAbandonsTheComposition) {
  Pad pad;
  pad.Load();
  pad.Stroke("a1", "a2");
  auto [x, y] = Pad::Middle("o1");
  pad.form.MouseDown("Label11", -1, 1, x, y);
  pad.form.MouseUp("Label11", -1, 1, -1000, -10);
  EXPECT_EQ(pad.typed.back(), "{ESC}");
  EXPECT_EQ(pad.form.CompositionCode, "");
  // The stroke records are emptied together and stay in step.
  EXPECT_EQ(pad.form.StartCells, "");
  EXPECT_EQ(pad.form.EndCells, "");
  EXPECT_EQ(pad.form.StrokeKinds, "");
  // The echo pairs the start key with the end key of the stroke before.
  EXPECT_EQ(pad.window.caption, "(中八)");
  EXPECT_EQ(pad.form.Find("Label2", 0)->back, 0xC0C0C0u);
  EXPECT_TRUE(pad.form.Find("Label10", 6)->opaque);
}

TEST(ZelFrmGrid, APressOnALineHitsNoKey) {
  Pad pad;
  pad.Load();
  pad.Stroke("o1", "o1");
  pad.form.MouseDown("Label11", -1, 1, 405, 200);
  EXPECT_EQ(pad.form.PressedKey, "");
  EXPECT_EQ(pad.form.StartCells, "1o1o");
  size_t typed = pad.typed.size();
  pad.form.MouseUp("Label11", -1, 1, 1000, 200);  // no token: nothing is typed
  EXPECT_EQ(pad.form.CompositionCode, "1o");
  EXPECT_EQ(pad.typed.size(), typed);
  EXPECT_EQ(pad.form.EndCells, "1o1o");
  EXPECT_EQ(pad.form.StrokeKinds, "ss");
}

// The release looks the pending code up again where the stroke lands on a
// key, a band or above the grid, even with the empty token of a press that
// hit no key; a release that yields nothing (a line between keys, the gaps
// beside the grid, a region after a press that hit no key) looks nothing up
// and leaves the hints as the press emptied them.
TEST(ZelFrmGrid, OnlyAReleaseOnAKeyABandOrAboveOrWithARegionsTokenLooksUp) {
  struct Release {
    const char* name;
    double pressX, pressY, x, y;
    const char* code;     // CompositionCode after the stroke
    const char* hint;     // cell 1's hint after it
    size_t lookups;       // lookups after the first stroke's one
  };
  const Release cases[] = {
      {"press on a line, release on a key", 405, 200, 1000, 200, "1o", "[1o]", 1},
      {"press on a line, release in a band", 405, 200, -100, 200, "1o", "[1o]", 1},
      {"press on a line, release above", 405, 200, 1000, -300, "1o", "[1o]", 1},
      {"press on a line, release in the right region", 405, 200, 3300, 600, "1o", "", 0},
      {"press on a line, release below", 405, 200, 100, 1300, "1o", "", 0},
      {"release on a line between keys", 200, 200, 810, 200, "1o", "", 0},
      {"release at 2430", 200, 200, 2430, 200, "1o", "", 0},
      {"release at -765 above", 200, 200, -765, -10, "1o", "", 0},
      {"release at -800 on the left region's edge", 200, 200, -800, 0, "1o", "", 0},
      {"release below right of the last column", 200, 200, 2431, 1300, "1o", "", 0},
      {"e1 released in the right region", 200, 200, 3300, 600, "1or4", "[1or4]", 1},
  };
  for (const Release& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad(std::nullopt, [](const std::string& code, auto& texts, auto&) {
      texts[0] = "[" + code + "]";
      return true;
    });
    pad.Load();
    pad.Stroke("o1", "o1");
    ASSERT_EQ(pad.form.HintStrings[0], "[1o]");
    pad.form.MouseDown("Label11", -1, 1, c.pressX, c.pressY);
    EXPECT_EQ(pad.form.HintStrings[0], "");
    pad.form.MouseUp("Label11", -1, 1, c.x, c.y);
    EXPECT_EQ(pad.form.CompositionCode, c.code);
    EXPECT_EQ(pad.form.HintStrings[0], c.hint);
    EXPECT_EQ(pad.lookedUp.size(), 1 + c.lookups);
  }
}

// A press with another button on the grid is a left press in the candidate
// pad's first cell: it restores the key colours and starts a pad stroke
// there, so its release picks the tap on cell 1 whatever pad stroke went
// before.
TEST(ZelFrmGrid, AnotherButtonsPressIsAPressInTheFirstPadCell) {
  const std::array<std::string, 6> none;
  // Slot 2: a stroke from cell 3 to cell 1.
  Pad pad(std::nullopt, Answering(none, {{0, "+4"}, {2, "+8"}}));
  pad.Load();
  pad.form.MouseDown("Label13", 0, 1, 10, 820);  // a tap on cell 3
  pad.form.MouseUp("Label13", 0, 1, 10, 820);
  EXPECT_EQ(pad.form.PadStartCell, "+3");
  pad.Stroke("a1", "a2");
  EXPECT_EQ(pad.form.Find("Label2", 0)->back, 0xFFFF00u);
  pad.form.MouseDown("Label11", -1, 2, 100, 100);
  EXPECT_EQ(pad.form.Find("Label2", 0)->back, 0xC0C0C0u);
  EXPECT_EQ(pad.form.PadStartCell, "+1");
  pad.form.MouseUp("Label11", -1, 2, 100, 100);
  EXPECT_EQ(pad.typed.back(), "4");
}

TEST(ZelFrmGrid, AnotherButtonPicksTheFirstCandidateAndEndsTheComposition) {
  const std::array<std::string, 6> none;
  Pad pad(std::nullopt, Answering(none, {{0, "{pgdn}+3"}}));
  pad.Load();
  pad.form.MouseUp("Label11", -1, 2, 100, 100);  // no composition: "1"
  EXPECT_EQ(pad.typed.back(), "1");
  pad.Stroke("a1", "a2");
  pad.form.MouseDown("Label11", -1, 2, 100, 100);
  pad.form.MouseUp("Label11", -1, 2, 100, 100);
  EXPECT_EQ(pad.typed.back(), "{pgdn}3");
  EXPECT_EQ(pad.form.PickSlot[0], "{pgdn}3");
  EXPECT_EQ(pad.form.CompositionCode, "");
  EXPECT_EQ(pad.form.StartCells + pad.form.EndCells + pad.form.StrokeKinds, "");
}

TEST(ZelFrmPad, SlotsOfEveryStroke) {
  const int slots[8][6] = {
      {0, 1, 2, 3, 4, 5},       {7, 6, 8, 9, 10, 11},     {13, 14, 12, 15, 16, 17},
      {19, 20, 21, 18, 22, 23}, {25, 26, 27, 28, 24, 29}, {31, 32, 33, 34, 35, 30},
      {36, 37, 38, 39, 40, 41}, {42, 43, 44, 45, 46, 47},
  };
  for (int end = 1; end <= 8; ++end)
    for (int start = 1; start <= 6; ++start)
      EXPECT_EQ(PickSlotIndex(start, end), slots[end - 1][start - 1]) << start << " to " << end;
  EXPECT_EQ(PickSlotIndex(0, 1), -1);
  EXPECT_EQ(PickSlotIndex(1, 0), -1);
  const std::tuple<double, double, int> points[] = {
      {300, 200, 1}, {300, 600, 2}, {300, 1000, 3}, {900, 200, 4},  {900, 600, 5}, {900, 1000, 6},
      {600, 200, 0}, {300, 405, 0}, {0, 200, 0},    {1200, 200, 0}, {-1, -1, 0},
  };
  for (auto [x, y, cell] : points) EXPECT_EQ(PadCellAt(x, y), cell) << x << "," << y;
}

TEST(ZelFrmPad, StrokesTypeTheirSlotsDigitsOrCtrlSpace) {
  struct Case {
    const char* name;
    bool composing;
    double x0, y0, x1, y1;
    const char* typed;     // "" for nothing typed
    const char* replaced;  // digit put into the edit pad, "" for none
  };
  const Case cases[] = {
      {"tap on cell 4 types its slot", true, 900, 200, 900, 200, "3", ""},
      {"cell 1 to cell 4: slot 19", true, 300, 200, 900, 200, "5", ""},
      {"no composition: tap on cell 3 is 1", false, 300, 1000, 300, 1000, "", "1"},
      {"no composition: cell 6 out left is 9", false, 900, 1000, -50, 1000, "", "9"},
      {"cell 5 out below is Ctrl+Space", true, 900, 600, 900, 1300, "^ ", ""},
      {"no composition: tap on cell 5 types slot 24", false, 900, 600, 900, 600, "0", ""},
      {"a release on the column border sends nothing", true, 300, 200, 600, 200, "", ""},
      {"X -1, Y -1 is right-or-above: slot 36", true, 300, 200, -1, -1, "、", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    pad.form.Text1Change();  // the number pad's slots
    pad.form.PickSlot[18] = "+3";
    pad.form.PickSlot[19] = "+5";
    if (c.composing) pad.form.SendComposition("1a");
    pad.typed.clear();
    pad.form.MouseDown("Label13", 0, 1, c.x0, c.y0);
    pad.form.MouseUp("Label13", 0, 1, c.x1, c.y1);
    EXPECT_EQ(pad.typed.empty() ? "" : pad.typed.back(), std::string(c.typed));
    EXPECT_EQ(pad.window.replaced.empty() ? "" : pad.window.replaced.back(),
              std::string(c.replaced));
    EXPECT_EQ(pad.form.CompositionCode, "");
  }
  // The slot keeps its rewritten form.
  Pad pad;
  pad.Load();
  pad.form.PickSlot[18] = "+3";
  pad.form.MouseDown("Label13", 0, 1, 900, 200);
  pad.form.MouseUp("Label13", 0, 1, 900, 200);
  EXPECT_EQ(pad.form.PickSlot[18], "3");
}

TEST(ZelFrmPad, OtherButtonsPickByTheHints) {
  const std::array<std::string, 6> hints = {"a", "", "", "b", "", ""};
  Pad pad(std::nullopt, Answering(hints, {{19, "+7"}}));
  pad.Load();
  pad.form.MouseDown("Label13", 0, 2, 0, 0);
  pad.form.MouseUp("Label13", 0, 2, 0, 0);  // no composition: "2"
  EXPECT_EQ(pad.typed.back(), "2");
  // Hints in cells 1 and 4: the press starts in cell 1, the release ends in
  // cell 4: slot 19.
  pad.Stroke("a1", "a1");
  pad.form.MouseDown("Label13", 0, 2, 0, 0);
  pad.form.MouseUp("Label13", 0, 2, 0, 0);
  EXPECT_EQ(pad.typed.back(), "7");
  EXPECT_FALSE(pad.form.Dragging);
}

TEST(ZelFrmPad, ThePinyinKeyHandsTheTextOverThroughTheClipboard) {
  Pad pad;
  pad.form.MouseUp("Labelpy", -1, 1, 5, 5);  // no press on it: nothing
  EXPECT_FALSE(pad.window.hidden);
  pad.Load();
  pad.window.text = "中文";
  pad.form.MouseDown("Labelpy", -1, 1, 5, 5);
  EXPECT_EQ(pad.form.Find("Labelpy")->back, 0xC0C0C0u);
  pad.form.MouseUp("Labelpy", -1, 2, -500, 5);  // any button, anywhere
  EXPECT_EQ(pad.clipboard.calls, (std::vector<std::string>{"clear", "set:中文"}));
  EXPECT_TRUE(pad.window.hidden);
  EXPECT_EQ(pad.form.Find("Labelpy")->back, 0x80FFu);
  EXPECT_EQ(pad.pinyinShownWith, std::vector<std::string>{"中文"});
}

TEST(ZelFrmWindowTest, TheSlideAndTheReturn) {
  Pad pad;
  pad.Load();
  pad.form.MouseDown("Label11", -1, 1, 1000, 600);
  pad.form.MouseMove("Label11", -1, 1, 1400, 800);
  ASSERT_EQ(pad.window.moves.size(), 1u);
  EXPECT_EQ(pad.window.moves[0], (std::pair<double, double>{1500 + 500 - 700, 3000 + 300 - 400}));
  pad.form.MouseMove("Label11", -1, 3, 1400, 800);  // left and right held
  EXPECT_EQ(pad.window.moves.size(), 1u);
  pad.form.MouseUp("Label11", -1, 1, 1400, 800);
  EXPECT_EQ(pad.window.moves.back(), (std::pair<double, double>{1500, 3000}));
  // A window as high as the screen does not slide.
  pad.window.clientHeight = pad.window.screenHeight;
  pad.form.MouseDown("Label11", -1, 1, 1000, 600);
  size_t before = pad.window.moves.size();
  pad.form.MouseMove("Label11", -1, 1, 1400, 800);
  EXPECT_EQ(pad.window.moves.size(), before);
}

TEST(ZelFrmWindowTest, TheEditPadFillsTheRestOfTheClientArea) {
  const std::tuple<double, double, TwipsRect> cases[] = {
      {4365, 1905, {0, 1215, 4365, 690}},
      {4365, 1000, {0, 1215, 4365, 1000}},
      {4000, 1215, {0, 1215, 4000, 0}},
  };
  for (auto [w, h, rect] : cases) {
    Pad pad;
    pad.window.clientWidth = w;
    pad.window.clientHeight = h;
    pad.form.FormResize();
    EXPECT_EQ(pad.window.editPad, rect) << h;
  }
}

TEST(ZelFrmWindowTest, KeyColoursAndTheHelpViewer) {
  Pad pad;
  pad.Load();
  pad.form.ResetKeyColours();
  EXPECT_EQ(pad.form.Find("Label4", 1)->back, 0xC0C0C0u);
  pad.form.Text1DblClick();  // all keys cyan; the help viewer is missing
  for (const char* face : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(pad.form.Find(face, row)->back, 0xFFFF00u) << face << row;
  EXPECT_EQ(pad.window.messages.size(), 1u);
  EXPECT_TRUE(pad.launcher.calls.empty());
  pad.form.ResetKeyColours();
  EXPECT_EQ(pad.form.Find("Label6", 0)->back, 0xC0C0C0u);
  EXPECT_EQ(pad.form.Find("Label6", 1)->back, 0xFFFFFFu);
  pad.launcher.installed.insert("yelp");
  pad.form.Text1DblClick();
  ASSERT_EQ(pad.launcher.calls.size(), 1u);
  EXPECT_EQ(pad.window.messages.size(), 1u);
}

TEST(ZelFrmWindowTest, StackingOrderDecidesWhoTakesThePress) {
  Pad pad;
  struct Hit {
    double x, y;
    const char* name;
    int index;
  };
  const Hit hits[] = {
      {800, 100, "Label11", -1}, {3300, 100, "Label13", 0}, {100, 900, "Labelpy", -1},
      {100, 500, "Label19", -1}, {300, 900, "Label12", 1},  {300, 500, "Label8", 1},
      {300, 100, "Label7", 1},   {0, 100, "Label16", 2},    {4300, 1300, "", 0},
  };
  for (const Hit& h : hits) {
    const PadLabel* c = pad.form.LabelAt(h.x, h.y);
    if (!*h.name) {
      EXPECT_EQ(c, nullptr);
      continue;
    }
    ASSERT_NE(c, nullptr) << h.name;
    EXPECT_EQ(c->name, h.name);
    EXPECT_EQ(c->index, h.index);
  }
  // Every control once: the picture, the grid's overlay and 18 faces, the
  // pad's overlay and 12 cell labels, 57 radical items, the function keys'
  // 15 controls and the small keys' 10.
  EXPECT_EQ(pad.form.Controls().size(), 1u + 1 + 18 + 1 + 12 + 57 + 15 + 10);
}

TEST(ZelFrmKeys, BackspaceTakesBackTheLastToken) {
  struct Case {
    const char* name;
    std::vector<std::string> tokens;
    std::vector<std::string> typed;  // what the release types
    const char* code;
    const char* typedImeKeys;
  };
  const Case cases[] = {
      {"a tap", {"1a"}, {"{BS}"}, "", ""},
      {"a stroke after a tap", {"1a", "a5"}, {"{BS}", "{BS}"}, "1a", "k"},
      {"a lone stroke and its suffix", {"f4"}, {"{BS}", "{BS}", "{BS}"}, "", ""},
      {"two strokes and their suffix stay", {"f4", "a5"}, {"{BS}", "{BS}"}, "f4", "kh"},
      {"nothing pending", {}, {"{BS}", "{ESC}"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    for (const std::string& t : c.tokens) {
      pad.form.SendComposition(t);
      pad.form.StartCells += "1a";  // one record entry per token
      pad.form.EndCells += "1a";
      pad.form.StrokeKinds += "s";
    }
    pad.typed.clear();
    pad.form.MouseDown("Label8", 1, 1, 100, 100);
    pad.form.MouseUp("Label8", 1, 1, 100, 100);
    EXPECT_EQ(pad.typed, c.typed);
    EXPECT_EQ(pad.form.CompositionCode, c.code);
    EXPECT_EQ(pad.form.TypedImeKeys, c.typedImeKeys);
    // The stroke records keep one entry per token left.
    EXPECT_EQ(pad.form.StrokeKinds.size(), pad.form.TokenLengths.size());
    EXPECT_EQ(pad.form.StartCells.size(), 2 * pad.form.TokenLengths.size());
  }
}

TEST(ZelFrmKeys, FunctionKeysInsideAndOutside) {
  struct Case {
    const char* name;
    const char* key;
    int index;
    double x, y;  // the release, in the key
    std::vector<std::string> typed;
  };
  const Case cases[] = {
      {"Backspace dragged out clears the edit pad",
       "Label8",
       1,
       700,
       100,
       {"{BS}", "{BS}", "{BS}"}},
      {"Esc", "Label12", 1, 100, 100, {"{ESC}"}},
      {"Esc dragged out is Enter", "Label12", 1, 100, 500, {"{ENTER}"}},
      {"the key of Label19 dragged out", "Label19", -1, 300, 100, {"wait:^{~}"}},
      {"a click on the key of Label19 switches layouts", "Label19", -1, 100, 100, {"wait:^+"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    pad.window.text = "中文k";
    pad.form.MouseDown(c.key, c.index, 1, 50, 50);
    pad.form.MouseUp(c.key, c.index, 1, c.x, c.y);
    EXPECT_EQ(pad.typed, c.typed);
  }
}

TEST(ZelFrmKeys, TheSpecialKeyTypesItsTokenOrSwitchesTheCopyMode) {
  Pad pad;
  pad.Load();
  pad.form.MouseDown("Label7", 1, 1, 100, 100);
  EXPECT_EQ(pad.form.Find("Label9", 0)->back, 0xFFFF80u);
  pad.form.MouseUp("Label7", 1, 1, 100, 100);
  EXPECT_EQ(pad.typed, (std::vector<std::string>{"{ESC}", "mm,"}));
  EXPECT_EQ(pad.window.caption, "井");
  EXPECT_EQ(pad.form.StartCells + pad.form.EndCells + pad.form.StrokeKinds, "vlvll");
  EXPECT_EQ(pad.form.Find("Label9", 0)->back, 0xFF00u);
  // Dragged out: the copy mode goes off, then on again with a copy at once.
  pad.window.text = "字";
  pad.form.MouseDown("Label7", 1, 1, 100, 100);
  pad.form.MouseUp("Label7", 1, 1, 100, 600);
  EXPECT_FALSE(pad.form.CopyToClipboard);
  EXPECT_EQ(pad.form.Find("Label6", 72)->caption, "编辑");
  pad.form.Text1Change();
  EXPECT_TRUE(pad.clipboard.calls.empty());
  pad.form.MouseDown("Label7", 1, 1, 100, 100);
  pad.form.MouseUp("Label7", 1, 1, 700, 100);
  EXPECT_TRUE(pad.form.CopyToClipboard);
  EXPECT_EQ(pad.form.Find("Label6", 72)->caption, "拷贝");
  EXPECT_EQ(pad.clipboard.calls, std::vector<std::string>{"set:字"});
  EXPECT_EQ(pad.form.StartCells, "");  // the toggles leave no stroke behind
}

// Each key beside the grid shows a press on its face and, released on the
// key, comes back to the colour the pad was drawn in.
TEST(ZelFrmKeys, EachKeyShowsItsPressAndComesBackToItsColour) {
  struct Case {
    const char* key;
    int keyIndex;
    const char* face;
    int faceIndex;
    uint32_t held;
  };
  const Case cases[] = {
      {"Label7", 1, "Label9", 0, 0xFFFF80},     {"Label8", 1, "Label14", -1, 0xC0C0C0},
      {"Label12", 1, "Label15", -1, 0xFFFF80},  {"Label16", 2, "Label16", 3, 0xFFFF00},
      {"Label19", -1, "Label18", -1, 0xC0C000}, {"Labelpy", -1, "Labelpy", -1, 0xC0C0C0},
  };
  for (const Case& c : cases) {
    Pad pad;
    pad.Load();
    const uint32_t drawn = pad.form.Find(c.face, c.faceIndex)->back;
    pad.form.MouseDown(c.key, c.keyIndex, 1, 50, 50);
    EXPECT_EQ(pad.form.Find(c.face, c.faceIndex)->back, c.held) << c.key;
    pad.form.MouseUp(c.key, c.keyIndex, 1, 50, 50);
    EXPECT_EQ(pad.form.Find(c.face, c.faceIndex)->back, drawn) << c.key;
  }
}

TEST(ZelFrmKeys, HelpAndTheWordFile) {
  Pad pad;
  pad.Load();
  pad.launcher.installed.insert("yelp");
  pad.form.MouseDown("Label16", 2, 1, 50, 50);
  pad.form.MouseUp("Label16", 2, 1, 50, 50);  // a click: the help viewer
  ASSERT_EQ(pad.launcher.calls.size(), 1u);
  EXPECT_EQ(pad.launcher.calls[0].program, "yelp");
  pad.settings.values[{"Settings", "Editor"}] = "mousepad";
  pad.form.MouseDown("Label16", 2, 1, 50, 50);
  pad.form.MouseUp("Label16", 2, 1, 400, 50);  // dragged out: the word file
  ASSERT_EQ(pad.launcher.calls.size(), 2u);
  EXPECT_EQ(pad.launcher.calls[1].program, "mousepad");
  EXPECT_EQ(pad.launcher.calls[1].args,
            std::vector<std::string>{"/home/u/.config/korvane/wordinput.txt"});
  EXPECT_EQ(pad.form.Find("Label16", 3)->back, 0xE0E0E0u);
}

TEST(ZelFrmReplay, RulesReplay926KindStrings) {
  const std::string letters = "sczl";
  const int expected[7] = {0, 1, 13, 17, 37, 95, 763};
  int total = 0;
  std::vector<std::string> kinds = {""};
  for (int count = 1; count <= 6; ++count) {
    std::vector<std::string> longer;
    for (const std::string& k : kinds)
      for (char c : letters) longer.push_back(k + c);
    kinds = longer;
    int replayed = 0;
    for (const std::string& k : kinds) replayed += ReplayFor(k) != nullptr;
    EXPECT_EQ(replayed, expected[count]) << count << " strokes";
    total += replayed;
  }
  EXPECT_EQ(total, 926);
  const std::tuple<const char*, const char*, bool> patterns[] = {
      {"ss[c,l,z]", "ssc", true}, {"ss[c,l,z]", "sss", false}, {"ss[c,l,z]", "ss,", false},
      {"ss", "s", false},         {"s", "ss", false},          {"[c,l,s,z]ss", "lss", true},
  };
  for (auto [pattern, kind, match] : patterns)
    EXPECT_EQ(KindsMatch(pattern, kind), match) << pattern << " " << kind;
}

TEST(ZelFrmReplay, AClickOnTheEditPadTypesTheStrokesAgainInAnotherSegmentation) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> strokes;  // column first; "vl" the special key
    std::vector<std::string> typed;                            // what the click types
    const char* replayTokens;
    const char* caption;
  };
  const Case cases[] = {
      {"a tap alone", {{"o1", "o1"}}, {"{ESC}"}, "", "中"},
      {"a stroke backwards", {{"o1", "a2"}}, {"{ESC}", "{ESC}", "xd,"}, "d7", "(八中)"},
      {"two taps are one stroke",
       {{"o1", "o1"}, {"a2", "a2"}},
       {"{ESC}", "{ESC}", "dx,"},
       "k5",
       "(中八)"},
      {"two taps on one key name it",
       {{"o1", "o1"}, {"o1", "o1"}},
       {"{ESC}", "{ESC}", "dd,"},
       "o1",
       "(中中)"},
      {"a tap, then the special key",
       {{"o1", "o1"}, {"vl", "vl"}},
       {"{ESC}", "{ESC}", "mm,", "{ESC}", "mmd,"},
       "vl1o",
       "井中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    for (const auto& [from, to] : c.strokes) pad.Stroke(from, to);
    pad.typed.clear();
    pad.form.Text1Click();
    EXPECT_EQ(pad.typed, c.typed);
    EXPECT_EQ(pad.form.ReplayTokens, c.replayTokens);
    EXPECT_EQ(pad.form.CompositionCode, c.replayTokens);
    EXPECT_EQ(pad.window.caption, c.caption);
    // A second click replays the same strokes the same way.
    pad.typed.clear();
    pad.form.Text1Click();
    EXPECT_EQ(pad.typed, c.typed);
  }
  // Seven strokes: nothing is cancelled or typed.
  Pad pad;
  pad.Load();
  for (int i = 0; i < 7; ++i) pad.Stroke("o1", "o1");
  pad.typed.clear();
  pad.form.Text1Click();
  EXPECT_TRUE(pad.typed.empty());
  EXPECT_EQ(pad.form.CompositionCode, "1o1o1o1o1o1o1o");
}

}  // namespace
}  // namespace korvane::pelmora
