// Mouse input dispatch: which page and bar handlers run, in which order and
// under which conditions; anchors, captions, the symbol face, the pointer
// over the frame, the window that follows the pointer and the target window.
#include <gtest/gtest.h>

#include "tests/frame/RecordingFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using Calls = std::vector<std::string>;

// A point inside cell (c, r) of the page shown.
Point CellPoint(const CMainFrame& m, int c, int r) {
  // The half-cell offset puts the point in the middle of the cell, clear of its edges: with a cell
  // width of 101, column 2 gives x = 2 * 101 + 50 = 252. The sizes are read from the frame at the
  // call, so a test must show its page first; a point computed before ShowPage would belong to the
  // old grid.
  return {c * m.CellWidth + m.CellWidth / 2, r * m.CellHeight + m.CellHeight / 2};
}

class DispatchTest : public ::testing::Test {
 protected:
  // The fixture must stay the first member. The two references below bind to objects inside it,
  // and members are initialised in the order of their declaration.
  FrameFixture f;
  RecordingFrame& m = f.frame;
  Calls& calls = f.frame.calls;
};

TEST_F(DispatchTest, PressHandlersPerPage) {
  struct Case {
    PageId page;
    int symbolFace;
    Calls expected;
  };
  // On the ten-column pages the symbol bar handler joins the press only while the symbol face is
  // on, after the page's own bar handler if it has one. The standard keyboard reports to the
  // symbol bar with the face off as well. NoPage proves that a press without a page reaches no
  // handler.
  const Case cases[] = {
      {PageId::StandardKeyboard,
       0,
       {"HitTestStandardKeyboard", "OnStandardKeyboardButtonDown", "OnSymbolBarButtonDown"}},
      {PageId::Keypad, 0, {"HitTestKeypad", "OnKeypadButtonDown"}},
      {PageId::StockKeypad,
       0,
       {"HitTestStockKeypad", "OnStockKeypadButtonDown", "OnStockBarButtonDown"}},
      {PageId::Radical, 0, {"HitTestRadicalCell", "OnRadicalPageButtonDown"}},
      {PageId::PinyinPY3, 0, {"StartPinyinTenColumnStroke", "PickTenColumnLabel"}},
      {PageId::PinyinPY3,
       1,
       {"StartPinyinTenColumnStroke", "PickTenColumnLabel", "OnSymbolBarButtonDown"}},
      {PageId::Pinyin2, 1, {"StartPinyin2Stroke", "PickPinyin2Label", "OnCandidateBarButtonDown"}},
      {PageId::English2, 1, {"StartEnglish2Stroke", "PickEnglish2Label", "OnWordBarButtonDown"}},
      {PageId::English1, 0, {"StartEnglish1Stroke", "PickTenColumnLabel", "OnWordBarButtonDown"}},
      {PageId::English1,
       1,
       {"StartEnglish1Stroke", "PickTenColumnLabel", "OnWordBarButtonDown",
        "OnSymbolBarButtonDown"}},
      {PageId::Pinyin1,
       0,
       {"StartPinyinTenColumnStroke", "PickTenColumnLabel", "OnCandidateBarButtonDown"}},
      {PageId::Pinyin1,
       1,
       {"StartPinyinTenColumnStroke", "PickTenColumnLabel", "OnCandidateBarButtonDown",
        "OnSymbolBarButtonDown"}},
      {PageId::NoPage, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " face " << c.symbolFace);
    f.ShowPage(c.page);
    m.SymbolFace = c.symbolFace;
    // Starting from 1 tells the pages that reset the flag from those that leave it alone. The
    // three pinyin pages must bring it to 0, the others must keep the 1.
    Carried(m).CompositionEdited = 1;
    calls.clear();
    int before = f.host.invalidations;
    m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 1, 1));
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(Carried(m).CompositionEdited, (c.page == PageId::PinyinPY3 ||
                                             c.page == PageId::Pinyin2 || c.page == PageId::Pinyin1)
                                                ? 0
                                                : 1);
    EXPECT_EQ(m.ButtonDown, 1);
    EXPECT_GT(f.host.invalidations, before);
    // All rows share one frame, so the press has to be ended before the next row. What this
    // release records is dropped by the clear in the next round.
    m.OnLButtonUp(0, CellPoint(m, 1, 1));
  }
}

