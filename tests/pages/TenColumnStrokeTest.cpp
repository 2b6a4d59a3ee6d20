// What the ten-column board records of a stroke, through the real mouse
// handlers: start keys, pressed labels, the codes and trace of the moves,
// the release step, and strokes held open across the window's frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

class TenColumnStroke : public ::testing::Test {
 protected:
  TenColumnFixture f;
  CMainFrame& m = f.frame;
};

TEST_F(TenColumnStroke, StartKeysArmingAndTheStandardKey) {
  struct Case {
    PageId page;
    int anchor, face, caps, column, row;
    const char* startKey;
    int armed;
    const char* label;
  };
  const char* kStdC =
      "\xb1\xea"
      "c>";  // 标c>
  const Case cases[] = {
      {PageId::Pinyin1, 4, 0, 0, 0, 2, "q", 1, ""},
      {PageId::Pinyin1, 4, 0, 1, 2, 2, "E", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 2, 0, "G", 1, ""},  // ng
      {PageId::Pinyin1, 4, 0, 1, 2, 0, "G", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 3, 0, "o", 1, ""},
      {PageId::Pinyin1, 4, 0, 1, 3, 0, "O", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 4, 0, "n", 1, ""},
      {PageId::Pinyin1, 4, 0, 1, 6, 0, "V", 1, ""},  // uür, shifted or not
      {PageId::Pinyin1, 4, 0, 0, 1, 1, "N", 1, ""},  // the group's n at A - 3
      {PageId::Pinyin1, 2, 0, 0, 9, 1, "N", 1, ""},  // ... and at A + 7
      {PageId::Pinyin1, 4, 0, 0, 7, 1, "n", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 2, 1, "e", 1, ""},
      {PageId::Pinyin1, 4, 0, 1, 4, 1, "A", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 2, 5, "G", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 8, 5, "e", 1, ""},
      {PageId::Pinyin1, 4, 0, 0, 9, 0, "", 1, kStdC},  // the 标 key at A + 5: a label, no start key
      {PageId::PinyinPY3, 4, 0, 0, 9, 0, "", 1, kStdC},
      {PageId::PinyinPY3, 4, 1, 0, 9, 0, "", 1, ""},  // PY3's symbol face has no 标 label
      {PageId::Pinyin1, 4, 1, 0, 9, 0, "", 1, kStdC},
      {PageId::English1, 4, 0, 0, 9, 0, "", 1,
       "\xb1\xea"
       "e>"},
      {PageId::Pinyin1, 4, 1, 0, 2, 0, "", 1, ""},    // finals start only on the letter face
      {PageId::Pinyin1, 4, 1, 0, 1, 3, "s", 1, "|"},  // letters on both faces
      {PageId::Pinyin1, 4, 0, 0, 0, 4, "", 0, "Shift"},
      {PageId::Pinyin1, 4, 0, 0, 9, 3, "", 0, "Backspace"},
      {PageId::Pinyin1, 4, 0, 0, 8, 4, "", 0, "Space"},
      {PageId::Pinyin1, 4, 0, 0, 9, 4, "", 0, "Enter"},
      {PageId::English1, 4, 0, 0, 2, 0, "e", 1, ""},
      {PageId::English1, 4, 0, 0, 1, 0, "", 1, "Zoom"},  // no start key at A - 3 of row 0
      {PageId::English1, 4, 0, 0, 1, 5, "", 1, ""},      // nor of row 5
      {PageId::English1, 4, 0, 1, 1, 1, "N", 1, ""},
      {PageId::English1, 4, 0, 0, 8, 5, "n", 1, ""},
      {PageId::English1, 4, 0, 1, 4, 5, "A", 1, ""},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.AnchorCell.column = c.anchor;
    t.frame.SymbolFace = c.face;
    t.frame.CapsState = c.caps;
    t.Press(c.column, c.row);
    SCOPED_TRACE(testing::Message() << "page " << c.page << " cell " << c.column << "," << c.row);
    EXPECT_EQ(t.frame.StartKey, c.startKey);
    EXPECT_EQ(t.frame.StrokeArmed, c.armed);
    EXPECT_EQ(t.frame.PressedLabel, c.label);
  }
}

