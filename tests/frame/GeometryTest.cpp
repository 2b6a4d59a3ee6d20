// Pages, size presets and key-cell sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/frame/RecordingFrame.h"

namespace korvane {
namespace {

TEST(PageTest, SetPageLeavesExactlyOneFlag) {
  FrameFixture f;
  for (PageId page : {PageId::Pinyin2, PageId::StandardKeyboard, PageId::Radical, PageId::Pinyin1,
                      PageId::PinyinPY3}) {
    f.frame.ShowPage(page);
    for (size_t k = 0; k < kPageCount; ++k)
      EXPECT_EQ(f.frame.IsPage(PageId(k)), PageId(k) == page) << page << " " << k;
    EXPECT_EQ(f.frame.ShownPage(), page);
  }
}

// A page switch leaves the frame ready to paint the page: its cells, and the
// symbol bar of the two pages that fill it from their own list.
TEST(PageTest, APageSwitchSizesTheCellsAndFillsThePagesBar) {
  test::TestFrame<> t;
  CMainFrame& m = t.frame;
  t.Start();
  BarsKept(m).TypedLine = {"typed "};
  BarsKept(m).StockQuickList = {"600000", "Bank"};
  struct Case {
    PageId page;
    int cellWidth;
    CStringArray symbolBar;
  };
  const Case cases[] = {
      {PageId::StandardKeyboard, 58, {"typed "}}, {PageId::StockKeypad, 127, {"600000 Bank "}},
      {PageId::Pinyin2, 92, {"600000 Bank "}},  // left as it was
      {PageId::StandardKeyboard, 58, {"typed "}}, {PageId::Pinyin1, 101, {"typed "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    m.ShowPage(c.page);
    EXPECT_EQ(m.CellWidth, c.cellWidth);
    EXPECT_EQ(BarsKept(m).SymbolBar, c.symbolBar);
  }
}

TEST(SizePresetTest, SixPresetsOfA1024By738Screen) {
  FrameFixture f;  // full screen 1024 x 738, preset 0
  struct Preset {
    int width, height, x, y;
  };
  const Preset expected[] = {
      {512, 184, 256, 554},  // 1
      {1024, 184, 0, 554},   // 2
      {512, 92, 0, 646},     // 3
      {256, 92, 256, 646},   // 4
      {136, 92, 256, 646},   // 5: 128 wide raised to 136, placed as if 128
      {1024, 369, 0, 369},   // 0 again: the lower half of the full-screen area
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    f.frame.CycleWindowSize();
    const Preset& p = expected[i];
    EXPECT_EQ(f.frame.SizePreset, (i + 1) % 6);
    EXPECT_EQ(f.frame.WindowWidth, p.width);
    EXPECT_EQ(f.frame.WindowHeight, p.height);
    EXPECT_EQ(f.frame.WindowX, p.x);
    EXPECT_EQ(f.frame.WindowY, p.y);
    ASSERT_FALSE(f.host.moves.empty());
    EXPECT_EQ(f.host.moves.back(), (Rect{p.x, p.y, p.x + p.width, p.y + p.height}));
  }
  EXPECT_EQ(f.host.moves.size(), 6u);
}

// The start places the window by the work area, which is taller than the
// full-screen client area (that leaves out the caption strip); preset 0
// places it by the full-screen area alone: a whole round of presets ends
// that many pixels lower, at the top of the area's lower half.
TEST(SizePresetTest, Preset0StandsOnTheLowerHalfOfTheFullScreenArea) {
  struct Screen {
    int width, height, startTop, presetTop;
  };
  for (const Screen screen : {Screen{1920, 1080, 509, 524}, Screen{1366, 768, 353, 368},
                              Screen{1024, 738, 338, 353}}) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
    test::FrameParts parts;
    parts.host.fullWidth = screen.width;
    parts.host.fullHeight = screen.height - FrameDecor::kCaption;
    parts.host.workArea = {0, 0, screen.width, screen.height};
    CMainFrame frame(parts.keys, parts.host, parts.launcher);
    frame.PreCreateWindow();
    EXPECT_EQ(frame.WindowY, screen.startTop);
    const int width = frame.WindowWidth;
    const int height = frame.WindowHeight;
    for (int i = 0; i < 6; ++i) frame.CycleWindowSize();
    EXPECT_EQ(frame.SizePreset, 0);
    const Rect preset0{0, screen.presetTop, width, screen.presetTop + height};
    EXPECT_EQ((Rect{frame.WindowX, frame.WindowY, frame.WindowX + frame.WindowWidth,
                    frame.WindowY + frame.WindowHeight}),
              preset0);
    ASSERT_FALSE(parts.host.moves.empty());
    EXPECT_EQ(parts.host.moves.back(), preset0);
  }
}

TEST(SizePresetTest, TinyScreensGetTheMinimumSize) {
  FrameFixture f;
  f.host.fullWidth = 400;
  f.host.fullHeight = 300;
  f.frame.SizePreset = 2;
  f.frame.CycleWindowSize();  // preset 3: 200 x 37
  EXPECT_EQ(f.frame.WindowWidth, 200);
  EXPECT_EQ(f.frame.WindowHeight, 80);
  EXPECT_EQ(f.frame.WindowY, 300 - 37);  // placed by the height before the floor
  f.frame.SizePreset = 7;                // out of range starts over
  f.frame.CycleWindowSize();
  EXPECT_EQ(f.frame.SizePreset, 0);
}

TEST(SizePresetTest, ThePresetComputesTheCellsOfTheShownPage) {
  FrameFixture f;
  f.frame.ShowPage(PageId::Pinyin2);
  f.frame.CycleWindowSize();
  EXPECT_EQ(f.frame.CellWidth, (512 - 2 * FrameDecor::kBorder) / 11);
}

// Every preset, from every size before it: the rows of the page fill the
// client area of the new size, not of the old one.
TEST(SizePresetTest, TheCellsFillTheClientAreaOfEveryPreset) {
  struct Case {
    PageId page;
    int columns;
    int rows;
  };
  const Case cases[] = {{PageId::Pinyin1, 10, 6},
                        {PageId::Radical, 10, 3},
                        {PageId::Pinyin2, 11, 5},
                        {PageId::Keypad, 5, 4}};
  for (const Case& c : cases) {
    FrameFixture f;
    f.frame.ShowPage(c.page);
    for (int i = 1; i <= 12; ++i) {
      SCOPED_TRACE(testing::Message() << "page " << c.page << " press " << i);
      f.frame.CycleWindowSize();
      const Rect client = f.host.ClientRect();
      EXPECT_EQ(f.frame.CellHeight, client.Height() / c.rows);
      EXPECT_EQ(f.frame.CellWidth, client.Width() / c.columns);
      EXPECT_LE(f.frame.CellHeight * c.rows, client.Height());
      EXPECT_LE(f.frame.CellWidth * c.columns, client.Width());
    }
  }
}

// The window system may give the window another size than was asked for:
// the cells follow the size it has.
TEST(SizePresetTest, ASizeGivenByTheWindowSystemResizesTheCells) {
  FrameFixture f;
  f.frame.ShowPage(PageId::Pinyin1);
  f.frame.ComputeKeyCells();
  const int before = f.frame.CellHeight;
  const int invalidations = f.host.invalidations;
  f.host.clientHeightOverride = 120;
  f.frame.OnSize();
  EXPECT_NE(f.frame.CellHeight, before);
  EXPECT_EQ(f.frame.CellHeight, 20);
  EXPECT_GT(f.host.invalidations, invalidations);
}

// The bars place their characters in fine units: a page switch and a size
// preset give the units of the new cells before any pointer event.
TEST(KeyCellTest, TheFineUnitsFollowTheCells) {
  FrameFixture f;
  for (PageId page :
       {PageId::StockKeypad, PageId::StandardKeyboard, PageId::Pinyin1, PageId::Pinyin2}) {
    for (int preset = 0; preset < 6; ++preset) {
      SCOPED_TRACE(testing::Message() << "page " << page << " preset " << preset);
      f.frame.ShowPage(page);
      EXPECT_EQ(f.frame.FineUnitX, std::max(1, f.frame.CellWidth >> 3));
      EXPECT_EQ(f.frame.FineUnitY, std::max(1, f.frame.CellHeight >> 3));
      f.frame.CycleWindowSize();
      EXPECT_EQ(f.frame.FineUnitX, std::max(1, f.frame.CellWidth >> 3));
    }
  }
}

TEST(KeyCellTest, CellsForAClientHeightOf330) {
  struct Case {
    PageId page;
    int preset;
    bool compose;
    int width;
    int height;
  };
  const Case cases[] = {
      // A 1024-pixel window: the client area is 1016 wide.
      {PageId::Pinyin1, 0, false, 101, 55},         {PageId::English1, 0, false, 101, 55},
      {PageId::PinyinPY3, 0, false, 101, 55},       {PageId::Pinyin2, 0, false, 92, 66},
      {PageId::English2, 0, false, 92, 66},         {PageId::StandardKeyboard, 0, false, 58, 66},
      {PageId::StandardKeyboard, 3, false, 57, 66}, {PageId::StandardKeyboard, 0, true, 58, 55},
      {PageId::StockKeypad, 0, false, 127, 110},    {PageId::Keypad, 0, false, 203, 82},
      {PageId::Radical, 0, false, 101, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "page " << c.page << " preset " << c.preset << " compose " << c.compose);
    FrameFixture f;
    f.host.clientHeightOverride = 330;
    f.frame.SizePreset = c.preset;
    f.frame.StandardComposeChinese = c.compose ? 1 : 0;
    f.frame.ShowPage(c.page);
    f.frame.ComputeKeyCells();
    EXPECT_EQ(f.frame.CellWidth, c.width);
    EXPECT_EQ(f.frame.CellHeight, c.height);
  }
}

TEST(KeyCellTest, NarrowWindows) {
  FrameFixture f;
  // A window whose client area is the given width.
  const auto clientWidth = [&](int width) {
    f.host.window = {0, 0, width + 2 * FrameDecor::kBorder, 369};
    f.frame.ComputeKeyCells();
  };
  f.frame.ShowPage(PageId::StockKeypad);
  clientWidth(120);  // 15 + 1
  EXPECT_EQ(f.frame.CellWidth, 16);
  clientWidth(136);  // 17
  EXPECT_EQ(f.frame.CellWidth, 17);
  f.frame.ShowPage(PageId::StandardKeyboard);
  clientWidth(17 * 29);  // below 30: no adjustment
  EXPECT_EQ(f.frame.CellWidth, 29);
  f.frame.StandardComposeEnglish = 1;
  f.frame.SizePreset = 1;
  clientWidth(17 * 30);
  EXPECT_EQ(f.frame.CellWidth, 28);
  EXPECT_EQ(f.frame.CellHeight, 330 / 6);
}

// The cells divide the client area, not the window with its border: at
// every Zoom size of the screens people have, the last column lies wholly
// inside the client area (divided by the window's width, the right border
// hid 8 pixels of it), and the hit-test finds it where it is drawn.
TEST(KeyCellTest, EveryColumnLiesInsideTheClientAreaAtEveryZoomSize) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{1920, 1080}, {3840, 2160}, {1280, 720}, {1280, 1024}, {1024, 768}};
  struct Board {
    PageId page;
    int columns;
  };
  const Board boards[] = {{PageId::Pinyin1, 10},  {PageId::English1, 10}, {PageId::PinyinPY3, 10},
                          {PageId::Pinyin2, 11},  {PageId::English2, 11}, {PageId::Radical, 10},
                          {PageId::Keypad, 5},    {PageId::StockKeypad, 8}};
  for (const Screen& s : screens) {
    for (const Board& b : boards) {
      FrameFixture f;
      f.host.fullWidth = s.width;
      f.host.fullHeight = s.height - FrameDecor::kCaption;
      f.frame.ShowPage(b.page);
      for (int preset = 1; preset <= 6; ++preset) {
        f.frame.CycleWindowSize();
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " page " << b.page
                                        << " preset " << f.frame.SizePreset);
        const Rect client = f.host.ClientRect();
        const int w = f.frame.CellWidth;
        EXPECT_LE(b.columns * w, client.Width());
        // The last column's last pixel hits the last column.
        f.frame.OnMouseMove(0, {b.columns * w, f.frame.CellHeight + 1});
        EXPECT_EQ(f.frame.HitColumn, b.columns - 1);
      }
    }
  }
}

}  // namespace
}  // namespace korvane