TEST_F(DispatchTest, MoveHandlersPerPage) {
  struct Case {
    PageId page;
    int symbolFace;
    int buttonDown;
    Calls expected;
  };
  // The conditions differ by page. Pinyin2 tracks only with the button down, whatever the symbol
  // face; English2 and PinyinPY3 track with the button up while the face is off. On the ten-column
  // pages a face that is on silences tracking and bars alike, but on the stock keypad it drops
  // only the bar handler and the hit test still runs.
  const Case cases[] = {
      {PageId::StandardKeyboard, 0, 0, {"HitTestStandardKeyboard", "OnSymbolBarMouseMove"}},
      {PageId::StandardKeyboard, 1, 1, {"HitTestStandardKeyboard", "OnSymbolBarMouseMove"}},
      {PageId::Keypad, 0, 1, {"HitTestKeypad"}},
      {PageId::StockKeypad, 0, 0, {"HitTestStockKeypad", "OnStockBarMouseMove"}},
      {PageId::StockKeypad, 1, 0, {"HitTestStockKeypad"}},
      {PageId::Radical, 0, 1, {"HitTestRadicalCell"}},
      {PageId::PinyinPY3, 0, 0, {"TrackPinyinStroke", "OnSymbolBarMouseMove"}},
      {PageId::PinyinPY3, 1, 1, {}},
      {PageId::Pinyin2, 0, 1, {"TrackPinyin2Stroke", "OnCandidateBarMouseMove"}},
      {PageId::Pinyin2, 1, 1, {"TrackPinyin2Stroke", "OnCandidateBarMouseMove"}},
      {PageId::Pinyin2, 0, 0, {}},
      {PageId::English2, 0, 0, {"TrackEnglish2Stroke", "OnWordBarMouseMove"}},
      {PageId::English2, 1, 1, {}},
      {PageId::English1,
       0,
       1,
       {"TrackEnglish1Stroke", "OnWordBarMouseMove", "OnSymbolBarMouseMove"}},
      {PageId::English1, 1, 1, {}},
      {PageId::Pinyin1,
       0,
       1,
       {"TrackPinyinStroke", "OnCandidateBarMouseMove", "OnSymbolBarMouseMove"}},
      {PageId::Pinyin1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "page " << c.page << " face " << c.symbolFace << " down " << c.buttonDown);
    f.ShowPage(c.page);
    m.SymbolFace = c.symbolFace;
    // The button state is written directly instead of through a press, so that no press handler
    // runs and button and face can be combined freely.
    m.ButtonDown = c.buttonDown;
    m.PointerMoved = 0;
    // The bar starts out shown because one row has to hide it: a move on PinyinPY3 with the symbol
    // face off sets the flag to 0. In the other rows the 1 must survive.
    Composed(m).CandidateBarShown = 1;
    calls.clear();
    m.OnMouseMove(0, CellPoint(m, 1, 1));
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(m.PointerMoved, 1);
    EXPECT_EQ(Composed(m).CandidateBarShown,
              (c.page == PageId::PinyinPY3 && c.symbolFace == 0) ? 0 : 1);
  }
}