// Row 5 holds seven finals cells from A - 2 to A + 4, wherever the anchor
// stands; a press there starts a stroke with the cell's letter. Each string
// is the start key of a press on columns 0 to 9, a blank where none is set.
TEST_F(TenColumnStroke, RowFiveStartKeysFollowTheAnchor) {
  struct Case {
    PageId page;
    int anchor;
    const char* plain;
    const char* shifted;
  };
  const Case cases[] = {
      {PageId::Pinyin1, 2, "Giuoaie   ", "GIUOAIE   "},
      {PageId::Pinyin1, 3, " Giuoaie  ", " GIUOAIE  "},
      {PageId::Pinyin1, 4, "  Giuoaie ", "  GIUOAIE "},
      {PageId::Pinyin1, 5, "   Giuoaie", "   GIUOAIE"},
      {PageId::Pinyin1, 6, "    Giuoai", "    GIUOAI"},
      {PageId::English1, 2, "uiaoern   ", "UIAOERN   "},
      {PageId::English1, 4, "  uiaoern ", "  UIAOERN "},
      {PageId::English1, 6, "    uiaoer", "    UIAOER"},
  };
  for (const Case& c : cases) {
    for (int caps = 0; caps <= 1; ++caps) {
      const std::string expected = caps == 1 ? c.shifted : c.plain;
      for (int column = 0; column < 10; ++column) {
        TenColumnFixture t(c.page);
        t.frame.AnchorCell.column = c.anchor;
        t.frame.CapsState = caps;
        t.Press(column, 5);
        const char key = expected[static_cast<size_t>(column)];
        EXPECT_EQ(t.frame.StartKey, key == ' ' ? std::string() : std::string(1, key))
            << "page " << c.page << " anchor " << c.anchor << " caps " << caps << " column "
            << column;
        EXPECT_EQ(t.frame.StrokeArmed, 1);
      }
    }
  }
}

// The anchor as a user sets it: a tap on a letter of row 2 in any of the ten
// columns moves the anchor there, kept within 2..6 where the board is drawn;
// the next press on row 5 then starts with the letter drawn under it, on
// both pinyin pages of the board. Each string is the start key of a press on
// columns 0 to 9, a blank where none is set.
TEST_F(TenColumnStroke, RowFiveStartKeysAtEveryAnchorALetterTapSets) {
  const char* const kRowFive[10] = {
      "Giuoaie   ", "Giuoaie   ", "Giuoaie   ", " Giuoaie  ", "  Giuoaie ",
      "   Giuoaie", "    Giuoai", "    Giuoai", "    Giuoai", "    Giuoai",
  };
  for (PageId page : {PageId::Pinyin1, PageId::PinyinPY3}) {
    for (int tapped = 0; tapped < 10; ++tapped) {
      for (int column = 0; column < 10; ++column) {
        TenColumnFixture t(page);
        t.Tap(tapped, 2);
        t.Press(column, 5);
        const char key = kRowFive[tapped][column];
        EXPECT_EQ(t.frame.StartKey, key == ' ' ? std::string() : std::string(1, key))
            << "page " << page << " letter tapped in column " << tapped << ", press on column "
            << column;
      }
    }
  }
}

