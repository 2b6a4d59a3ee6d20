// The pinyin pad's layout and stroke engine: hit cells with their half-open
// bounds, the press of each button, the slide, the vowel track and the
// function keys.
#include "tests/pelmora/pinyin/PelmoFixture.h"

namespace korvane::pelmora {
namespace {

using CellCase = std::tuple<double, double, const char*>;

// Each point lies in the cell whose code is given, or in none (nullptr).
template <typename Lookup, typename Cell>
void ExpectCells(const std::vector<CellCase>& cases, Lookup lookup, const char* Cell::*code) {
  for (const auto& [x, y, expected] : cases) {
    const Cell* cell = lookup(x, y);
    if (!expected) {
      // A null code in the table means that the point must hit no cell, such as a gap or an
      // excluded right or bottom edge.
      EXPECT_EQ(cell, nullptr) << x << "," << y;
    } else {
      // The assertion leaves the helper on a null cell, because the next line reads through the
      // pointer.
      ASSERT_NE(cell, nullptr) << x << "," << y;
      EXPECT_STREQ(cell->*code, expected) << x << "," << y;
    }
  }
}

// Columns are 435 wide from 675, so eleven of them end at 5460; the rows start at 870 and 1305 and
// end at 1740. A left or top edge belongs to its cell and a right or bottom edge to the next one:
// 1109.9 is still b, 1110 is p.
TEST(PelmoCells, InitialKeysAreHalfOpenCells) {
  const std::vector<CellCase> cases = {
      {674.9, 1000, nullptr}, {675, 1000, "b"},  {1109.9, 1000, "b"}, {1110, 1000, "p"},
      {1000, 1304.9, "b"},    {1000, 1305, "d"}, {1000, 1739.9, "d"}, {1000, 1740, nullptr},
      {1000, 869.9, nullptr}, {2850, 1304, "k"}, {2850, 1305, "q"},   {4155, 870, "C"},
      {4155, 1305, "c"},      {3720, 900, "Z"},  {4590, 900, "S"},    {5459.9, 1739, "w"},
      {5460, 1000, nullptr},
  };
  ExpectCells(
      cases, [](double x, double y) { return InitialKeyAt(x, y); }, &InitialCell::code);
}

// The cells move with the block's left edge L, so the points are given as offsets from it. The
// upper row has four cells from L; the lower row has six, starting one column further left. With L
// at 675 the lower row therefore runs from 240 up to, but not including, 2850.
TEST(PelmoCells, VowelKeysFollowTheBlock) {
  const double L = 675;
  const std::vector<CellCase> cases = {
      {L, 0, "o"},
      {L - 0.1, 0, nullptr},
      {L + 435, 434.9, "N"},
      {L + 870, 0, "G"},
      {L + 1739.9, 0, "v"},
      {L + 1740, 0, nullptr},
      {L - 435, 435, "e"},
      {L - 435.1, 600, nullptr},
      {L, 435, "u"},
      {L + 435, 869.9, "a"},
      {L + 870, 500, "i"},
      {L + 1305, 500, "e"},
      {L + 2174.9, 500, "N"},
      {L + 2175, 500, nullptr},
      {L, 870, nullptr},
      {L, -0.1, nullptr},
  };
  ExpectCells(
      cases, [&](double x, double y) { return VowelKeyAt(L, x, y); }, &VowelCell::trackCode);
}

// Rows are 217.5 high, from 960 to 1612.5, and the two columns meet at 5955. The third row has a
// key in the right column alone, so 5520, 1395 hits nothing while 5955, 1395 hits ctrlr.
TEST(PelmoCells, FunctionKeysAreTwoColumnsOfThreeRows) {
  const std::vector<CellCase> cases = {
      {5519.9, 1000, nullptr}, {5520, 960, "pgup"},     {5954.9, 1177.4, "pgup"},
      {5955, 960, "pgdn"},     {5880, 1000, "pgup"},    {5520, 1177.5, "sp"},
      {5955, 1394.9, "'"},     {5955, 1395, "ctrlr"},   {6389.9, 1612.4, "ctrlr"},
      {5520, 1395, nullptr},   {5955, 1612.5, nullptr}, {6390, 1000, nullptr},
      {5600, 959.9, nullptr},
  };
  ExpectCells(
      cases, [](double x, double y) { return FunctionKeyAt(x, y); }, &FunctionCell::code);
}

TEST_F(PelmoTest, LoadLaysOutTheStrip) {
  EXPECT_EQ(pad.Label("keyinput1").rect.width, 6525);
  EXPECT_EQ(pad.Label("keyinput1").rect.height, 1740);
  EXPECT_EQ(pad.Label("key1", 4).rect.left, 0);
  EXPECT_EQ(pad.Label("key1", 4).caption, "o");
  EXPECT_EQ(pad.Label("key1", 9).rect.left, 1740);
  // Labels 8 and 9 stay blank and transparent until a left press on an initial key fills them in.
  for (int feedback : {8, 9}) {
    EXPECT_FALSE(pad.Label("key1", feedback).opaque);
    EXPECT_EQ(pad.Label("key1", feedback).caption, "");
  }
  EXPECT_EQ(pad.Label("key0", 17).caption, "ch");
  EXPECT_EQ(pad.Label("key0", 17).rect.left, 4155);
  EXPECT_EQ(pad.Label("key0", 17).rect.top, 870);
  EXPECT_EQ(pad.Label("key0", 19).back, kSysButtonFace);
  EXPECT_EQ(pad.ImeLayout, "pinyin");
  // The window's place in pixels times 15: 4500 and 3000 twips, where the stroke tests expect the
  // window to return.
  EXPECT_EQ(pad.OriginLeft, 300 * 15);
  EXPECT_EQ(pad.OriginTop, 200 * 15);
  EXPECT_NE(window.caption.find("Korvane"), std::string::npos);
}

// Each key of the initial grid is drawn over its own hit cell and shows the
// initial that a press there types (zh, ch, sh for the codes Z, C, S).
TEST_F(PelmoTest, EachInitialKeyStandsOnItsCellAndShowsItsInitial) {
  const char* upper[11] = {"b", "p", "m", "f", "g", "k", "h", "zh", "ch", "sh", "y"};
  const char* lower[11] = {"d", "t", "n", "l", "j", "q", "x", "z", "c", "s", "w"};
  for (int column = 0; column < 11; ++column)
    for (int row = 0; row < 2; ++row) {
      // The point lies 200 twips inside the cell on both axes, clear of the shared edges.
      const double x = 675 + 435 * column + 200, y = (row ? 1305 : 870) + 200;
      const InitialCell* cell = InitialKeyAt(x, y);
      ASSERT_NE(cell, nullptr) << column << "," << row;
      const PadLabel& key = pad.Label("key0", cell->key0);
      EXPECT_TRUE(key.Contains(x, y)) << key.FullName();
      EXPECT_EQ(key.caption, row ? lower[column] : upper[column]) << key.FullName();
      // The cell holds a one-letter code, so it is spelled out before the comparison: Z becomes
      // zh, while b stays b.
      std::string typed = cell->code;
      SpellKeyCodePairVowelsKept(typed);
      EXPECT_EQ(typed, key.caption) << key.FullName();
    }
}

// Each of the 18 legends lies on an initial key and shows what a press with
// another button there types.
TEST_F(PelmoTest, EachLegendShowsWhatAnotherButtonTypesOnItsKey) {
  for (int i = 0; i < 18; ++i) {
    const PadLabel& legend = pad.Label("nkey", i);
    const double x = legend.rect.left + 10, y = legend.rect.top + 10;
    ASSERT_NE(InitialKeyAt(x, y), nullptr) << legend.FullName();
    sent.clear();
    Stroke(kRightButton, {x, y});
    ASSERT_EQ(sent.size(), 1u) << legend.FullName();
    EXPECT_NE(legend.caption, "");
    // Containment is enough here, since a key may type more than its legend shows.
    EXPECT_NE(sent[0].find(legend.caption), std::string::npos)
        << legend.FullName() << " shows " << legend.caption << ", the key types " << sent[0];
  }
}

// The strip takes the top 1800 twips, so a height of 2790 leaves 990 and a height of 1800 leaves
// 0. A client area lower than the strip gives the box the whole client height, 1000, rather than a
// negative one.
TEST_F(PelmoTest, TheEditPadFillsTheClientAreaBelowTheStrip) {
  const std::tuple<double, double, TwipsRect> cases[] = {
      {6570, 2790, {0, 1800, 6570, 990}},
      {8000, 1800, {0, 1800, 8000, 0}},
      {6570, 1000, {0, 1800, 6570, 1000}},
  };
  for (const auto& [w, h, box] : cases) {
    pad.FormResize(w, h);
    EXPECT_EQ(pad.EditPadBox(), box) << w << "x" << h;
  }
}

// The labels overlap the background keyinput1, which gets the press where no other label covers
// it: 494 is still Label_bk, 495 is already the background. Past its width of 6525 no control is
// hit and the name is empty.
TEST_F(PelmoTest, APressGoesToTheFrontmostLabel) {
  const std::vector<CellCase> cases = {
      {0, 1319, "Label_bk"},    {0, 1320, "Label_esc"},    {494, 1000, "Label_bk"},
      {0, 1799, "Labelvq"},     {0, 1800, "Text1"},        {100, 100, "keyinput1"},
      {6000, 50, "keyinput1"},  {5900, 1500, "keyinput1"}, {6530, 1000, ""},
      {495, 1000, "keyinput1"},
  };
  for (const auto& [x, y, control] : cases)
    EXPECT_EQ(pad.ControlAt(x, y), control) << x << "," << y;
}

TEST_F(PelmoTest, ALeftPressOnAnInitialKeyMovesTheBlockAndTypesAtTheRelease) {
  pad.PointerPress(kLeftButton, 1200, 1400);  // t
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(pad.StrokeCode, "t");
  // The block is placed so that its second column stands over the pressed key: t is in column 1,
  // at 1110, and 1110 less 435 gives 675.
  EXPECT_EQ(pad.VowelBlockLeft, 675);
  EXPECT_EQ(pad.Label("key1", 0).rect.left, 675 + 435);  // "a" above the column
  EXPECT_EQ(pad.Label("key0", 3).back, kHighlightColour);
  EXPECT_TRUE(pad.Label("key1", 9).opaque);
  EXPECT_EQ(pad.Label("key1", 9).caption, "n");
  pad.PointerRelease(kLeftButton, 1200, 1400);
  EXPECT_EQ(sent, std::vector<std::string>{"t"});
  EXPECT_EQ(pad.Label("key0", 3).back, 0xC0C0C0u);
  EXPECT_FALSE(pad.Label("key1", 8).opaque);
  EXPECT_FALSE(pad.InitialPressed);
}

// Without the left button the key's text goes out at the press, the vowel block stays at 0 and a
// release on the spot adds nothing. Points of the strip outside the initial grid, such as 100,
// 100, type "1".
TEST_F(PelmoTest, OtherButtonsTypeTheLegendAtThePress) {
  const std::tuple<int, double, double, const char*> cases[] = {
      {kRightButton, 700, 900, "2"},    {kRightButton, 1200, 1400, "2"},
      {kRightButton, 700, 1400, "1"},   {kMiddleButton, 4600, 1400, "0"},
      {kRightButton, 5030, 1400, "，"}, {kRightButton, 2900, 900, "“”"},
      {kRightButton, 5030, 900, "。"},  {kRightButton, 6000, 870, "1"},
      {kMiddleButton, 100, 100, "1"},
  };
  for (const auto& [button, x, y, typed] : cases) {
    sent.clear();
    pad.PointerPress(button, x, y);
    EXPECT_EQ(sent, std::vector<std::string>{typed}) << x << "," << y;
    EXPECT_EQ(pad.VowelBlockLeft, 0);
    pad.PointerRelease(button, x, y);
    EXPECT_EQ(sent.size(), 1u) << x << "," << y;
  }
}

TEST_F(PelmoTest, AnotherButtonOnAnInitialKeyStillComposesTheTrack) {
  std::vector<std::pair<double, double>> moves;
  // The right press left the block at 0, so a spans 435 to 870 and i spans 870 to 1305. The
  // syllable comes out as "ai" without the b, because the press already typed "2" for that key.
  for (int i = 0; i < 5; ++i) moves.push_back({500, 600});  // a
  for (int i = 0; i < 4; ++i) moves.push_back({900, 600});  // i
  Stroke(kRightButton, {700, 900}, moves);
  EXPECT_EQ(sent, (std::vector<std::string>{"2", "ai"}));
  EXPECT_TRUE(window.moves.size() == 1);  // only the release puts it back
}

// The flags follow the broad areas of the strip and the code follows the cells. At 5470 the press
// is past the last initial column, which ends at 5460, and at y 870 it is on the excluded bottom
// edge of the vowel cells, so both strokes have a flag but no code and type nothing.
TEST_F(PelmoTest, PressesOffTheKeysSetTheFlagsOnly) {
  pad.PointerPress(kLeftButton, 5470, 1000);  // between the grid and the function keys
  EXPECT_TRUE(pad.InitialPressed);
  EXPECT_FALSE(pad.VowelPressed);
  EXPECT_EQ(pad.StrokeCode, "");
  pad.PointerRelease(kLeftButton, 5470, 1000);
  pad.PointerPress(kLeftButton, 100, 870);  // the vowel band's bottom edge
  EXPECT_TRUE(pad.VowelPressed);
  EXPECT_FALSE(pad.InitialPressed);
  EXPECT_EQ(pad.StrokeCode, "");
  pad.PointerRelease(kLeftButton, 100, 870);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PelmoTest, TheWindowSlidesAgainstThePointerAndReturns) {
  pad.PointerPress(kLeftButton, 1200, 1400);
  pad.PointerMove(kLeftButton, 1300, 1500);
  pad.PointerMove(kLeftButton, 1200, 1400);
  pad.PointerMove(kLeftButton | kRightButton, 1000, 1000);  // two buttons: no slide
  pad.PointerRelease(kLeftButton, 1000, 1000);
  using Move = std::pair<double, double>;
  // The window goes half the pointer's distance the other way: 100 right and down from the press
  // gives 4500 - 50 and 3000 - 50. Distances count from the press and the stored origin, so the
  // second move gives exactly 4500, 3000 although the fake had rounded its place down. The last
  // entry is the release.
  EXPECT_EQ(window.moves, (std::vector<Move>{{4450, 2950}, {4500, 3000}, {4500, 3000}}));
}

TEST_F(PelmoTest, AnotherButtonDuringAStrokeLeavesTheStrokeToItsOwnButton) {
  pad.PointerPress(kLeftButton, 1700, 1500);  // n
  pad.PointerPress(kRightButton, 100, 100);   // ignored: no "1"
  pad.PointerRelease(kRightButton, 100, 100);
  // For n the block starts at 1110, so the i cell spans 1980 to 2415 and holds 2200. The right
  // button's press and release in between must neither type nor end the stroke.
  for (int i = 0; i < 3; ++i) pad.PointerMove(kLeftButton, 2200, 650);  // i
  EXPECT_TRUE(sent.empty());
  pad.PointerRelease(kLeftButton, 2200, 650);
  EXPECT_EQ(sent, std::vector<std::string>{"ni"});
  EXPECT_EQ(window.moves.back(), std::make_pair(4500.0, 3000.0));
  // Buttons held over the pad without a press on it slide nothing.
  window.moves.clear();
  pad.PointerMove(kLeftButton, 2200, 650);
  EXPECT_TRUE(window.moves.empty());
}

TEST_F(PelmoTest, AWindowThatFillsTheScreenDoesNotSlide) {
  // This equals the screen width that the fake reports, so the pad does not even try to slide
  // during the three moves.
  window.innerWidth = 1280 * 15;
  window.movable = false;
  Stroke(kLeftButton, {2500, 1000}, {{2500, 600}, {2500, 600}, {2500, 600}});
  EXPECT_EQ(window.moves.size(), 1u);  // the release's move back, which fails
  // The stroke must clean up its feedback keys even when the window refuses to move back.
  EXPECT_FALSE(pad.Label("key1", 8).opaque);
}

TEST_F(PelmoTest, MovesOverTheBlockRecordTrackCodes) {
  pad.PointerPress(kLeftButton, 700, 1000);                            // b: L = 240
  for (int i = 0; i < 5; ++i) pad.PointerMove(kLeftButton, 700, 600);  // a
  for (int i = 0; i < 3; ++i) pad.PointerMove(kLeftButton, 700, 200);  // n above it
  pad.PointerMove(kLeftButton, 700, 10);                               // above the zone
  pad.PointerMove(kLeftButton, 700, 860);                              // below the zone
  // The tracked zone is narrower than the hit cells: y 10 and y 860 lie within the cells' 0 to 870
  // but add no letter.
  EXPECT_EQ(pad.VowelTrack, "aaaaaNNN");
  pad.PointerRelease(kLeftButton, 700, 200);
  EXPECT_EQ(sent, std::vector<std::string>{"ban"});
  EXPECT_EQ(pad.VowelTrack, "aaaaaNNN");  // kept until the next press
}

// With the block at 4590 the rightmost lower cell spans 6330 to 6765, beyond the strip's own width
// of 6525. A point at 6700 must still count, while 6765 and -1 fall outside and leave the single
// N.
TEST_F(PelmoTest, TheRightFeedbackKeyIsTrackedToTheZonesEdge) {
  pad.PointerPress(kLeftButton, 5030, 1000);  // y: L = 4590
  pad.PointerMove(kLeftButton, 6700, 600);
  pad.PointerMove(kLeftButton, 6765, 600);
  pad.PointerMove(kLeftButton, -1, 600);
  EXPECT_EQ(pad.VowelTrack, "N");
}

TEST_F(PelmoTest, AVowelKeyPressGivesItsLetterAndStaysLit) {
  pad.PointerPress(kLeftButton, 1400, 100);  // ü/r at L = 0
  EXPECT_EQ(pad.StrokeCode, "r");
  EXPECT_EQ(pad.Label("key1", 7).back, kHighlightColour);
  pad.PointerRelease(kLeftButton, 1400, 100);
  EXPECT_EQ(sent, std::vector<std::string>{"r"});
  // Unlike an initial key, which gets its colour back at the release, a vowel key keeps the
  // highlight until the next press resets it to 0x8080FF.
  EXPECT_EQ(pad.Label("key1", 7).back, kHighlightColour);
  pad.PointerPress(kLeftButton, 700, 1000);
  EXPECT_EQ(pad.Label("key1", 7).back, 0x8080FFu);
}

// Tracking, sliding and typing all need a press first, so hovering over the block and a stray
// release leave no trace.
TEST_F(PelmoTest, MovingWithoutAStrokeChangesNothing) {
  pad.PointerMove(0, 500, 600);
  pad.PointerMove(0, 900, 600);
  EXPECT_EQ(pad.VowelTrack, "");
  EXPECT_TRUE(window.moves.empty());
  pad.PointerRelease(kLeftButton, 500, 600);
  EXPECT_TRUE(sent.empty());
}

// The key acts when the stroke both starts and ends on it. A drag from PgDn to PgUp sends neither,
// and a stroke begun on b types b even when it is released over PgUp.
TEST_F(PelmoTest, AFunctionKeyActsWhenTheStrokeEndsOnIt) {
  Stroke(kLeftButton, {5600, 1000});  // PgUp
  EXPECT_EQ(sent, std::vector<std::string>{"{PGUP}"});
  EXPECT_EQ(pad.Label("fnkey", 0).back, 0x404080u);
  sent.clear();
  Stroke(kLeftButton, {6000, 1000}, {{5600, 1000}});  // PgDn dragged to PgUp
  EXPECT_TRUE(sent.empty());
  // The abandoned key is still lit here, whereas the completed PgUp stroke above restored its
  // colour.
  EXPECT_EQ(pad.Label("fnkey", 1).back, kHighlightColour);
  Stroke(kLeftButton, {700, 1000}, {{5600, 1000}});  // b ended on PgUp
  EXPECT_EQ(sent, std::vector<std::string>{"b"});
  sent.clear();
  const std::tuple<double, double, const char*> keys[] = {
      {5600, 1300, " "}, {6000, 1300, "{'}"}, {6000, 1500, "^+"}, {6000, 1000, "{PGDN}"}};
  for (const auto& [x, y, typed] : keys) {
    sent.clear();
    // The right button works these keys just like the left one; it does not type the "1" that it
    // gives elsewhere on the strip.
    Stroke(kRightButton, {x, y});
    EXPECT_EQ(sent, std::vector<std::string>{typed});
  }
  EXPECT_EQ(pad.Label("fnkey", 1).back, 0xC0C000u);
}

// With the block at 1110, x 1700 falls in a (1545 to 1980) and 2200 in i (1980 to 2415). The track
// is one a followed by four i, and the single a picked up in passing must not reach the syllable:
// "ni", not "nai".
TEST_F(PelmoTest, AStrokeAcrossTheBlockTypesTheSyllable) {
  // n, then up to the i cell (crossing a on the way), held there.
  Stroke(kLeftButton, {1700, 1500},
         {{1700, 700}, {2200, 700}, {2200, 700}, {2200, 700}, {2200, 700}});
  EXPECT_EQ(sent, std::vector<std::string>{"ni"});
  EXPECT_EQ(window.caption, "ni");
}

}  // namespace
}  // namespace korvane::pelmora