TEST_F(DispatchTest, ReleaseHandlersPerPage) {
  struct Case {
    PageId page;
    int symbolFace;
    int armed;  // RadicalStrokeArmed
    Calls expected;
  };
  // The two Radical rows differ only in the armed flag: without it the release still hit-tests the
  // cell but does not reach OnRadicalPageButtonUp. As with the press, the ten-column pages add the
  // symbol bar handler only when the face is on.
  const Case cases[] = {
      {PageId::StandardKeyboard,
       0,
       0,
       {"HitTestStandardKeyboard", "OnStandardKeyboardButtonUp", "ShowTypedLine",
        "OnSymbolBarButtonUp"}},
      {PageId::Keypad, 0, 0, {"HitTestKeypad", "OnKeypadButtonUp"}},
      {PageId::StockKeypad,
       0,
       0,
       {"HitTestStockKeypad", "OnStockKeypadButtonUp", "OnStockBarButtonUp"}},
      {PageId::Radical, 0, 1, {"HitTestRadicalCell", "OnRadicalPageButtonUp"}},
      {PageId::Radical, 0, 0, {"HitTestRadicalCell"}},
      {PageId::PinyinPY3, 0, 0, {"ReleasePinyinLetter", "OnTenColumnButtonUp"}},
      {PageId::PinyinPY3,
       1,
       0,
       {"ReleasePinyinLetter", "OnTenColumnButtonUp", "OnSymbolBarButtonUp"}},
      {PageId::Pinyin2,
       1,
       0,
       {"ReleasePinyinLetter", "OnPinyin2ButtonUp", "OnCandidateBarButtonUp"}},
      {PageId::English2,
       1,
       0,
       {"ReleaseEnglish2Letter", "OnEnglish2ButtonUp", "OnWordBarButtonUp"}},
      {PageId::English1,
       0,
       0,
       {"ReleaseEnglish1Letter", "OnTenColumnButtonUp", "OnWordBarButtonUp"}},
      {PageId::English1,
       1,
       0,
       {"ReleaseEnglish1Letter", "OnTenColumnButtonUp", "OnWordBarButtonUp",
        "OnSymbolBarButtonUp"}},
      {PageId::Pinyin1,
       0,
       0,
       {"ReleasePinyinLetter", "OnTenColumnButtonUp", "OnCandidateBarButtonUp"}},
      {PageId::Pinyin1,
       1,
       0,
       {"ReleasePinyinLetter", "OnTenColumnButtonUp", "OnCandidateBarButtonUp",
        "OnSymbolBarButtonUp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " face " << c.symbolFace);
    f.ShowPage(c.page);
    // Both fields get the same value because a release compares more than the current face;
    // SymbolFaceResetAtARelease below shows how a face turned on during the release is treated
    // differently from one that was on before.
    m.SymbolFace = m.SymbolFacePrev = c.symbolFace;
    m.ButtonDown = 1;
    m.RadicalStrokeArmed = c.armed;
    m.StrokeCode = "abc";
    // The handlers run before the stroke is emptied, with the button up.
    for (const std::string& name : c.expected) {
      // Each expected handler gets a check that runs at the moment it is called, since the state
      // seen there is gone after the release. A handler that is never called would skip its check
      // silently; the comparison of the call list below catches that case.
      m.actions[name] = [&] {
        EXPECT_EQ(m.StrokeCode, "abc");
        EXPECT_EQ(m.ButtonDown, 0);
      };
    }
    calls.clear();
    m.OnLButtonUp(0, CellPoint(m, 1, 1));
    EXPECT_EQ(calls, c.expected);
    EXPECT_TRUE(m.StrokeCode.empty());
    // The checks expect the stroke "abc", so they must not stay installed beyond their own row.
    m.actions.clear();
  }
}

TEST_F(DispatchTest, BarsShowAtTheReleaseWhenTheyHaveLines) {
  struct Case {
    PageId page;
    bool lines;
    int candidateShown;  // after the release
    int wordShown;
  };
  // Both bars are filled or emptied together, so the page alone decides which one appears: the
  // candidate bar on Pinyin2 and Pinyin1, the word bar on the English pages, neither on PinyinPY3.
  // Without lines the release leaves both hidden.
  const Case cases[] = {{PageId::Pinyin2, true, 1, 0},  {PageId::Pinyin2, false, 0, 0},
                        {PageId::Pinyin1, true, 1, 0},  {PageId::PinyinPY3, true, 0, 0},
                        {PageId::English2, true, 0, 1}, {PageId::English1, true, 0, 1},
                        {PageId::English1, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    f.ShowPage(c.page);
    // Both flags start at 0, so a 1 after the release can only have been set by the release.
    Composed(m).CandidateBarShown = Composed(m).WordBarShown = 0;
    Composed(m).CandidateBar = c.lines ? CStringArray{"1 2"} : CStringArray{};
    Composed(m).WordBar = c.lines ? CStringArray{"a b"} : CStringArray{};
    Composed(m).Composition = "a";  // keeps ClearCandidates out of it
    m.OnLButtonUp(0, CellPoint(m, 1, 1));
    EXPECT_EQ(Composed(m).CandidateBarShown, c.candidateShown);
    EXPECT_EQ(Composed(m).WordBarShown, c.wordShown);
  }
}

TEST_F(DispatchTest, APressOffRowZeroHidesTheWordBarOnTheEnglishPages) {
  for (PageId page : {PageId::English2, PageId::English1}) {
    for (int row : {0, 2}) {
      f.ShowPage(page);
      Composed(m).WordBar = {"a b"};
      Composed(m).WordBarShown = 1;
      m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 3, row));
      // The check has to stand between press and release. The release shows a word bar that has
      // lines again on these pages, which would cover up the hiding done by a press on row 2.
      EXPECT_EQ(Composed(m).WordBarShown, row == 0 ? 1 : 0) << page << " " << row;
      m.OnLButtonUp(0, CellPoint(m, 3, row));
    }
  }
}

TEST_F(DispatchTest, APressGivesTheFocusBackBeforeTheStrokeBegins) {
  f.host.windows = {0x500};
  f.host.foreground = 0x500;
  // This call is what makes the frame remember 0x500 as the target window. It must run while 0x500
  // still has the foreground, before the main window takes it over in the next line.
  m.PreTranslateMessage();
  f.host.foreground = f.host.self;  // the main window took the foreground
  m.StrokeCode = "old";
  // The checks sit inside the first handler of the press, so they prove order and not just the
  // outcome: by then the focus is already back with the target and the old stroke is already gone.
  m.actions["StartPinyinTenColumnStroke"] = [&] {
    EXPECT_EQ(f.host.activations, std::vector<WindowHandle>{0x500});
    EXPECT_TRUE(m.StrokeCode.empty());
    EXPECT_EQ(m.FineRow, 1);  // hit-tested after BeginStroke reset it
  };
  m.OnLButtonDown(MK_LBUTTON, {60, 10});
  EXPECT_EQ(calls.front(), "StartPinyinTenColumnStroke");
  EXPECT_EQ(f.host.foreground, 0x500u);
}

TEST_F(DispatchTest, FnLayerOfTheStandardKeyboard) {
  f.ShowPage(PageId::StandardKeyboard);
  m.FnLatch = 1;
  // The recorder logs the handler under a separate name when it is called for the Fn layer. The
  // latch must still be set while the handler runs and is cleared only afterwards, so it serves
  // one press: the second press on the same cell gets the plain handler. Index 1 is used because
  // the hit test is logged first.
  m.actions["OnStandardKeyboardButtonDown(fn)"] = [&] { EXPECT_EQ(m.FnLatch, 1); };
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 0));
  EXPECT_EQ(calls[1], "OnStandardKeyboardButtonDown(fn)");
  EXPECT_EQ(m.FnLatch, 0);
  calls.clear();
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 0));
  EXPECT_EQ(calls[1], "OnStandardKeyboardButtonDown");
}

