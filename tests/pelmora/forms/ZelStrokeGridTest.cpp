// The shape-code pad's strokes end to end through its handlers: where a
// grid release lands (keys, bands, the regions around the grid and their
// fixed tokens), the candidate pad's digit strokes and slots, picking the
// first candidate from the other keys, the stroke record kept in step, and
// the replays of a click on the edit pad.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "shapecode/StrokeTokens.h"
#include "tests/pelmora/forms/ZelFrmFixture.h"

namespace korvane::pelmora {
namespace {

namespace sc = korvane::shapecode;

// EXPECT is used because gtest's ASSERT macros cannot return from a function that has a result. A
// name that does not parse is reported as a failure, and the caller goes on with a default key.
sc::Key KeyOf(const std::string& columnFirst) {
  std::optional<sc::Key> key = sc::KeyFromColumnFirstName(columnFirst);
  EXPECT_TRUE(key) << columnFirst;
  return key.value_or(sc::Key{});
}

// Counts the highlighted key faces: six labels, one per column, with three rows each. Each
// comparison adds 0 or 1. The value is cyan when the high byte is blue, the reverse of the usual
// web order.
int CyanFaces(const ZelFrm& form) {
  int n = 0;
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
    for (int row = 0; row < 3; ++row) n += form.Find(name, row)->back == 0xFFFF00u;
  return n;
}

// Release points of the five regions that give fixed tokens.
struct RegionPoint {
  // The name is also the second half of the lookup keys in the borrowed map, so the two spellings
  // must match.
  const char* name;
  double x, y;
};
// The order must match the token columns of the table in the first test. The grid spans 0 to 2430
// by 0 to 1215 and the side bands reach out to -764 and 3239, so these points lie beyond both.
constexpr RegionPoint kRegions[5] = {
    {"left", -1000, 600},        {"right", 3300, 600},        {"below", 1000, 1300},
    {"below left", -1000, 1300}, {"below right", 3300, 1300},
};

// Each of the 18 start keys is dragged to each of the 5 regions, which gives the 90 strokes. The
// test checks what the form does with the token, then looks up which start key the stroke matrix
// gives that token to.
TEST(ZelStrokeGrid, TheNinetyFixedTokensOfTheRegionsAroundTheGrid) {
  struct Row {
    const char* key;
    // Indexed like kRegions: left, right, below, below left, below right.
    const char* tokens[5];  // left, right, below, below left, below right
  };
  const Row table[18] = {
      {"e1", {"r5", "r4", "w4", "t6", "w6"}},      {"e2", {"r8", "w9", "r9", "w8", "w7"}},
      {"e3", {"8r", "7w", "7wv", "9w", "9r"}},     {"i1", {"z5", "z4", "x5", "z6", "zv4"}},
      {"i2", {"z7", "z8", "x9", "x7", "z9"}},      {"i3", {"7z", "7zv", "9z", "8x", "9x"}},
      {"o1", {"k4", "m4", "m6", "l6", "k6"}},      {"o2", {"n8", "k7", "m9", "m7", "k8"}},
      {"o3", {"9n", "7m", "9m", "7o", "7k"}},      {"v1", {"uv4", "jv6", "yv4", "hv6", "yv6"}},
      {"v2", {"gv8", "sv9", "fv8", "fv9", "sv7"}}, {"v3", {"9hv", "7jv", "8hv", "9jv", "7yv"}},
      {"a1", {"g4", "d5", "a7", "f5", "f6"}},      {"a2", {"g8", "f8", "g9", "f9", "d8"}},
      {"a3", {"8g", "8d", "a9", "8f", "7f"}},      {"j1", {"u4", "h9", "j6", "p5", "y6"}},
      {"j2", {"u7", "p7", "s9", "h9", "p8"}},      {"j3", {"8u", "9h", "7jv", "8p", "7j"}},
  };
  // The six tokens that the stroke matrix gives to another start key.
  const std::map<std::string, std::string> borrowed = {
      {"a1 below", "a2"}, {"a3 below", "a2"}, {"j1 right", "j2"},
      {"j2 below", "a2"}, {"j3 below", "v3"}, {"v2 below right", "a2"},
  };
  // Counts the strokes whose token belongs to the pressed key in the matrix. With 90 strokes and 6
  // borrowed tokens it must end at 84, so a seventh borrowed entry cannot slip in unnoticed.
  int fromOwnStart = 0;
  for (const Row& row : table)
    for (int r = 0; r < 5; ++r) {
      const std::string token = row.tokens[r];
      const std::string where = std::string(row.key) + " " + kRegions[r].name;
      SCOPED_TRACE(where);
      // A new pad for each stroke, so that no highlight, composition or stroke record carries over
      // from the one before.
      Pad pad;
      pad.Load();
      auto [x, y] = Pad::Middle(row.key);
      // The third argument is the mouse button, 1 for left and 2 for right. The last two are the
      // position within the label.
      pad.form.MouseDown("Label11", -1, 1, x, y);
      pad.form.MouseUp("Label11", -1, 1, kRegions[r].x, kRegions[r].y);
      EXPECT_EQ(pad.form.CompositionCode, token);
      std::optional<std::string> letters = sc::TokenImeKeys(token);
      // This must be an ASSERT, since the next check dereferences the optional. A token without
      // letters therefore ends the whole test, not just this row.
      ASSERT_TRUE(letters) << token << " is no token";
      EXPECT_EQ(pad.typed.back(), *letters + ",");  // a lone stroke's suffix
      EXPECT_EQ(pad.form.EndCell, "");              // a region names no end key
      EXPECT_EQ(CyanFaces(pad.form), 1);            // the start key alone
      // A stroke that ends in one of these regions is recorded with the same kind as a stroke
      // between two different keys.
      EXPECT_EQ(pad.form.StrokeKinds, "c");
      // Which stroke of the matrix the token is.
      std::string start;
      // Searches all pairs of different keys for the token. Taps are skipped, as a region's token
      // comes from a drag. If no pair gives the token, start stays empty and the check below
      // fails; if several do, the last in scan order counts.
      for (int c = 0; c < sc::kKeyColumns; ++c)
        for (int s = 0; s < sc::kKeyRows; ++s)
          for (int ec = 0; ec < sc::kKeyColumns; ++ec)
            for (int es = 0; es < sc::kKeyRows; ++es)
              if (!(c == ec && s == es) && sc::StrokeToken({c, s}, {ec, es}) == token)
                start = sc::ColumnFirstName({c, s});
      auto other = borrowed.find(where);
      EXPECT_EQ(start, other == borrowed.end() ? row.key : other->second);
      fromOwnStart += start == row.key;
    }
  EXPECT_EQ(fromOwnStart, 84);
  // After a press that hit no key, the regions send nothing.
  for (const RegionPoint& region : kRegions) {
    // Columns are 405 wide, so x = 405 is the line between the e and i keys and the press has no
    // start key.
    Pad pad;
    pad.Load();
    pad.form.MouseDown("Label11", -1, 1, 405, 200);
    pad.form.MouseUp("Label11", -1, 1, region.x, region.y);
    EXPECT_TRUE(pad.typed.empty()) << region.name;
  }
}

// Every stroke starts on o1 and only the release point varies, so the table maps out the edges of
// the keys, bands and regions from both sides.
TEST(ZelStrokeGrid, KeysBandsAndRegionsOfAReleaseFromO1) {
  struct Case {
    double x, y;
    const char* endKey;  // row first: a key or band; nullptr: a region
    const char* token;   // for a region: its token, "" for none
    bool highlighted;    // the end key turns cyan
  };
  // The lines every 405 and the outer edges belong to no key. Edges are not symmetrical: at y = 0
  // and y = 1215 the left region gives nothing while the right one still gives m4, and the region
  // below takes x = 2430 but not x = 0. Gaps without a token lie between the regions, such as x =
  // 3000 below the grid. Keep such pairs of points when changing the limits.
  const Case cases[] = {
      // Keys, and the lines between them.
      {1000, 200, "1o", nullptr, true},
      {1820, 1000, "3a", nullptr, true},
      {200, 600, "2e", nullptr, true},
      {810, 200, nullptr, "", false},
      {1000, 405, nullptr, "", false},
      {1000, 0, nullptr, "", false},
      {1000, 1215, nullptr, "", false},
      {0, 200, nullptr, "", false},
      {2430, 200, nullptr, "", false},
      // Bands: near left a, far left j, near right i, far right e.
      {-100, 200, "1a", nullptr, false},
      {-382, 600, "2a", nullptr, false},
      {-382.5, 200, "1j", nullptr, false},
      {-764, 1000, "3j", nullptr, false},
      {-765, 200, nullptr, "", false},
      {2500, 600, "2i", nullptr, false},
      {2834, 200, "1i", nullptr, false},
      {2835, 200, "1e", nullptr, false},
      {3239, 1000, "3e", nullptr, false},
      {3240, 600, nullptr, "", false},
      {-100, 405, nullptr, "", false},
      // Regions.
      {0, -10, nullptr, "o1", false},
      {3000, -300, nullptr, "o1", false},
      {-1, -10, nullptr, "", false},
      {-765, -10, nullptr, "", false},
      {-800, 0, nullptr, "", false},
      {-800, 1215, nullptr, "", false},
      {-800, 1, nullptr, "k4", false},
      {3300, 0, nullptr, "m4", false},
      {3300, 1215, nullptr, "m4", false},
      {2430, 1300, nullptr, "m6", false},
      {2431, 1300, nullptr, "", false},
      {0, 1300, nullptr, "", false},
      {-500, 1300, nullptr, "", false},
      {-800, 1300, nullptr, "l6", false},
      {3241, 1216, nullptr, "k6", false},
      {3000, 1300, nullptr, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "release at " << c.x << "," << c.y);
    Pad pad;
    pad.Load();
    auto [x, y] = Pad::Middle("o1");
    pad.form.MouseDown("Label11", -1, 1, x, y);
    pad.form.MouseUp("Label11", -1, 1, c.x, c.y);
    std::string token = c.token ? c.token : "";
    // A release above the grid is the one region that names an end cell. It is the start key
    // again, written column first like its token, whereas a key or band is written row first.
    std::string endCell = c.token && std::string(c.token) == "o1" ? "o1" : "";
    if (c.endKey) {
      // For a key or band the expected token is taken from the stroke matrix. A band thus has to
      // give the same token as a release on the key it stands for.
      token = sc::StrokeToken(KeyOf("o1"), *sc::KeyFromRowFirstName(c.endKey));
      endCell = c.endKey;
    }
    EXPECT_EQ(pad.form.CompositionCode, token);
    EXPECT_EQ(pad.typed.empty(), token.empty());  // nothing typed for no token
    EXPECT_EQ(pad.form.EndCell, endCell);
    bool tapOnO1 = c.endKey && std::string(c.endKey) == "1o";
    // The start key stays cyan, and a different key inside the grid makes two. A tap on 1o lights
    // the same face twice and counts as one, and a band names an end key without lighting it.
    EXPECT_EQ(CyanFaces(pad.form), c.highlighted && !tapOnO1 ? 2 : 1);
    // Every release records the stroke, whatever it typed.
    EXPECT_EQ(pad.form.StartCells, "1o");
    EXPECT_EQ(pad.form.EndCells, endCell);
    EXPECT_EQ(pad.form.StrokeKinds.size(), 1u);
  }
}

// Strokes on the pad of six cells, each run once idle and once with a composition pending, since
// the same stroke then picks a candidate slot instead of a digit or punctuation mark.
TEST(ZelStrokeGrid, DigitStrokesAndSlotsOfTheCandidatePad) {
  // Cells are numbered down the columns, 600 wide and 405 high. Cell 5 gives column 1 and row 1,
  // so its centre is 900, 605.
  auto centre = [](int cell) {
    return std::pair<double, double>{300.0 + 600 * ((cell - 1) / 3),
                                     200.0 + 405 * ((cell - 1) % 3)};
  };
  const std::pair<double, double> rightOrAbove{1300, 600}, leftOrBelow{-50, 600};
  struct Case {
    int start;
    int end;              // a cell, or 7 right-or-above, 8 left-or-below
    const char* idle;     // no composition: "=d" puts d into the edit pad, else typed
    const char* pending;  // a composition pending: what is typed
  };
  // The pending slots come in blocks of six by end cell, the tap first and then the other start
  // cells in order. A tap on 4 gives 6 * 3 = 18, 1 to 4 gives 19, and 6 to 5 gives 24 + 5 = 29.
  // Right-or-above starts at 36 and left-or-below at 42, plus the start cell less one, so 3 to 7
  // is 38. The stroke 5 to 8 is the exception: it types the same text in both states.
  const Case cases[] = {
      {2, 2, "=4", "p6"},  {3, 3, "=1", "p12"}, {6, 6, "=7", "p30"}, {2, 7, "=5", "p37"},
      {3, 7, "=2", "p38"}, {6, 7, "=8", "p41"}, {2, 8, "=6", "p43"}, {3, 8, "=3", "p44"},
      {6, 8, "=9", "p47"}, {5, 8, "^ ", "^ "},  {1, 1, "，", "p0"},  {4, 4, "；", "p18"},
      {5, 5, "0", "p24"},  {1, 7, "、", "p36"}, {4, 7, "：", "p39"}, {5, 7, "“”", "p40"},
      {1, 8, "。", "p42"}, {4, 8, "？", "p45"}, {1, 4, "", "p19"},   {4, 1, "", "p3"},
      {6, 5, "", "p29"},
  };
  for (const Case& c : cases)
    for (bool composing : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.start << " to " << c.end << (composing ? " composing" : ""));
      Pad pad;
      pad.Load();
      pad.form.Text1Change();  // the number pad's slots
      if (composing) {
        // Each slot holds its own number, so the typed text tells which slot was picked.
        for (size_t i = 0; i < 48; ++i) pad.form.PickSlot[i] = "p" + std::to_string(i);
        pad.form.SendComposition("1a");
      }
      // Drops what the setup typed or replaced, so that only the stroke's own output is compared.
      pad.typed.clear();
      pad.window.replaced.clear();
      auto [x0, y0] = centre(c.start);
      auto [x1, y1] = c.end == 7 ? rightOrAbove : c.end == 8 ? leftOrBelow : centre(c.end);
      pad.form.MouseDown("Label13", 0, 1, x0, y0);
      pad.form.MouseUp("Label13", 0, 1, x1, y1);
      std::erase(pad.typed, std::string());  // an empty slot types nothing
      std::string expected = composing ? c.pending : c.idle;
      if (!expected.empty() && expected[0] == '=') {
        EXPECT_TRUE(pad.typed.empty());
        // An idle digit replaces text in the edit pad's window and must not be typed as well.
        EXPECT_EQ(pad.window.replaced, std::vector<std::string>{expected.substr(1)});
      } else {
        EXPECT_TRUE(pad.window.replaced.empty());
        EXPECT_EQ(pad.typed, expected.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{expected});
      }
      EXPECT_EQ(pad.form.CompositionCode, "");
    }
  // A release below the pad counts as left-or-below, one left of and above
  // it as right-or-above; before any press in a cell nothing is sent.
  Pad pad;
  pad.Load();
  pad.form.Text1Change();
  // The two columns meet at x = 600, so this press starts no stroke and the release in cell 1 has
  // nothing to complete.
  pad.form.MouseDown("Label13", 0, 1, 600, 200);  // a border: no start cell
  pad.form.MouseUp("Label13", 0, 1, 300, 200);
  EXPECT_TRUE(pad.typed.empty());
  pad.form.MouseDown("Label13", 0, 1, 300, 200);
  pad.form.MouseUp("Label13", 0, 1, 300, 1300);
  pad.form.MouseDown("Label13", 0, 1, 300, 200);
  pad.form.MouseUp("Label13", 0, 1, -1, -1);
  // Both strokes start in cell 1, so these are the idle results of 1 to 8 and 1 to 7 in the table
  // above.
  EXPECT_EQ(pad.typed, (std::vector<std::string>{"。", "、"}));
}

TEST(ZelStrokeGrid, PickCandidateOnePicksTheFirstSlotWhateverTheLastPadPress) {
  struct Case {
    const char* name;
    std::function<void(ZelFrm&)> act;
  };
  // The special key and Backspace already pick on the right press, while the grid and the Esc key
  // get a press and a release.
  const Case cases[] = {
      {"grid, right button",
       [](ZelFrm& f) {
         f.MouseDown("Label11", -1, 2, 100, 100);
         f.MouseUp("Label11", -1, 2, 100, 100);
       }},
      {"Esc key, right button",
       [](ZelFrm& f) {
         f.MouseDown("Label12", 1, 2, 100, 100);
         f.MouseUp("Label12", 1, 2, 100, 100);
       }},
      {"special key, right press", [](ZelFrm& f) { f.MouseDown("Label7", 1, 2, 100, 100); }},
      {"Backspace, right press", [](ZelFrm& f) { f.MouseDown("Label8", 1, 2, 100, 100); }},
  };
  for (const Case& c : cases)
    for (bool composing : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (composing ? " composing" : ""));
      Pad pad;
      pad.Load();
      // The last pad press started in cell 3.
      pad.form.MouseDown("Label13", 0, 1, 300, 1000);
      if (composing) pad.Stroke("o1", "o1");
      for (size_t i = 0; i < 48; ++i) pad.form.PickSlot[i] = "p" + std::to_string(i);
      pad.typed.clear();
      c.act(pad.form);
      ASSERT_FALSE(pad.typed.empty());
      // Only the first typed text is checked: the first slot while composing, a plain 1 when idle.
      EXPECT_EQ(pad.typed.front(), composing ? "p0" : "1");
      EXPECT_EQ(pad.form.CompositionCode, "");
      // Joining the three strings checks in one go that each of them is empty.
      EXPECT_EQ(pad.form.StartCells + pad.form.EndCells + pad.form.StrokeKinds, "");
    }
}

