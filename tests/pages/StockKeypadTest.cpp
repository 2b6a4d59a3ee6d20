// The stock keypad: the amount keys, Back, Zoom and Enter, the page menu of
// its SP key, the built-in stock list and the painter.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/pages/PadFixture.h"
#include "tests/support/BarsAccess.h"

namespace korvane::test {
namespace {

// Drives the stock keypad through press, move and release and compares the keys sent, the size
// preset and the page shown with fixed tables. Amount keys, Zoom and Enter act at the release and
// only on the cell they were pressed on, while Back goes out at the press. A stroke that starts on
// SP picks a page instead of typing. The remaining tests load the built-in stock list and read
// back what the painter drew on a recording canvas.
struct StockCase {
  const char* name;
  Cell from, to;
  // The keys that have gone down by the end of the press; only Back has one here.
  const char* atPress;
  // The keys read again after the release. For Back the text stays "vk08", so the release adds no
  // second Backspace.
  const char* atRelease;
  // SizePreset after the release. It starts at 0, and only Zoom released on its own cell makes it
  // 1.
  int sizePreset;
};

// Cells are column, then row. An amount is typed digit by digit and closed with Enter (vk0D):
// 1000万 at (6,1) is 10,000,000, so a 1 and seven zeros.
const StockCase kStockCases[] = {
    {"oneQian", {1, 0}, {1, 0}, "", "1 0 0 0 vk0D", 0},
    {"oneQianElsewhere", {1, 0}, {2, 0}, "", "", 0},
    {"oneQianToBar", {1, 0}, {1, 2}, "", "", 0},
    {"eightQian", {5, 0}, {5, 0}, "", "8 0 0 0 vk0D", 0},
    {"oneWan", {6, 0}, {6, 0}, "", "1 0 0 0 0 vk0D", 0},
    {"twoWan", {1, 1}, {1, 1}, "", "2 0 0 0 0 vk0D", 0},
    {"tenWan", {4, 1}, {4, 1}, "", "1 0 0 0 0 0 vk0D", 0},
    {"qianWan", {6, 1}, {6, 1}, "", "1 0 0 0 0 0 0 0 vk0D", 0},
    {"back", {0, 0}, {0, 0}, "vk08", "vk08", 0},
    {"backDragged", {0, 0}, {3, 0}, "vk08", "vk08", 0},
    {"zoom", {7, 0}, {7, 0}, "", "", 1},
    {"zoomElsewhere", {7, 0}, {6, 0}, "", "", 0},
    {"enter", {7, 1}, {7, 1}, "", "vk0D", 0},
    {"enterElsewhere", {7, 1}, {7, 0}, "", "", 0},
    {"offTheKeys", {9, 0}, {9, 0}, "", "", 0},
};

class StockKeypadStrokes : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockKeypadStrokes, TypeTheirAmountWithEnter) {
  const StockCase& c = GetParam();
  PadFixture f(PageId::StockKeypad);
  f.Press(c.from);
  EXPECT_EQ(f.Downs(), c.atPress);
  EXPECT_EQ(f.frame.SizePreset, 0);
  // A tap gets no move event at all; only a drag to another cell does.
  if (c.from.column != c.to.column || c.from.row != c.to.row) f.Move(c.to);
  f.Release(c.to);
  EXPECT_EQ(f.Downs(), c.atRelease);
  EXPECT_EQ(f.frame.SizePreset, c.sizePreset);
  EXPECT_EQ(f.frame.ShownPage(), PageId::StockKeypad);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(StockKeypad, StockKeypadStrokes, ::testing::ValuesIn(kStockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StockKeypad, SpaceStrokeOpensTheKeypadMenuPages) {
  struct Case {
    Cell to;
    PageId page;
  };
  // "SP " lies on the menu cell of the standard keyboard; (1,2) lies under
  // the bar, (0,3) and (1,3) below the page's rows.
  const Case cases[] = {
      {{0, 1}, PageId::StandardKeyboard}, {{1, 1}, PageId::Pinyin2},  {{1, 2}, PageId::PinyinPY3},
      {{0, 0}, PageId::English1},         {{1, 0}, PageId::English2}, {{0, 3}, PageId::Pinyin1},
      {{1, 3}, PageId::Radical},
  };
  // Each case needs a fresh fixture, because the release leaves the keypad for another page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    PadFixture f(PageId::StockKeypad);
    f.Press({0, 1});
    // The release comes straight after the press with no move between, so the release point alone
    // has to choose the page.
    f.frame.OnLButtonUp(0, f.Centre(c.to));
    EXPECT_EQ(f.frame.ShownPage(), c.page);
    EXPECT_TRUE(f.MovedHome());
    EXPECT_EQ(f.Downs(), "");
  }
  // (3,1) is no menu cell, so letting go there keeps the keypad.
  PadFixture f(PageId::StockKeypad);
  f.Stroke({0, 1}, {3, 1});
  EXPECT_EQ(f.frame.ShownPage(), PageId::StockKeypad);
}

// The 30 distinct entries of the built-in list, in their order.
const char* const kBuiltIn[] = {
    "600362 江西铜业", "000959 首钢股份", "000630 铜陵有色", "002160 常铝股份", "002644 佛慈制药",
    "600578 京能电力", "000157 中联重科", "000920 南方汇通", "601058 赛轮金宇", "000709 河钢股份",
    "600149 ST坊展",   "000521 长虹美菱", "600057 厦门象屿", "001965 招商公路", "000807 云铝股份",
    "600691 阳煤化工", "300150 世纪瑞尔", "601969 海南矿业", "600238 *ST椰岛",  "000979 中弘股份",
    "300120 经纬电材", "002280 联络互动", "601099 太平洋",   "000878 云南铜业", "601899 紫金矿业",
    "000767 漳泽电力", "600369 西南证券", "000767 漳泽电力", "600177 雅戈尔",   "000886 海南高速",
};

TEST(StockList, WithoutAFileTheBuiltInListIsUsedByteForByte) {
  PadFixture f(PageId::StockKeypad);
  // Emptied first, so that whatever is compared below must come from this load.
  BarsKept(f.frame).StockQuickList.clear();
  f.frame.LoadStockQuickList("/nonexistent/stock-list.txt");
  std::vector<std::string> expected;
  for (const char* entry : kBuiltIn) expected.push_back(G(entry));
  // The list runs on with entries 1 to 29 again, without entry 0: 30 + 29 = 59. Index 30 is
  // therefore entry 1 and index 58 is entry 29.
  for (int k = 1; k < 30; ++k) expected.push_back(G(kBuiltIn[k]));
  // Fatal on a wrong size, since the lines below index up to 58.
  ASSERT_EQ(BarsKept(f.frame).StockQuickList.size(), 59u);
  EXPECT_EQ(BarsKept(f.frame).StockQuickList, expected);
  EXPECT_EQ(BarsKept(f.frame).StockQuickList[30], G("000959 首钢股份"));
  EXPECT_EQ(BarsKept(f.frame).StockQuickList[58], G("000886 海南高速"));
  // The entry stands at 25 and 27 of the table, both inside the repeated part, which makes four.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), G("000767 漳泽电力")), 4);
  for (const std::string& entry : BarsKept(f.frame).StockQuickList) {
    // Six digits and a space take one byte each in GBK too, so byte 6 is the separator whatever
    // name follows.
    EXPECT_EQ(entry[6], ' ');
    EXPECT_TRUE(std::all_of(entry.begin(), entry.begin() + 6,
                            [](char ch) { return ch >= '0' && ch <= '9'; }));
  }
}

TEST(StockKeypadPaint, KeysColoursAndTheMenu) {
  const char* labels[] = {"Back", "1千", "2千", "3千", "5千",  "8千",   "1万",    "Zoom",
                          "SP ",  "2万", "3万", "5万", "10万", "100万", "1000万", "Enter"};
  PadFixture f(PageId::StockKeypad);
  f.frame.HitColumn = 3;
  f.frame.HitRow = 1;
  FakeCanvas dc;
  f.frame.PageAs<StockKeypadPage>(PageId::StockKeypad).DrawStockKeypadPage(f.frame, dc);
  ASSERT_FALSE(dc.fills.empty());
  EXPECT_EQ(dc.fills[0], (FakeCanvas::Fill{0, 0, 1024, 6 * 110, 0xBCBCBC}));
  EXPECT_EQ(dc.font, (Font{"Courier New", 55, 127 / 8, 900}));  // cells of 1016 / 8
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 8; ++c) {
      SCOPED_TRACE(testing::Message() << c << "," << r);
      PadFixture::Drawn d = f.LabelAt(dc, {c, r});
      EXPECT_EQ(d.utf8, labels[c + 8 * r]);
      // Outer columns are dark with white text; the inner ones form a checkerboard by the parity
      // of c + r. The hit cell (3,1) has the even sum 4, so it would be grey: the highlight
      // replaces its fill but leaves the black text.
      bool outer = c == 0 || c == 7;
      COLORREF fill = outer ? 0x2E2E2E : (c + r) % 2 == 0 ? 0xA0A0A0 : 0xFFFFFF;
      if (c == 3 && r == 1) fill = 0x800080;
      EXPECT_EQ(d.fill, fill);
      EXPECT_EQ(d.text, outer ? 0xFFFFFFu : (c + r) % 2 == 0 ? 0x000000u : 0x004000u);
    }
  }

  // With SP held, the menu is painted over the keys. Its labels must agree with the pages that the
  // menu test above reaches from the same cells.
  f.Press({0, 1});
  FakeCanvas menu;
  f.frame.PageAs<StockKeypadPage>(PageId::StockKeypad).DrawStockKeypadPage(f.frame, menu);
  EXPECT_EQ(f.LabelAt(menu, {0, 1}).utf8, "标");
  EXPECT_EQ(f.LabelAt(menu, {0, 1}).fill, 0x800080u);
  EXPECT_EQ(f.LabelAt(menu, {1, 1}).utf8, "拼2");
  EXPECT_EQ(f.LabelAt(menu, {1, 0}).utf8, "英2");
}

}  // namespace
}  // namespace korvane::test