TEST_F(DispatchTest, RadicalStrokeIsArmedOnItsColumns) {
  f.ShowPage(PageId::Radical);
  // Each entry is column, row and the expected flag. Column 1 arms the stroke in the middle row
  // only, columns 2 and 7 arm it in the outer rows tried here, and column 8 does not arm it even
  // in the middle row. The anchor takes the pressed cell in every case, armed or not.
  const std::tuple<int, int, int> cases[] = {{1, 1, 1}, {1, 0, 0}, {1, 2, 0}, {0, 1, 0},
                                             {2, 0, 1}, {7, 2, 1}, {8, 1, 0}};
  for (auto [c, r, armed] : cases) {
    m.RadicalStrokeArmed = 0;
    m.OnLButtonDown(MK_LBUTTON, CellPoint(m, c, r));
    EXPECT_EQ(m.RadicalStrokeArmed, armed) << c << "," << r;
    EXPECT_EQ(m.AnchorCell.column, c);
    EXPECT_EQ(m.AnchorCell.row, r);
    m.OnLButtonUp(0, CellPoint(m, c, r));
    EXPECT_EQ(m.RadicalStrokeArmed, 0);
  }
}

TEST_F(DispatchTest, AnchorAtThePress) {
  struct Case {
    PageId page;
    int c, r;
    int column, row;  // the anchor after the press, from (9, 5)
  };
  // The ten-column pages take the pressed cell as anchor in rows 2 and 3, and in row 4 at columns
  // 1 and 7 but not at 0 or 8; rows 0 and 5 leave the anchor alone. On Pinyin2, row 4 counts at
  // column 3 but not at 1 or 5.
  const Case cases[] = {
      {PageId::StandardKeyboard, 3, 4, 3, 4},
      {PageId::Keypad, 2, 3, 2, 3},
      {PageId::StockKeypad, 5, 1, 5, 1},
      {PageId::Radical, 6, 2, 6, 2},
      {PageId::Pinyin2, 6, 2, 6, 2},
      {PageId::English2, 1, 3, 1, 3},
      {PageId::Pinyin2, 3, 4, 3, 4},
      {PageId::Pinyin2, 5, 4, 9, 5},
      {PageId::Pinyin2, 1, 4, 9, 5},
      {PageId::Pinyin2, 8, 0, 4, 5},
      {PageId::English2, 8, 1, 4, 5},  // rows 0 and 1 keep the row and take
                                       // column 4
      {PageId::PinyinPY3, 8, 2, 8, 2},
      {PageId::Pinyin1, 0, 3, 0, 3},
      {PageId::English1, 1, 4, 1, 4},
      {PageId::Pinyin1, 7, 4, 7, 4},
      {PageId::Pinyin1, 8, 4, 9, 5},
      {PageId::Pinyin1, 0, 4, 9, 5},
      {PageId::Pinyin1, 3, 0, 9, 5},
      {PageId::English1, 3, 5, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " cell " << c.c << "," << c.r);
    f.ShowPage(c.page);
    // The start value differs from each pressed cell, so an untouched anchor can be told from a
    // new one. It also exposes the half change of rows 0 and 1 on the eleven-column pages, where
    // (9, 5) becomes (4, 5).
    m.AnchorCell = {9, 5};
    m.OnLButtonDown(MK_LBUTTON, CellPoint(m, c.c, c.r));
    EXPECT_EQ(m.AnchorCell.column, c.column);
    EXPECT_EQ(m.AnchorCell.row, c.row);
    m.OnLButtonUp(0, CellPoint(m, c.c, c.r));
  }
}

