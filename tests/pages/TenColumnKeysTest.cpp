// The key actions of the ten-column board at the release, through the real
// mouse handlers and the recording key output: the keys in their order, the
// page menu, Enter and Backspace on a composition, Ctrl strokes, Backspace
// gestures, the bar on row 0, the hand-over to the lookups, and the latches.
#include <gtest/gtest.h>

#include <string>

#include "tests/pages/TenColumnFixture.h"
#include "tests/support/BarsAccess.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::pages_test {
namespace {

struct Latches {
  int shift = 0, ctrl = 0, alt = 0, fn = 0;
};

class TenColumnKeys : public ::testing::Test {
 protected:
  TenColumnFixture f;
  CMainFrame& m = f.frame;
};

TEST_F(TenColumnKeys, KeysSendTheirVirtualKeysByTheLatches) {
  struct Case {
    PageId page;
    int face;
    Latches latches;
    int pressColumn, pressRow, releaseColumn, releaseRow;
    const char* sent;
    unsigned currentKey;  // what the key history keeps of the release
  };
  const Case cases[] = {
      // Shift alone sends nothing (it latches, and goes out with the next key).
      {PageId::Pinyin1, 0, {}, 0, 4, 0, 4, "", 0x10},
      {PageId::Pinyin1, 0, {1, 0, 0, 0}, 0, 4, 0, 4, "", 0x10},
      {PageId::Pinyin1, 0, {0, 1, 0, 0}, 0, 4, 0, 4, "Ctrl Shift Shift^ Ctrl^", 0x10},
      {PageId::Pinyin1, 0, {}, 7, 0, 7, 0, "vk1B+vk1B^", 0x1B},  // Esc at A + 3
      {PageId::Pinyin1, 0, {}, 7, 0, 6, 0, "", 0},               // ... released beside it
      {PageId::Pinyin1, 0, {0, 0, 1, 0}, 7, 0, 7, 0, "Alt vk1B vk1B^ Alt^", 0x1B},
      {PageId::Pinyin1, 1, {}, 0, 2, 0, 2, "1+1^", '1'},
      {PageId::Pinyin1, 1, {1, 0, 0, 0}, 9, 2, 9, 2, "Shift 0+0^ Shift^", '0'},
      {PageId::Pinyin1, 1, {}, 0, 2, 1, 2, "", 0},                         // "!" released on "@"
      {PageId::Pinyin1, 1, {1, 0, 0, 1}, 0, 2, 0, 2, "vk70+vk70^", 0x70},  // F1, never shifted
      {PageId::Pinyin1, 1, {0, 0, 0, 1}, 9, 2, 9, 2, "vk79+vk79^", 0x79},
      {PageId::Pinyin1, 1, {}, 7, 3, 7, 3, "vkBD+vkBD^", 0xBD},
      {PageId::Pinyin1, 1, {}, 8, 3, 8, 3, "vkBB+vkBB^", 0xBB},
      {PageId::Pinyin1, 1, {0, 0, 0, 1}, 7, 3, 7, 3, "vk7A+vk7A^", 0x7A},  // F11 and F12 as drawn
      {PageId::Pinyin1, 1, {0, 0, 0, 1}, 8, 3, 8, 3, "vk7B+vk7B^", 0x7B},
      {PageId::Pinyin1, 1, {}, 0, 3, 0, 3, "vkC0+vkC0^", 0xC0},
      {PageId::Pinyin1, 1, {}, 1, 3, 1, 3, "vkDC+vkDC^", 0xDC},
      {PageId::Pinyin1, 1, {}, 2, 3, 2, 3, "vkBA+vkBA^", 0xBA},
      {PageId::Pinyin1, 1, {1, 0, 0, 0}, 3, 3, 3, 3, "Shift vkDE+vkDE^ Shift^", 0xDE},
      {PageId::Pinyin1, 1, {}, 4, 3, 4, 3, "vkBF+vkBF^", 0xBF},
      {PageId::Pinyin1, 1, {}, 5, 3, 5, 3, "vkDB+vkDB^", 0xDB},
      {PageId::Pinyin1, 1, {}, 6, 3, 6, 3, "vkDD+vkDD^", 0xDD},
      {PageId::Pinyin1, 0, {}, 8, 4, 8, 4, "Space+Space^", 0x20},
      {PageId::Pinyin1, 0, {1, 0, 0, 0}, 8, 4, 8, 4, "Shift Space+Space^ Shift^", 0x20},
      {PageId::Pinyin1, 0, {}, 9, 4, 9, 4, "vk0D+vk0D^", 0x0D},
      {PageId::Pinyin1, 0, {0, 1, 0, 0}, 9, 4, 9, 4, "Ctrl vk0D vk0D^ Ctrl^", 0x0D},
      {PageId::Pinyin1, 0, {}, 9, 3, 9, 3, "vk08+vk08^", 0x08},
      {PageId::Pinyin1, 0, {0, 0, 1, 0}, 9, 3, 9, 3, "Alt vk08 vk08^ Alt^", 0x08},
      {PageId::Pinyin1, 0, {}, 9, 1, 9, 1, "vkBC+vkBC^", 0xBC},  // "<" at A + 5
      {PageId::Pinyin1, 0, {}, 0, 1, 0, 1, "vkBE+vkBE^", 0xBE},  // ">" at A - 4
      {PageId::PinyinPY3, 0, {}, 7, 0, 7, 0, "vk1B+vk1B^", 0x1B},
      {PageId::English1, 1, {}, 5, 3, 5, 3, "vkDB+vkDB^", 0xDB},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.SymbolFace = c.face;
    t.frame.ShiftLatch = c.latches.shift;
    t.frame.CtrlLatch = c.latches.ctrl;
    t.frame.AltLatch = c.latches.alt;
    t.frame.FnLatch = c.latches.fn;
    t.Press(c.pressColumn, c.pressRow);
    t.Release(c.releaseColumn, c.releaseRow);
    SCOPED_TRACE(testing::Message()
                 << "page " << c.page << " " << c.pressColumn << "," << c.pressRow << " to "
                 << c.releaseColumn << "," << c.releaseRow);
    EXPECT_EQ(t.trace(), c.sent);
    EXPECT_EQ(t.frame.KeyHistory[1], c.currentKey);
    // A latch is used by one key.
    if (c.latches.ctrl == 1 && *c.sent != '\0') {
      EXPECT_EQ(t.frame.CtrlLatch, 0);
    }
    if (c.latches.alt == 1 && *c.sent != '\0') {
      EXPECT_EQ(t.frame.AltLatch, 0);
    }
    EXPECT_EQ(t.frame.FnLatch, 0);
  }
}

TEST_F(TenColumnKeys, ThePageMenuAboutSpace) {
  struct Case {
    int column, row;
    PageId page;
    unsigned history;
  };
  const Case cases[] = {
      {7, 3, PageId::Pinyin1, 135},  {8, 3, PageId::Radical, 135},
      {9, 3, PageId::Keypad, 135},   {7, 4, PageId::PinyinPY3, 0},
      {9, 4, PageId::English2, 135}, {7, 5, PageId::English1, 135},
      {8, 5, PageId::Pinyin2, 135},  {9, 5, PageId::StandardKeyboard, 135},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(PageId::English1);
    t.frame.KeypadNumFace = 1;
    t.frame.ReturnToPinyin1 = 1;
    t.host.window.left += 200;  // the window followed the pointer
    t.Stroke({{8, 4}, {c.column, c.row}});
    SCOPED_TRACE(testing::Message() << "menu cell " << c.column << "," << c.row);
    EXPECT_TRUE(t.frame.IsPage(c.page));
    EXPECT_EQ(t.frame.KeyHistory[1], c.history);
    EXPECT_EQ(t.trace(), "");
    EXPECT_EQ(t.host.window.left, t.frame.WindowX);  // back at the home position
    EXPECT_EQ(t.frame.ReturnToPinyin1, c.page == PageId::Pinyin1 ? 0 : 1);
    EXPECT_EQ(t.frame.KeypadNumFace, c.page == PageId::Keypad ? 0 : 1);
    EXPECT_EQ(t.frame.ReturnToEnglish1, c.page == PageId::English1 ? 1 : 0);
  }
  // The symbol bar follows the page it was switched to.
  f.Stroke({{8, 4}, {7, 5}});
  EXPECT_EQ(BarsKept(m).SymbolBar.front().substr(0, 1), BarsKept(m).MathSymbolList.front().substr(0, 1));
}

TEST_F(TenColumnKeys, EnterTypesTheCompositionAsTheCaptionSpellsIt) {
  Composed(m).Composition = "ZoG-guo";
  f.Tap(9, 4);
  EXPECT_EQ(f.trace(), "Z+Z^ H+H^ O+O^ N+N^ G+G^ G+G^ U+U^ O+O^");  // zhongguo, no Enter
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_EQ(m.KeyHistory[1], 0x0D);

  TenColumnFixture english(PageId::English1);
  Composed(english.frame).Composition = "HelO";
  english.Tap(9, 4);
  EXPECT_EQ(english.trace(), "H+H^ E+E^ L+L^ O+O^");
}

TEST_F(TenColumnKeys, BackspaceEditsTheCompositionBeforeItSendsAKey) {
  Composed(m).Composition = "ba-ni";
  f.Tap(9, 3);
  EXPECT_EQ(f.trace(), "");
  EXPECT_EQ(Composed(m).Composition.substr(0, 2),
            "ba");  // the lookup rebuilt it in the same release
  EXPECT_EQ(Carried(m).RemovedSyllable, "ni");

  Composed(m).Composition = "ba-ni";
  m.CtrlLatch = 1;
  f.Tap(9, 3);
  EXPECT_EQ(f.trace(), "Ctrl vk08 vk08^ Ctrl^");
  EXPECT_EQ(Composed(m).Composition.substr(0, 5), "ba-ni");
}

TEST_F(TenColumnKeys, EscCancelsTheCompositionUnlessItWentOutAsAChord) {
  Composed(m).Composition = "ba";
  m.AltLatch = 1;
  f.Tap(7, 0);
  EXPECT_EQ(Composed(m).Composition, "ba");
  f.Tap(7, 0);
  EXPECT_EQ(Composed(m).Composition, "");
}

TEST_F(TenColumnKeys, CtrlStrokesAndBackspaceGestures) {
  struct Case {
    int face, pressColumn, pressRow, releaseColumn, releaseRow;
    const char* sent;
  };
  const Case cases[] = {
      {1, 1, 4, 1, 3, "Ctrl Shift Shift^ Ctrl^"},
      {1, 1, 4, 0, 2, "Ctrl A A^ Ctrl^"},
      {1, 1, 4, 0, 3, "Ctrl Z Z^ Ctrl^"},
      {1, 1, 4, 2, 3, "Ctrl X X^ Ctrl^"},
      {1, 1, 4, 3, 3, "Ctrl C C^ Ctrl^"},
      {1, 1, 4, 4, 3, "Ctrl V V^ Ctrl^"},
      {1, 1, 4, 2, 4, "Ctrl Space Space^ Ctrl^"},
      {1, 1, 4, 1, 4, ""},
      {0, 1, 4, 2, 3, ""},  // no Ctrl key on the letter face
      {0, 9, 3, 9, 2, "vk2E+vk2E^"},
      {1, 9, 3, 9, 2, "vk2E+vk2E^"},
      {0, 9, 3, 8, 2, "vk1B+vk1B^"},
  };
  for (const Case& c : cases) {
    TenColumnFixture t;
    t.frame.SymbolFace = c.face;
    t.frame.CtrlLatch = 0;
    Composed(t.frame).Composition = "ba";
    t.Stroke({{c.pressColumn, c.pressRow}, {c.releaseColumn, c.releaseRow}});
    SCOPED_TRACE(testing::Message() << c.pressColumn << "," << c.pressRow << " to "
                                    << c.releaseColumn << "," << c.releaseRow);
    EXPECT_EQ(t.trace(), c.sent);
    EXPECT_EQ(t.frame.KeyHistory[1], 0u);  // neither sets a key code
  }
  // Delete forward leaves a latched Ctrl set; Esc above Backspace cancels the composition.
  m.CtrlLatch = 1;
  Composed(m).Composition = "ba";
  f.Stroke({{9, 3}, {9, 2}});
  EXPECT_EQ(f.trace(), "vk2E+vk2E^");
  EXPECT_EQ(m.CtrlLatch, 1);
  f.Stroke({{9, 3}, {8, 2}});
  EXPECT_EQ(Composed(m).Composition, "");
}

TEST_F(TenColumnKeys, FaceLanguageAndStandardKeys) {
  f.Tap(8, 1);
  EXPECT_EQ(m.SymbolFace, 1);
  EXPECT_FALSE(BarsKept(m).SymbolBar.empty());
  f.Tap(8, 1);
  EXPECT_EQ(m.SymbolFace, 0);

  f.Tap(8, 0);  // 中> on 拼1: to 英1
  EXPECT_TRUE(m.IsPage(PageId::English1));
  EXPECT_EQ(m.ReturnToPinyin1, 1);
  f.Tap(8, 0);  // and back
  EXPECT_TRUE(m.IsPage(PageId::Pinyin1));
  EXPECT_EQ(m.ReturnToEnglish1, 1);

  TenColumnFixture py3(PageId::PinyinPY3);
  Composed(py3.frame).Composition = "ba";
  py3.Tap(8, 0);  // swallowed on PY3: no page, no key, no lookup
  EXPECT_TRUE(py3.frame.IsPage(PageId::PinyinPY3));
  EXPECT_EQ(py3.trace(), "");
  EXPECT_EQ(Composed(py3.frame).Composition, "ba");

  Composed(m).Composition = "ba";
  f.Tap(9, 0);
  EXPECT_TRUE(m.IsPage(PageId::StandardKeyboard));
  EXPECT_EQ(m.StandardComposeChinese, 1);
  EXPECT_EQ(m.StandardComposeEnglish, 0);
  EXPECT_EQ(Composed(m).Composition, "");

  TenColumnFixture english(PageId::English1);
  english.Tap(9, 0);
  EXPECT_TRUE(english.frame.IsPage(PageId::StandardKeyboard));
  EXPECT_EQ(english.frame.StandardComposeEnglish, 1);
  EXPECT_EQ(english.frame.StandardComposeChinese, 0);
}

TEST_F(TenColumnKeys, AReleaseOnTheBarRowBelongsToTheBar) {
  for (PageId page : {PageId::Pinyin1, PageId::PinyinPY3}) {
    TenColumnFixture t(page);
    Composed(t.frame).CandidateBar = {"x "};
    Composed(t.frame).CandidateBarShown = 1;
    t.frame.ShiftLatch = 1;
    Composed(t.frame).Composition = "ba";
    t.keys.capsLock = true;
    // A short drag on the cell of Esc: on the bar it turns no line and
    // picks nothing, and the bar keeps a Shift latch after a drag.
    t.Press(7, 0);
    t.Move(7, 0, 2);
    t.Release(7, 0);
    if (page == PageId::Pinyin1) {
      EXPECT_EQ(t.trace(), "");
      EXPECT_EQ(Composed(t.frame).Composition, "ba");
      EXPECT_EQ(t.frame.ShiftLatch, 1);
    } else {
      EXPECT_EQ(t.trace(), "vk1B+vk1B^");
      EXPECT_EQ(t.frame.ShiftLatch, 0);
    }
    EXPECT_EQ(t.frame.CapsState, 1);
  }
}

TEST_F(TenColumnKeys, StrokesWithoutAKeyGoToThePagesLookup) {
  // PY3 types the pinyin of the stroke: g, up over the finals u and o.
  TenColumnFixture py3(PageId::PinyinPY3);
  py3.Stroke({{4, 3}, {4, 4}, {4, 5}, {5, 5}});
  EXPECT_EQ(py3.trace(), "G+G^ U+U^ O+O^");
  EXPECT_EQ(Composed(py3.frame).Composition, "");

  // 拼1 composes it and fills the bar.
  f.Stroke({{4, 3}, {4, 4}, {4, 5}, {5, 5}});
  EXPECT_EQ(Composed(m).Composition, "guo");
  EXPECT_FALSE(Composed(m).CandidateBar.empty());
  EXPECT_EQ(Composed(m).CandidateBarShown, 1);
  EXPECT_EQ(f.host.caption, "guo");

  // A key pressed and released beside its cell acts not and hands on an empty code.
  f.Stroke({{7, 0}, {6, 0}});
  EXPECT_EQ(f.trace(), "");
  EXPECT_EQ(Composed(m).Composition, "guo");

  // On the symbol face nothing is handed on.
  m.SymbolFace = 1;
  f.Stroke({{4, 3}, {4, 4}, {4, 5}, {5, 5}});
  EXPECT_EQ(Composed(m).Composition, "guo");
}

TEST_F(TenColumnKeys, TheLatchRulesAfterEveryRelease) {
  // An on-screen Shift latches, and a second keeps it.
  f.Tap(0, 4);
  EXPECT_EQ(m.ShiftLatch, 1);
  f.Tap(0, 4);
  EXPECT_EQ(m.ShiftLatch, 1);
  // The next key uses it (Shift goes out only around it); its release ends it.
  f.Tap(8, 4);
  EXPECT_EQ(f.trace(), "Shift Space+Space^ Shift^");
  EXPECT_EQ(m.ShiftLatch, 0);
  EXPECT_EQ(m.KeyHistory[0], 0x10);
  EXPECT_EQ(m.KeyHistory[1], 0x20);

  // With the physical Shift held, the on-screen Shift latches nothing and
  // the rest of the release rules are skipped.
  m.FnLatch = 1;
  m.CapsState = 0;
  f.keys.capsLock = true;
  f.keys.shiftDown = true;
  f.Tap(0, 4);
  EXPECT_EQ(m.ShiftLatch, 0);
  EXPECT_EQ(m.FnLatch, 1);
  EXPECT_EQ(m.CapsState, 0);
  EXPECT_EQ(m.KeyHistory[0], 0x10);  // the history did not move on
  EXPECT_EQ(m.KeyHistory[1], 0x20);
  EXPECT_EQ(m.KeyHistory[2], 0x10);

  // Any other release reads Caps Lock and ends the Fn latch.
  f.keys.shiftDown = false;
  f.Stroke({{2, 3}, {3, 3}});
  EXPECT_EQ(m.CapsState, 1);
  EXPECT_EQ(m.FnLatch, 0);
  EXPECT_EQ(m.KeyHistory[1], 0u);
}

}  // namespace
}  // namespace korvane::pages_test