TEST_F(TenColumnStroke, FloatingKeysAndSymbolKeysLabelThePress) {
  struct Case {
    PageId page;
    int anchor, face, fn, returnToPinyin1, column, row;
    const char* label;
  };
  const Case cases[] = {
      {PageId::Pinyin1, 4, 0, 0, 0, 7, 0, "Esc"},
      {PageId::Pinyin1, 4, 0, 0, 0, 8, 0, "\xd6\xd0>"},  // 中>
      {PageId::Pinyin1, 4, 0, 0, 1, 8, 0, "EN>"},
      {PageId::Pinyin1, 4, 0, 0, 0, 1, 0, "Zoom"},
      {PageId::Pinyin1, 4, 0, 0, 0, 8, 1, "!@#"},
      {PageId::Pinyin1, 4, 1, 0, 0, 8, 1, "abc"},
      {PageId::Pinyin1, 4, 0, 0, 0, 9, 1, "<"},
      {PageId::Pinyin1, 4, 0, 0, 0, 0, 1, ">"},
      {PageId::Pinyin1, 4, 0, 0, 0, 0, 0, ""},  // blank group key
      {PageId::Pinyin1, 6, 0, 0, 0, 9, 0, "Esc"},
      {PageId::Pinyin1, 6, 0, 0, 0, 0, 0, "\xd6\xd0>"},
      {PageId::Pinyin1, 6, 0, 0, 0, 3, 0, "Zoom"},
      {PageId::Pinyin1, 6, 0, 0, 0, 0, 1, "!@#"},
      {PageId::Pinyin1, 6, 0, 0, 0, 1, 1, "<"},
      {PageId::Pinyin1, 6, 0, 0, 0, 2, 1, ">"},
      {PageId::Pinyin1, 4, 1, 0, 0, 0, 2, "!"},
      {PageId::Pinyin1, 4, 1, 1, 0, 0, 2, "F1"},
      {PageId::Pinyin1, 4, 1, 0, 0, 9, 2, ")"},
      {PageId::Pinyin1, 4, 1, 1, 0, 9, 2, "F10"},
      {PageId::Pinyin1, 4, 1, 0, 0, 7, 3, "_"},
      {PageId::Pinyin1, 4, 1, 1, 0, 7, 3, "F11"},
      {PageId::Pinyin1, 4, 1, 1, 0, 8, 3, "F12"},
      {PageId::Pinyin1, 4, 1, 1, 0, 3, 3, "\""},
      {PageId::Pinyin1, 4, 1, 0, 0, 6, 3, "}"},
      {PageId::Pinyin1, 4, 1, 0, 0, 1, 4, "Ctrl"},
      {PageId::Pinyin1, 4, 0, 0, 0, 1, 4, ""},  // the letter z on the letter face
      {PageId::English1, 4, 1, 0, 0, 1, 4, "Ctrl"},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.AnchorCell.column = c.anchor;
    t.frame.SymbolFace = c.face;
    t.frame.FnLatch = c.fn;
    t.frame.ReturnToPinyin1 = c.returnToPinyin1;
    t.Press(c.column, c.row);
    EXPECT_EQ(t.frame.PressedLabel, c.label)
        << "A " << c.anchor << " cell " << c.column << "," << c.row;
  }
}

TEST_F(TenColumnStroke, ThePressLeavesTheAnchorAsTheBoardIsDrawn) {
  struct Case {
    PageId page;
    int face, column, row, anchorBefore, anchorAfter;
  };
  const Case cases[] = {
      {PageId::Pinyin1, 0, 0, 2, 4, 2},  // anchor 0, 2..7 by the label pick, then 2..6
      {PageId::Pinyin1, 0, 9, 2, 4, 6},
      {PageId::Pinyin1, 0, 7, 4, 4, 6},
      {PageId::Pinyin1, 0, 5, 0, 9, 6},  // a press on row 0 keeps the anchor, clamped
      {PageId::English1, 0, 9, 3, 4, 6},
      {PageId::English1, 1, 1, 4, 4, 1},  // 英1's symbol face is drawn about the anchor as it is
      {PageId::English1, 1, 9, 2, 4, 9},  // a symbol key: the label pick does not clamp
      {PageId::English1, 1, 9, 3, 4, 9},
      {PageId::English1, 0, 8, 3, 4, 6},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.AnchorCell.column = c.anchorBefore;
    t.frame.SymbolFace = c.face;
    t.Press(c.column, c.row);
    EXPECT_EQ(t.frame.AnchorCell.column, c.anchorAfter)
        << c.page << " " << c.column << "," << c.row;
  }
}