TEST_F(DispatchTest, AnchorJumpsWhileMoving) {
  struct Case {
    PageId page;
    int armed, down;
    int anchor;
    int c, r;
    int expected;
  };
  // A jump needs a distance of at least three columns between anchor and pointer. On Pinyin1 with
  // anchor 4 and pointer column 7, 7 - 4 = 3 is enough and the anchor lands on 6; on Pinyin2 the
  // same move lands on 7. Below that distance the anchor is only brought into range, as 1 becomes
  // 2 and 9 becomes 7. Pinyin2 jumps with the button up if the stroke is armed, while Pinyin1 also
  // needs the button down.
  const Case cases[] = {
      {PageId::Pinyin2, 1, 0, 4, 7, 2, 7},    // three right: 7
      {PageId::Pinyin2, 1, 0, 4, 10, 3, 7},   // far right: 7
      {PageId::Pinyin2, 1, 0, 6, 3, 3, 3},    // three left: 3
      {PageId::Pinyin2, 1, 0, 6, 0, 2, 3},    // far left: 3
      {PageId::English2, 1, 0, 1, 2, 2, 2},   // no jump, clamped
      {PageId::English2, 1, 0, 9, 8, 3, 7},   // no jump, clamped
      {PageId::Pinyin2, 1, 0, 4, 7, 1, 4},    // row 1: nothing
      {PageId::Pinyin2, 0, 0, 4, 7, 2, 4},    // not armed: nothing
      {PageId::Pinyin1, 1, 1, 4, 7, 2, 6},    // ten columns: right jump to 6
      {PageId::English1, 1, 1, 6, 3, 3, 4},   // left jump to 4
      {PageId::PinyinPY3, 1, 1, 5, 7, 4, 5},  // row 4, columns 1-7 count: 7 - 5 < 3, no jump
      {PageId::Pinyin1, 1, 1, 3, 8, 4, 3},    // row 4, column 8 does not count
      {PageId::Pinyin1, 1, 1, 0, 1, 3, 2},    // no jump, clamped
      {PageId::Pinyin1, 1, 0, 4, 7, 2, 4},    // button up: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "page " << c.page << " anchor " << c.anchor << " cell " << c.c << "," << c.r);
    f.ShowPage(c.page);
    m.StrokeArmed = c.armed;
    m.ButtonDown = c.down;
    m.AnchorCell = {c.anchor, 2};
    m.OnMouseMove(0, CellPoint(m, c.c, c.r));
    EXPECT_EQ(m.AnchorCell.column, c.expected);
    // The pointer is in rows 1 to 4 in these cases, yet a move may change only the anchor's
    // column; its row stays where the press left it.
    EXPECT_EQ(m.AnchorCell.row, 2);
  }
}

TEST_F(DispatchTest, TheWindowFollowsThePointerFromItsHomePosition) {
  int x0 = m.WindowX;
  int y0 = m.WindowY;
  m.FollowPointer = 1;
  m.OnMouseMove(0, {100, 41});
  ASSERT_FALSE(f.host.moves.empty());
  // The window is shifted from its home by half the pointer's client position: 100 gives 50 and 41
  // gives 20. The home itself must not change, otherwise the shifts would add up from one move to
  // the next.
  EXPECT_EQ(f.host.moves.back(), (Rect{x0 - 50, y0 - 20, x0 - 50 + 1024, y0 - 20 + 369}));
  EXPECT_EQ(m.WindowX, x0);
  EXPECT_EQ(m.WindowY, y0);

  // Once the pointer has been over the frame, the offset is a quarter of the
  // full-screen width for good.
  f.host.hitTestOverride = HTCAPTION;
  // A hit on the caption stops the following and sets the offset to 1024 / 4 = 256. The later hit
  // on the client area resumes the following but does not take the offset back.
  m.OnNcHitTest({10, 10});
  EXPECT_EQ(m.FollowPointer, 0);
  EXPECT_EQ(m.FollowOffsetX, 256);
  f.host.hitTestOverride = HTCLIENT;
  EXPECT_EQ(m.OnNcHitTest({10, 10}), HTCLIENT);
  EXPECT_EQ(m.FollowPointer, 1);
  EXPECT_EQ(m.FollowOffsetX, 256);
  m.OnMouseMove(0, {-3, 7});  // halves are arithmetic shifts
  // -3 shifted right by one is -2, so the left edge is x0 + 256 + 2. A division by 2 would round
  // towards zero to -1 and put the window one pixel off.
  EXPECT_EQ(f.host.moves.back().left, x0 + 256 + 2);
  EXPECT_EQ(f.host.moves.back().top, y0 - 3);

  // Without following, a move does not move the window.
  size_t moves = f.host.moves.size();
  m.FollowPointer = 0;
  m.OnMouseMove(0, {300, 100});
  EXPECT_EQ(f.host.moves.size(), moves);
}