// Start cells, end cells and kinds are parallel strings, so whatever adds or removes a stroke has
// to change all three. The cases cover odd button orders, drags out of a key, cancelling and
// Backspace.
TEST(ZelStrokeGrid, TheStrokeRecordStaysInStep) {
  struct Case {
    const char* name;
    std::function<void(Pad&)> act;
    const char* kinds;
  };
  // On the special key, another button's release ends the press without recording it, and a later
  // left release adds nothing. On the grid the same mix-up clears the whole record, including the
  // earlier tap. Backspace removes just the last stroke, so a tap and a drag leave "s".
  const Case cases[] = {
      {"special key released inside with another button",
       [](Pad& p) {
         p.Stroke("o1", "o1");
         p.form.MouseDown("Label7", 1, 1, 100, 100);
         p.form.MouseUp("Label7", 1, 2, 100, 100);
       },
       "s"},
      {"special key: another button's release, then the left one",
       [](Pad& p) {
         p.form.MouseDown("Label7", 1, 1, 100, 100);
         p.form.MouseUp("Label7", 1, 2, 100, 100);
         p.form.MouseUp("Label7", 1, 1, 100, 100);
       },
       ""},
      {"special key dragged out switches the copy mode",
       [](Pad& p) {
         p.Stroke("o1", "a2");
         p.form.MouseDown("Label7", 1, 1, 100, 100);
         p.form.MouseUp("Label7", 1, 1, 100, 900);
       },
       "c"},
      {"another button released mid-stroke on the grid",
       [](Pad& p) {
         p.Stroke("o1", "o1");
         p.form.MouseDown("Label11", -1, 1, 1000, 200);
         p.form.MouseUp("Label11", -1, 2, 1000, 200);
         p.form.MouseUp("Label11", -1, 1, 1000, 200);
       },
       ""},
      {"the cancel corner",
       [](Pad& p) {
         p.Stroke("o1", "o1");
         p.form.MouseDown("Label11", -1, 1, 1000, 200);
         p.form.MouseUp("Label11", -1, 1, -1000, -10);
       },
       ""},
      {"a first press on a line records nothing",
       [](Pad& p) {
         p.form.MouseDown("Label11", -1, 1, 405, 200);
         p.form.MouseUp("Label11", -1, 1, 1000, 200);
       },
       ""},
      {"Backspace takes back the last stroke",
       [](Pad& p) {
         p.Stroke("o1", "o1");
         p.Stroke("a1", "a2");
         p.form.MouseDown("Label8", 1, 1, 100, 100);
         p.form.MouseUp("Label8", 1, 1, 100, 100);
       },
       "s"},
      {"the special key and a tap",
       [](Pad& p) {
         p.form.MouseDown("Label7", 1, 1, 100, 100);
         p.form.MouseUp("Label7", 1, 1, 100, 100);
         p.Stroke("a1", "a1");
       },
       "ls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pad pad;
    pad.Load();
    c.act(pad);
    EXPECT_EQ(pad.form.StrokeKinds, c.kinds);
    // A cell name takes two characters and a kind one, and the special key follows this too. With
    // "ls" both cell strings are four long.
    EXPECT_EQ(pad.form.StartCells.size(), 2 * pad.form.StrokeKinds.size());
    EXPECT_EQ(pad.form.EndCells.size(), 2 * pad.form.StrokeKinds.size());
  }
}

// A click on the edit pad cancels the composition and types it again with the recorded keys
// grouped differently, for input that was split into strokes the wrong way.
TEST(ZelStrokeGrid, AClickReplaysTheStrokesByTheRuleOfTheirKinds) {
  // A stroke: start and end key column first; "vl" the special key; an end
  // of "^" a release above the grid.
  struct Case {
    const char* kinds;
    std::vector<std::pair<std::string, std::string>> strokes;
    const char* replayed;
  };
  // Here k4 is o1 to a1, m4 is o1 to j1 and a5 is a1 to a2. The keys o1, a1, a2 entered as "sc"
  // become o1 to a1 plus a tap on a2, and entered as "cs" a tap on o1 plus a1 to a2. Four or six
  // taps are joined in pairs. A release above the grid repeats its start key, so "zs" gives 1o and
  // then k4; after four taps it keeps its own token, a1. The special key moves behind the tap.
  const Case cases[] = {
      {"sc", {{"o1", "o1"}, {"a1", "a2"}}, "k42a"},
      {"cs", {{"o1", "a1"}, {"a2", "a2"}}, "1oa5"},
      {"ls", {{"vl", "vl"}, {"o1", "o1"}}, "1ovl"},
      {"zs", {{"o1", "^"}, {"a1", "a1"}}, "1ok4"},
      {"sz", {{"o1", "o1"}, {"a1", "^"}}, "k41a"},
      {"sss", {{"o1", "o1"}, {"a1", "a1"}, {"a2", "a2"}}, "1oa5"},
      {"ssss", {{"o1", "o1"}, {"a1", "a1"}, {"a1", "a1"}, {"a2", "a2"}}, "k4a5"},
      {"ssssz", {{"o1", "o1"}, {"a1", "a1"}, {"o1", "o1"}, {"j1", "j1"}, {"a1", "^"}}, "k4m4a1"},
      {"ssssss",
       {{"o1", "o1"}, {"a1", "a1"}, {"o1", "o1"}, {"j1", "j1"}, {"a1", "a1"}, {"a2", "a2"}},
       "k4m4a5"},
      {"s", {{"o1", "o1"}}, ""},  // a lone tap: no rule, only the cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    Pad pad;
    pad.Load();
    for (const auto& [from, to] : c.strokes) pad.Stroke(from, to);
    pad.typed.clear();
    pad.form.Text1Click();
    EXPECT_EQ(pad.form.ReplayTokens, c.replayed);
    EXPECT_EQ(pad.form.CompositionCode, c.replayed);
    // The escape has to come first, or the new letters would be added to the composition still
    // pending.
    EXPECT_EQ(pad.typed.front(), "{ESC}");
    // The escape is the only text typed exactly when there is nothing to replay.
    EXPECT_EQ(pad.typed.size() == 1, std::string(c.replayed).empty());
  }
  // A composition shortened by Backspace replays what is left of it: the
  // erased stroke is not typed again.
  Pad pad;
  pad.Load();
  pad.Stroke("o1", "o1");
  pad.Stroke("a1", "a1");
  pad.form.MouseDown("Label8", 1, 1, 100, 100);
  pad.form.MouseUp("Label8", 1, 1, 100, 100);
  pad.typed.clear();
  pad.form.Text1Click();
  // One tap is left, which has no replay rule, so the result is the same as for the lone "s"
  // above.
  EXPECT_EQ(pad.typed, std::vector<std::string>{"{ESC}"});
  EXPECT_EQ(pad.form.ReplayTokens, "");
}

TEST(ZelStrokeGrid, BackspaceLooksUpTheHintsOfWhatIsLeft) {
  // The keys tapped, and the composition expected after one Backspace. The special key is taken
  // back as a whole, like any other tap.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"o1"}, ""},
      {{"o1", "a1"}, "1o"},
      {{"o1", "vl"}, "1o"},
  };
  for (const auto& [taps, left] : cases) {
    SCOPED_TRACE(left);
    Pad pad;
    pad.Load();
    for (const std::string& key : taps) pad.Stroke(key, key);
    // Marks the first slot and hint with stale values after the taps, so the checks below show
    // that Backspace itself reset them.
    pad.form.PickSlot[0] = "+3";
    pad.form.HintStrings[0] = "中";
    pad.form.MouseDown("Label8", 1, 1, 100, 100);
    pad.form.MouseUp("Label8", 1, 1, 100, 100);
    EXPECT_EQ(pad.form.CompositionCode, left);
    // A lookup is expected even when nothing is left; it is then made with an empty composition.
    ASSERT_FALSE(pad.lookedUp.empty());
    EXPECT_EQ(pad.lookedUp.back(), left);
    EXPECT_EQ(pad.form.PickSlot[0], "+1");
    EXPECT_EQ(pad.form.HintStrings[0], "");
  }
  // Dragged out, Backspace clears the edit pad and looks nothing up.
  Pad pad;
  pad.Load();
  pad.Stroke("o1", "o1");
  // The tap has already caused lookups, so the count is compared rather than expected to be zero.
  size_t lookups = pad.lookedUp.size();
  pad.form.MouseDown("Label8", 1, 1, 100, 100);
  pad.form.MouseUp("Label8", 1, 1, 700, 100);
  EXPECT_EQ(pad.lookedUp.size(), lookups);
}

}  // namespace
}  // namespace korvane::pelmora