TEST_F(TenColumnStroke, EachMoveRecordsTheCodeOfItsKey) {
  struct Case {
    PageId page;
    int anchor, caps, startColumn, startRow, column, row;
    const char* code;
    const char* pending;
  };
  const Case cases[] = {
      // Vowel keys record their letter only in a stroke that began on them.
      {PageId::Pinyin1, 4, 0, 2, 3, 2, 2, "0", "e"},
      {PageId::Pinyin1, 4, 0, 2, 2, 2, 2, "e", ""},
      {PageId::Pinyin1, 4, 1, 2, 2, 2, 2, "0", "e"},
      {PageId::Pinyin1, 4, 0, 5, 3, 0, 3, "0", "a"},
      {PageId::Pinyin1, 4, 0, 5, 3, 5, 2, "y", ""},
      // The marks of the two-letter initials.
      {PageId::Pinyin1, 4, 0, 1, 3, 0, 3, "S0", "a"},
      {PageId::Pinyin1, 4, 0, 1, 4, 0, 4, "Z0", ""},
      {PageId::Pinyin1, 4, 0, 3, 4, 2, 4, "xC", ""},
      {PageId::Pinyin1, 4, 1, 1, 3, 0, 3, "0", "a"},  // a shifted s makes no mark
      {PageId::Pinyin1, 4, 1, 1, 4, 0, 4, "0", ""},
      // Finals of rows 0, 1 and 5 about the anchor.
      {PageId::Pinyin1, 4, 0, 4, 1, 2, 0, "G", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 4, 0, "N", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 6, 0, "V", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 7, 0, "o", ""},  // the stroke cell over Esc
      {PageId::Pinyin1, 4, 0, 4, 1, 1, 1, "NN", ""},
      {PageId::Pinyin1, 2, 0, 4, 0, 9, 1, "N", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 7, 1, "N", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 8, 5, "e", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 2, 5, "G", ""},
      {PageId::Pinyin1, 4, 0, 4, 1, 9, 4, "0", ""},  // Enter records nothing
      {PageId::PinyinPY3, 4, 0, 4, 1, 3, 5, "i", ""},
      // 英1: its own finals, no vowel rule, no marks.
      {PageId::English1, 4, 0, 4, 1, 2, 0, "e", ""},
      {PageId::English1, 4, 0, 4, 1, 5, 0, "g", ""},
      {PageId::English1, 4, 0, 4, 1, 1, 1, "nn", ""},
      {PageId::English1, 2, 0, 4, 0, 9, 1, "n", ""},
      {PageId::English1, 4, 0, 4, 1, 7, 1, "o", ""},
      {PageId::English1, 4, 0, 4, 1, 8, 5, "n", ""},
      {PageId::English1, 4, 0, 2, 3, 2, 2, "e", ""},
      {PageId::English1, 4, 0, 1, 3, 0, 3, "a", ""},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.AnchorCell.column = c.anchor;
    t.frame.CapsState = c.caps;
    t.Press(c.startColumn, c.startRow);
    t.frame.AnchorCell.column = c.anchor;
    t.Move(c.column, c.row);
    SCOPED_TRACE(testing::Message() << "page " << c.page << " from " << c.startColumn << ","
                                    << c.startRow << " to " << c.column << "," << c.row);
    EXPECT_EQ(t.frame.StrokeCode, c.code);
    EXPECT_EQ(t.frame.PendingFinals, c.pending);
    EXPECT_EQ(t.frame.StrokeTraceX.size(), 2u);
  }
}

TEST_F(TenColumnStroke, TraceSamplesAreTwoDigitsPerAxis) {
  struct Case {
    int fineColumn, fineRow;
    const char* x;
    const char* y;
  };
  // Values past two digits and the -1 left by a stroke start are kept in
  // range, so that the readers' two characters per sample stay in step.
  const Case cases[] = {{7, 42, "07", "42"}, {103, 0, "99", "00"}, {-1, 9, "00", "09"}};
  for (const Case& c : cases) {
    TenColumnFixture t;
    t.frame.ButtonDown = 1;
    t.frame.StrokeArmed = 1;
    t.frame.HitColumn = 4;
    t.frame.HitRow = 3;
    t.frame.FineColumn = c.fineColumn;
    t.frame.FineRow = c.fineRow;
    t.Board().TrackPinyinStroke(t.frame, MK_LBUTTON, {});
    t.Board().TrackEnglish1Stroke(t.frame, MK_LBUTTON, {});
    EXPECT_EQ(t.frame.StrokeTraceX, std::string(c.x) + c.x);
    EXPECT_EQ(t.frame.StrokeTraceY, std::string(c.y) + c.y);
  }
  // Through the handlers: the fine position of each move, in eighths of a cell.
  f.Press(2, 3);
  m.OnMouseMove(MK_LBUTTON, {7 * m.FineUnitX + 1, 42 * m.FineUnitY + 1});
  EXPECT_EQ(m.StrokeTraceX, "07");
  EXPECT_EQ(m.StrokeTraceY, "42");
}