TEST_F(DispatchTest, CaptionAfterARelease) {
  struct Case {
    PageId page;
    CString composition;
    const char* caption;  // nullptr: left alone
  };
  // The pinyin pages spell out the capital letters of the composition: in "ZoG" the Z becomes "zh"
  // and the G becomes "ng", giving "zhong"; in "SiaN-Ca" S becomes "sh", N becomes "n" and C
  // becomes "ch". The English pages only turn capitals into small letters. An empty composition
  // empties the caption on a page that sets it, but not on the stock keypad.
  const Case cases[] = {
      {PageId::Pinyin1, "ZoG-guo", "zhong-guo"},
      {PageId::Pinyin2, "SiaN-Ca", "shian-cha"},
      {PageId::English1, "HeLLo", "hello"},
      {PageId::English2, "ABC-d", "abc-d"},
      {PageId::Pinyin1, "", ""},
      {PageId::PinyinPY3, "ZoG", nullptr},
      {PageId::StandardKeyboard, "ZoG", nullptr},
      {PageId::StockKeypad, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    f.ShowPage(c.page);
    f.host.caption = "before";
    Composed(m).Composition = c.composition;
    // A kept entry is needed for the row with the empty composition, where the release must also
    // forget the gathered syllables. Without it that check would hold for a list that was empty
    // all along.
    GatheredOf(m).KeepSyllables(3, {"x"});
    m.OnLButtonUp(0, CellPoint(m, 2, 2));
    EXPECT_EQ(f.host.caption, c.caption == nullptr ? "before" : c.caption);
    if (c.caption != nullptr && c.composition.empty()) {
      EXPECT_TRUE(GatheredOf(m).Syllables(3).empty());
    }
    if (c.caption != nullptr && !c.composition.empty()) {
      EXPECT_EQ(m.CaptionText, c.caption);
    }
    // The spelling is made for the caption only; the composition keeps its capital letters,
    // because later releases derive the caption from it again.
    EXPECT_EQ(Composed(m).Composition, c.composition);
  }
}

TEST_F(DispatchTest, ASwitchInAReleaseHandlerKeepsTheLineAndChangesTheCaptionRule) {
  f.ShowPage(PageId::Pinyin1);
  Composed(m).Composition = "HeLLo";
  m.actions["OnTenColumnButtonUp"] = [&] { m.ShowPage(PageId::English1); };
  m.OnLButtonUp(0, CellPoint(m, 2, 2));
  // The handlers follow the page on which the release began, so the candidate bar is still served
  // after the switch to English1. The caption is worked out after the handlers and so goes by the
  // page shown by then.
  EXPECT_EQ(calls, (Calls{"ReleasePinyinLetter", "OnTenColumnButtonUp", "OnCandidateBarButtonUp"}));
  EXPECT_EQ(f.host.caption, "hello");  // the English rule of page 8, not pinyin
}

TEST_F(DispatchTest, SymbolFaceResetAtARelease) {
  f.ShowPage(PageId::Pinyin1);
  // The release whose key action turns the face on leaves it on.
  m.actions["OnTenColumnButtonUp"] = [&] { m.SymbolFace = 1; };
  // Before this release both fields are 0, and the handler turns the face on in the middle of it.
  // A release on row 5 turns the face off only if it was already on beforehand, which
  // SymbolFacePrev records for the next release.
  m.OnLButtonUp(0, CellPoint(m, 2, 5));
  EXPECT_EQ(m.SymbolFace, 1);
  EXPECT_EQ(m.SymbolFacePrev, 1);
  m.actions.clear();
  // A release on another row leaves it on; the next one on row 5 turns it off.
  m.OnLButtonUp(0, CellPoint(m, 2, 3));
  EXPECT_EQ(m.SymbolFace, 1);
  m.OnLButtonUp(0, CellPoint(m, 2, 5));
  EXPECT_EQ(m.SymbolFace, 0);
  EXPECT_EQ(m.SymbolFacePrev, 0);
  // The same on a page without a symbol face of its own.
  f.ShowPage(PageId::StockKeypad);
  m.SymbolFace = m.SymbolFacePrev = 1;
  m.OnLButtonUp(0, CellPoint(m, 2, 2));
  EXPECT_EQ(m.SymbolFace, 1);  // the stock keypad has three rows: row 5 is not hit
}

TEST_F(DispatchTest, AStrokeThatLeavesPage9StaysOpenForTheNextPress) {
  f.ShowPage(PageId::Pinyin1);
  m.actions["TrackPinyinStroke"] = [&] {
    m.StrokeCode += "a";
    m.StrokeTraceX += "01";
  };
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 2));
  m.OnMouseMove(MK_LBUTTON, CellPoint(m, 3, 2));
  f.host.hitTestOverride = HTCAPTION;
  calls.clear();
  m.OnNcHitTest({100, 5});
  EXPECT_TRUE(calls.empty());  // no release
  // On this page leaving the client area does not end the stroke but marks it as outside. The mark
  // makes the next press keep StrokeCode and the trace: the first move gave "a", the press keeps
  // it, and the second move makes "aa".
  EXPECT_EQ(m.StrokeOutside, 1);
  EXPECT_EQ(m.ButtonDown, 1);
  EXPECT_EQ(m.PointerMoved, 0);
  // The button goes up outside the window: nothing arrives. The next press
  // goes on with the stroke.
  f.host.hitTestOverride = HTCLIENT;
  m.OnNcHitTest({100, 200});
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 4, 2));
  EXPECT_EQ(m.StrokeCode, "a");
  EXPECT_EQ(m.StrokeTraceX, "01");
  m.OnMouseMove(MK_LBUTTON, CellPoint(m, 5, 2));
  EXPECT_EQ(m.StrokeCode, "aa");
  m.OnLButtonUp(0, CellPoint(m, 5, 2));
  EXPECT_TRUE(m.StrokeCode.empty());
  // The release has to remove the mark too. If it stayed, the press below would continue with the
  // leftover "x" instead of starting empty.
  EXPECT_EQ(m.StrokeOutside, 0);
  // The next press begins a new stroke.
  m.StrokeCode = "x";
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 4, 2));
  EXPECT_TRUE(m.StrokeCode.empty());
}

TEST_F(DispatchTest, AStrokeThatLeavesPage6EndsAtTheFrame) {
  f.ShowPage(PageId::Pinyin2);
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 2));
  m.StrokeCode = "ab";
  f.host.hitTestOverride = HTCAPTION;
  calls.clear();
  // The release caused by the frame must act on the pointer's place at the frame, not on the last
  // cell it crossed. The handler therefore has to see a row off the grid.
  m.actions["ReleasePinyinLetter"] = [&] { EXPECT_EQ(m.HitRow, OFF_GRID); };
  // OnNcHitTest takes screen coordinates, so the point 10 pixels above the client area is
  // converted first.
  Point screen = f.host.ClientToScreen({300, -10});
  m.OnNcHitTest(screen);
  EXPECT_EQ(calls, (Calls{"ReleasePinyinLetter", "OnPinyin2ButtonUp", "OnCandidateBarButtonUp"}));
  EXPECT_EQ(m.ButtonDown, 0);
  // Because this page finishes the stroke at the frame, nothing is marked as outside, and the
  // press further down discards "left" instead of continuing with it.
  EXPECT_EQ(m.StrokeOutside, 0);
  EXPECT_TRUE(m.StrokeCode.empty());
  // A later press starts a new stroke.
  f.host.hitTestOverride = HTCLIENT;
  m.StrokeCode = "left";
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 2));
  EXPECT_TRUE(m.StrokeCode.empty());
}

TEST_F(DispatchTest, ARadicalStrokeThatReachesTheFrameTypesItsLetterTwice) {
  f.ShowPage(PageId::Radical);
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 3, 1));
  ASSERT_EQ(m.RadicalStrokeArmed, 1);
  f.host.hitTestOverride = HTBORDER;
  calls.clear();
  m.OnNcHitTest({0, 0});
  // The stroke is disarmed before the release part runs, which is why the hit test is logged but
  // OnRadicalPageButtonUp is not. The real release that comes later finds the flag at 0 and is
  // equally without effect on the page.
  EXPECT_EQ(calls, (Calls{"DoubleRadicalCode", "HitTestRadicalCell"}));
  EXPECT_EQ(m.RadicalStrokeArmed, 0);
  EXPECT_EQ(m.ButtonDown, 0);  // page 3 ends the stroke at the frame
  calls.clear();
  f.host.hitTestOverride = HTCLIENT;
  m.OnLButtonUp(0, CellPoint(m, 3, 1));
  EXPECT_EQ(calls, Calls{"HitTestRadicalCell"});  // no radical release
}

TEST_F(DispatchTest, PointerOverTheFrameWithoutAStroke) {
  f.host.hitTestOverride = HTBORDER;
  m.PointerMoved = 1;
  EXPECT_EQ(m.OnNcHitTest({0, 0}), HTBORDER);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(m.PointerMoved, 0);
  EXPECT_EQ(m.FollowPointer, 0);
}

TEST_F(DispatchTest, CaptionDragSetsTheHomePosition) {
  struct Case {
    Rect proposed;
    int x, y;
  };
  // The rows build on each other in one frame. The second keeps x = 100 from the first and takes y
  // = 300; the third takes x = 50 and keeps that 300. Each axis is judged on its own.
  const Case cases[] = {
      {{100, 200, 1124, 569}, 100, 200},
      {{-20, 300, 1004, 669}, 100, 300},  // a left edge of 0 or less keeps the old one
      {{50, 0, 1074, 369}, 50, 300},
  };
  for (const Case& c : cases) {
    Rect proposed = c.proposed;
    m.OnMoving(0, proposed);
    EXPECT_EQ(m.WindowX, c.x);
    EXPECT_EQ(m.WindowY, c.y);
    // The window is moved to the accepted home rather than to the proposed place, so in the second
    // row it stands at 100 although the drag proposed -20.
    EXPECT_EQ(f.host.moves.back(), (Rect{c.x, c.y, c.x + 1024, c.y + 369}));
  }
}

// A move by someone else makes the new place the home: the next step of the
// window that follows the pointer starts there, not where it was before.
TEST_F(DispatchTest, AMoveBySomeoneElseMovesTheHomePosition) {
  m.OnMove({300, 200});
  EXPECT_EQ(m.WindowX, 300);
  EXPECT_EQ(m.WindowY, 200);
  m.FollowPointer = 1;
  m.OnMouseMove(0, {100, 41});
  // The halves of the pointer position are taken from the new home: 300 - 50 = 250 and 200 - 20 =
  // 180.
  EXPECT_EQ(f.host.moves.back(), (Rect{250, 180, 250 + 1024, 180 + 369}));
}