TEST_F(TenColumnStroke, MovesRecordOnlyOnTheLetterFaceWithAnArmedStrokeAndTheButtonHeld) {
  f.Press(2, 3);
  f.Move(3, 3);
  f.Move(3, 3, 4);  // every move, also within one key
  EXPECT_EQ(m.StrokeCode, "ff");
  f.Release(3, 3);

  m.SymbolFace = 1;
  f.Press(2, 3);
  f.Move(3, 3);
  EXPECT_EQ(m.StrokeCode, "");
  f.Release(3, 3);

  m.SymbolFace = 0;
  f.Press(0, 4);  // Shift does not arm
  f.Move(1, 4);
  EXPECT_EQ(m.StrokeCode, "");
  f.Release(1, 4);

  f.Hover(3, 3);
  EXPECT_EQ(m.StrokeTraceX, "");
}

TEST_F(TenColumnStroke, TheReleaseStep) {
  struct Case {
    PageId page;
    int column, row, x;
    int anchorBefore;
    const char* code;
    int hitColumn, anchorAfter;
  };
  const int w = f.W();
  const Case cases[] = {
      {PageId::Pinyin1, 2, 1, 2 * w + 5, 4, "qe", 2, 4},  // (A - 2, 1) adds an e
      {PageId::Pinyin1, 3, 1, 3 * w + 5, 4, "q", 3, 4},   // (A - 1, 1) adds nothing
      {PageId::PinyinPY3, 0, 1, 5, 2, "qe", 0, 2},
      {PageId::Pinyin1, 8, 3, 8 * w + 5, 8, "q", 8, 6},           // rows 2-4 clamp the anchor
      {PageId::Pinyin1, 11, 3, 11 * w + 1, 4, "q", OFF_GRID, 4},  // past eleven cells
      {PageId::Pinyin1, 0, 3, -3, 4, "q", OFF_GRID, 4},
      {PageId::English1, 2, 1, 2 * w + 5, 4, "q", 2, 4},  // 英1 adds no letter
      {PageId::English1, 8, 3, 8 * w + 5, 8, "q", 8, 6},
  };
  for (const Case& c : cases) {
    TenColumnFixture t(c.page);
    t.frame.StrokeCode = "q";
    t.frame.AnchorCell.column = c.anchorBefore;
    t.frame.HitColumn = c.column;
    t.frame.HitRow = c.row;
    if (c.page == PageId::English1) {
      t.Board().ReleaseEnglish1Letter(t.frame, 0, {c.x, c.row * t.H() + 5});
    } else {
      t.Board().ReleasePinyinLetter(t.frame, 0, {c.x, c.row * t.H() + 5});
    }
    SCOPED_TRACE(testing::Message() << "page " << c.page << " x " << c.x);
    EXPECT_EQ(t.frame.StrokeCode, c.code);
    EXPECT_EQ(t.frame.HitColumn, c.hitColumn);
    EXPECT_EQ(t.frame.AnchorCell.column, c.anchorAfter);
  }
}

// A stroke that leaves 拼1 over the frame stays open: the release outside is
// never seen, and the next press goes on with the stroke. The pointer's
// moves in between, with the button up, add nothing.
TEST_F(TenColumnStroke, AStrokeHeldOpenAcrossTheFrameDoesNotGrowWhileTheButtonIsUp) {
  f.Press(2, 3);
  f.Move(3, 3);
  const Point caption{f.host.window.left + 300, f.host.window.top + 10};
  m.OnNcHitTest(caption);
  ASSERT_EQ(m.StrokeOutside, 1);
  ASSERT_EQ(m.ButtonDown, 1);
  for (int i = 0; i < 50; ++i) f.Hover(i % 10, 3);
  EXPECT_EQ(m.StrokeCode, "f");

  f.Press(4, 3);  // continues the stroke
  EXPECT_EQ(m.StartKey, "g");
  f.Move(5, 3);
  EXPECT_EQ(m.StrokeCode, "fh");
  EXPECT_EQ(m.StrokeTraceX.size(), 4u);

  // However long the button is held, the stroke keeps at most 2000 samples.
  for (int i = 0; i < 2500; ++i) f.Move(5, 3, i % 7);
  EXPECT_EQ(m.StrokeTraceX.size(), 4000u);
  EXPECT_EQ(m.StrokeTraceY.size(), 4000u);
  EXPECT_EQ(m.StrokeCode.size(), 2000u);
}

}  // namespace
}  // namespace korvane::pages_test