// Wherever the home is (dragged or moved to an edge, moved past it by
// another program) and with either offset, every client point of the
// 1024 x 740 screen's window comes under a pointer on the screen: the
// window stands so that the point lies on the screen. A home off the
// screen is followed from the nearest place that keeps this, and the home
// itself stays.
TEST_F(DispatchTest, TheFollowingWindowKeepsEveryClientPointWithinReach) {
  const Rect screen = f.host.workArea;
  const Point origin = FrameDecor::ClientOrigin();
  struct Home {
    int x, y;
  };
  const Home homes[] = {{0, 369}, {-300, 700}, {-1500, 369}, {1000, 369}, {900, 720}, {1, 1}};
  for (const Home& home : homes) {
    // These are the two offsets the window can be followed with here: 0 before the pointer has
    // been over the frame, and 256, a quarter of the 1024-pixel width, afterwards.
    for (int offset : {0, 256}) {
      SCOPED_TRACE(testing::Message() << "home " << home.x << "," << home.y << " offset " << offset);
      m.WindowX = home.x;
      m.WindowY = home.y;
      m.FollowOffsetX = offset;
      m.FollowPointer = 1;
      const Rect client = f.host.ClientRect();
      int outside = 0;
      for (int x = 0; x < client.Width(); x += 7) {
        for (int y = 0; y < client.Height(); y += 11) {
          m.OnMouseMove(0, {x, y});
          const Rect& place = f.host.moves.back();
          // The window's place plus the client origin plus the client point is where that point
          // lies on the screen. The loops sample every 7th column and 11th row, and misses are
          // counted so that a failure gives one message for each home and offset instead of one
          // for each point.
          const Point at{place.left + origin.x + x, place.top + origin.y + y};
          if (!screen.Contains(at)) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << "client points the pointer cannot reach";
      EXPECT_EQ(m.WindowX, home.x);
      EXPECT_EQ(m.WindowY, home.y);
    }
  }
  // On the screen, the home and the offset are followed as they are.
  m.WindowX = 100;
  m.WindowY = 300;
  m.FollowOffsetX = 256;
  m.OnMouseMove(0, {1000, 300});
  // The left edge comes out at -144, and that is accepted: the window may hang over the screen's
  // edge as long as the point under the pointer stays on the screen.
  EXPECT_EQ(f.host.moves.back().left, 100 + 256 - 500);
  EXPECT_EQ(f.host.moves.back().top, 300 - 150);
}

TEST_F(DispatchTest, ADoubleClickIsAPress) {
  f.ShowPage(PageId::Pinyin1);
  m.OnLButtonDown(MK_LBUTTON, CellPoint(m, 2, 2));
  m.OnLButtonUp(0, CellPoint(m, 2, 2));
  // The fixture's list is held by reference, so a real copy is needed here before it is cleared
  // for the double click.
  Calls single = calls;
  calls.clear();
  m.OnLButtonDblClk(MK_LBUTTON, CellPoint(m, 2, 2));
  m.OnLButtonUp(0, CellPoint(m, 2, 2));
  EXPECT_EQ(calls, single);
}

TEST_F(DispatchTest, TargetWindowTracking) {
  f.host.windows = {0x500, 0x600};
  struct Step {
    WindowHandle foreground;
    WindowHandle target;
  };
  // The steps run on one frame, and each expects the target left by the one before. Only an
  // existing window other than the main window replaces it; no foreground, the main window 0x100
  // and the unknown 0x700 leave it as it was.
  const Step steps[] = {
      {0, 0},                          // none yet
      {0x500, 0x500}, {0x100, 0x500},  // the main window itself
      {0x700, 0x500},                  // not a window
      {0x600, 0x600}, {0, 0x600},
  };
  for (const Step& s : steps) {
    f.host.foreground = s.foreground;
    m.PreTranslateMessage();
    EXPECT_EQ(m.TargetWindow, s.target) << s.foreground;
  }
}

TEST_F(DispatchTest, RestoreTargetFocusCases) {
  struct Case {
    WindowHandle target;
    WindowHandle foreground;
    bool exists;
    bool activates;
  };
  const Case cases[] = {
      {0x500, 0x100, true, true},    // the main window became the foreground
      {0x500, 0, true, true},        // nobody has it
      {0x500, 0x500, true, false},   // already there
      {0x500, 0x100, false, false},  // closed since
      {0, 0x100, false, false},      // none seen yet
  };
  for (const Case& c : cases) {
    // Each row needs a fixture of its own, because the list of activations would otherwise carry
    // over and spoil the count.
    FrameFixture g;
    if (c.exists) g.host.windows = {c.target};
    g.frame.TargetWindow = c.target;
    g.host.foreground = c.foreground;
    g.frame.RestoreTargetFocus();
    // An activation needs a target that still exists and does not already have the foreground. In
    // the other rows the list must stay empty, so a closed window or a missing target is not even
    // tried.
    EXPECT_EQ(g.host.activations.size(), c.activates ? 1u : 0u) << c.target << " " << c.foreground;
    if (c.activates) {
      EXPECT_EQ(g.host.foreground, c.target);
    }
  }
}

}  // namespace
}  // namespace korvane
