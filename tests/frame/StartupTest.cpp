// Start-up: the members at their initial values, the start geometry, the
// caption, the stock list file and the companion program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/frame/RecordingFrame.h"
#include "quenda3/frame/App.h"
#include "quenda3/frame/KeyLabelTables.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Runs the test in an empty directory of its own, the current directory
// being where the stock list file is looked for.
class InTempDir : public ::testing::Test {
 protected:
  // The old directory is saved before anything can fail. Google Test still runs TearDown after a
  // fatal failure here, and TearDown goes back to previous_.
  void SetUp() override {
    previous_ = fs::current_path();
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/korvane-frame-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Step out of the temporary directory before it is deleted, so that the process is not left in
    // a directory that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void WriteStockFile(const std::string& bytes) {
    // Binary mode keeps CR, LF and control bytes exactly as a case spells them. Opening replaces
    // any earlier content, and the stream is closed on return, so the bytes are on file before a
    // frame reads them.
    std::ofstream out(dir_ / "股票.txt", std::ios::binary);
    out << bytes;
  }

  fs::path previous_;
  fs::path dir_;
};

using StartupTest = InTempDir;

// The frame is only constructed here, with no InitInstance, so the values checked are those that
// construction alone leaves. The directory is empty, so no stock list file takes part.
TEST_F(StartupTest, MembersStartAtTheirInitialValues) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame(keys, host, launcher);

  for (size_t k = 0; k < kPageCount; ++k)
    EXPECT_EQ(frame.IsPage(PageId(k)), PageId(k) == PageId::Pinyin1) << k;
  EXPECT_EQ(frame.TargetWindow, 0u);
  EXPECT_EQ(frame.CurrentKeyLabel, nullptr);
  EXPECT_EQ(frame.HitColumn, 200);
  EXPECT_EQ(frame.HitRow, 100);
  EXPECT_EQ(frame.AnchorCell.column, 4);
  EXPECT_EQ(frame.AnchorCell.row, 0);
  EXPECT_EQ(frame.StrokeArmed, 1);
  EXPECT_EQ(frame.FineRow, -1);
  EXPECT_EQ(frame.FineColumn, -1);
  EXPECT_EQ(BarsKept(frame).CandidateBarPressColumn, -1);
  EXPECT_EQ(BarsKept(frame).CandidateBarPressRow, -1);
  EXPECT_EQ(BarsKept(frame).ItemBarPressColumn, -1);
  EXPECT_EQ(BarsKept(frame).ItemBarPressRow, -1);
  // The members that start at zero share one loop. The list's element type is deduced, so a member
  // added here must have the same type as the rest. A failure prints the value but not which
  // member held it.
  for (int value : {frame.StrokeOutside,
                    frame.ButtonDown,
                    frame.PointerMoved,
                    frame.SizePreset,
                    frame.CapsState,
                    frame.ShiftLatch,
                    frame.CtrlLatch,
                    frame.AltLatch,
                    frame.FnLatch,
                    frame.KeypadNumFace,
                    frame.SymbolFace,
                    frame.SymbolFacePrev,
                    frame.FollowPointer,
                    frame.RadicalStrokeArmed,
                    Composed(frame).WordBarShown,
                    BarsKept(frame).WordBarPressed,
                    BarsKept(frame).ItemBarLine,
                    Composed(frame).CandidateBarLine,
                    frame.FollowOffsetX,
                    frame.UnitEnterMode,
                    Carried(frame).SyllableCount,
                    Carried(frame).CompositionEdited,
                    frame.MenuBaseColumn,
                    Composed(frame).CandidateBarShown,
                    BarsKept(frame).SymbolBarArmed,
                    frame.ReturnToPinyin1,
                    frame.ReturnToEnglish1,
                    frame.StandardComposeChinese,
                    frame.StandardComposeEnglish}) {
    EXPECT_EQ(value, 0);
  }
  // A bitwise OR is zero only when all four operands are zero, so one check covers the three
  // history slots and the current key.
  EXPECT_EQ(frame.KeyHistory[0] | frame.KeyHistory[1] | frame.KeyHistory[2] | frame.CurrentKey, 0);
  EXPECT_EQ(BarsKept(frame).TypedLine, CStringArray{"send keys"});
  EXPECT_EQ(BarsKept(frame).SymbolBar, CStringArray{"send keys"});
  EXPECT_TRUE(Composed(frame).Composition.empty());
  EXPECT_TRUE(Composed(frame).CandidateBar.empty());
}

TEST_F(StartupTest, StartGeometryFollowsTheScreen) {
  // A 1280 x 1024 work area whose full-screen client area is 993 high.
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  // The full-screen height and the work area height differ, so a mix-up of the two would change
  // the expected numbers. The sizes are set before InitInstance, which creates the window from
  // them.
  host.fullWidth = 1280;
  host.fullHeight = 993;
  host.workArea = {0, 0, 1280, 1024};
  CMyQuenda3App app(keys, host, launcher);
  // Fatal on purpose: MainFrame() is dereferenced next, and it is null when start-up fails.
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();

  EXPECT_EQ(frame.WindowX, 0);
  // (1986 - 1024) >> 1 is 962 >> 1, which gives a top edge of 481.
  EXPECT_EQ(frame.WindowY, (2 * 993 - 1024) >> 1);
  EXPECT_EQ(frame.WindowWidth, 1280);
  // 993 >> 1 drops the half and gives 496, so the bottom edge checked below is 481 + 496 = 977.
  EXPECT_EQ(frame.WindowHeight, 993 >> 1);
  EXPECT_TRUE(host.created);
  EXPECT_TRUE(host.shown);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(host.window, (Rect{0, 481, 1280, 481 + 496}));
  EXPECT_EQ(host.caption, H218);
  // rfind with start position 0 can match only at the very beginning, so this is a starts-with
  // test.
  EXPECT_EQ(H218.rfind("Korvane-", 0), 0u);
  EXPECT_TRUE(H218.ends_with("-invention & design"));
}

TEST_F(StartupTest, CellsAreReadyBeforeTheFirstPaint) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMyQuenda3App app(keys, host, launcher);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();
  // Page 9 on a 1024 x 369 window with a client area 1016 x 330.
  EXPECT_EQ(frame.CellWidth, 101);
  // The sizes are whole pixels: 1016 / 10 is 101 with the remainder dropped, and 330 / 6 is
  // exactly 55.
  EXPECT_EQ(frame.CellHeight, 55);
  // A press before any paint hits the cell under it.
  frame.OnLButtonDown(MK_LBUTTON, {250, 120});
  // 250 / 101 and 120 / 55 both round down to 2. The members start at 200 and 100, so a press that
  // hit nothing could not pass as this cell.
  EXPECT_EQ(frame.HitColumn, 2);
  EXPECT_EQ(frame.HitRow, 2);
}

TEST_F(StartupTest, AWindowThatCannotBeCreatedEndsStartUp) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  host.createSucceeds = false;
  CMyQuenda3App app(keys, host, launcher);
  EXPECT_FALSE(app.InitInstance());
  // After a failed creation the app holds no frame, so a caller must check InitInstance before
  // using MainFrame().
  EXPECT_EQ(app.MainFrame(), nullptr);
  EXPECT_FALSE(host.shown);
}

TEST_F(StartupTest, TheCompanionProgramIsStartedOnceWithoutArguments) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  launcher.succeed = false;  // a missing program leaves start-up going
  CMyQuenda3App app(keys, host, launcher);
  ASSERT_TRUE(app.InitInstance());
  // Fatal because calls[0] is read next. The count of one also shows that a failed launch is not
  // tried again.
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].program, "pelmora");
  EXPECT_TRUE(launcher.calls[0].args.empty());
  EXPECT_TRUE(host.shown);
}

using StockListTest = InTempDir;

TEST_F(StockListTest, FileCases) {
  struct Case {
    const char* name;
    std::string bytes;  // "" with writeFile false: no file
    bool writeFile;
    CStringArray entries;
    bool builtIn;
  };
  // The bytes are written as escapes because this source file is UTF-8, where the same characters
  // typed directly would give other bytes.
  const std::string gbkName = "\xB9\xA4\xC9\xCC\xD2\xF8\xD0\xD0";  // 工商银行
  // An empty line counts as an entry, so "\n" gives one empty entry while a file of no bytes gives
  // none and falls back to the built-in list. The literal is split after \x01 because a hex escape
  // takes in all hex digits that follow, here those of 600001.
  const Case cases[] = {
      {"three lines, the second empty",
       "600000 A\n\n600001 B\n",
       true,
       {"600000 A", "", "600001 B"},
       false},
      {"no line end after the last line",
       "600000 A\n600001 B",
       true,
       {"600000 A", "600001 B"},
       false},
      {"CR LF line ends", "600000 A\r\n600001 B\r\n", true, {"600000 A", "600001 B"}, false},
      {"GBK names stay bytes", "601398 " + gbkName + "\n", true, {"601398 " + gbkName}, false},
      {"control characters are dropped",
       "600\t000 A\x1A\n\x01"
       "600001 B\x7F\n",
       true,
       {"600000 A", "600001 B"},
       false},
      {"one empty line is one entry", "\n", true, {""}, false},
      {"empty file", "", true, {}, true},
      {"missing file", "", false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one directory. Without this the missing-file case would find the empty file
    // left by the case before it.
    fs::remove(dir_ / "股票.txt");
    if (c.writeFile) WriteStockFile(c.bytes);
    FrameFixture f;
    // The frame's constructor has already read the same file, so the list is emptied to show what
    // the explicit call below puts in.
    BarsKept(f.frame).StockQuickList.clear();
    f.frame.LoadStockQuickList("股票.txt");
    EXPECT_EQ(BarsKept(f.frame).StockQuickList, c.entries);
    // The recording frame's LoadDefaultStockList only notes its name and fills nothing, so a
    // built-in case shows an empty list plus this call. The emptiness check comes first because
    // back() on an empty vector is undefined.
    bool builtIn = !f.frame.calls.empty() && f.frame.calls.back() == "LoadDefaultStockList";
    EXPECT_EQ(builtIn, c.builtIn);
  }
}

// What cannot be a stock list is passed over with a message that says why,
// and the start goes on: nothing waits on a FIFO or reads a device.
TEST_F(StockListTest, WhatIsNotAStockListIsReportedAndPassedOver) {
  const std::string gbkName = "\xB9\xA4\xC9\xCC\xD2\xF8\xD0\xD0";  // 工商银行
  // One line is 99 digits and a line end, 100 bytes in all, which stays under the 131-byte line
  // limit so that only the file size limit is met.
  const std::string bigLine = std::string(99, '6') + "\n";
  std::string big;
  while (big.size() < 3 * 1024 * 1024) big += bigLine;
  struct Case {
    const char* name;
    // Run inside the loop, after the previous case's file is gone, since each case needs a
    // different kind of object under the same name.
    std::function<void()> make;
    CStringArray entries;  // empty: the built-in list
    std::string message;   // a part of the one line on stderr; "" for none
  };
  // Each limit is met alone. The million empty lines are exactly 1048576 bytes, so not too large,
  // and 1048576 - 20000 leaves the 1028576 lines in the message. Of the three-megabyte file,
  // 1048576 / 100 gives 10485 whole lines, below the entry limit, and the line cut at the limit is
  // not taken. The binary text passes its length, 7, because it contains zero bytes.
  const Case cases[] = {
      {"a FIFO",
       [&] { ASSERT_EQ(mkfifo((dir_ / "股票.txt").c_str(), 0600), 0); },
       {},
       "is not a regular file; the built-in"},
      {"a device",
       [&] { fs::create_symlink("/dev/zero", dir_ / "股票.txt"); },
       {},
       "is not a regular file"},
      {"a directory",
       [&] { fs::create_directory(dir_ / "股票.txt"); },
       {},
       "is not a regular file"},
      {"empty", [&] { WriteStockFile(""); }, {}, "is empty; the built-in stock list is used"},
      {"binary",
       [&] { WriteStockFile(std::string("\0\x01\xFF\x80\n\0\n", 7)); },
       {},
       "has 2 lines skipped as not GBK or UTF-8 text; the first is line 1"},
      {"a bad line among good ones",
       [&] { WriteStockFile("600000 A\n600001 \xB9\n600002 C\n"); },
       {"600000 A", "600002 C"},
       "has 1 line skipped as not GBK or UTF-8 text; the first is line 2"},
      {"UTF-8 text", [&] { WriteStockFile("601398 工商银行\n"); }, {"601398 " + gbkName}, ""},
      {"UTF-8 text after a byte-order mark",
       [&] {
         // The mark stands in a literal of its own, or the digits of the code would be read as
         // part of the last hex escape.
         WriteStockFile(
             "\xEF\xBB\xBF"
             "601398 工商银行\n");
       },
       {"601398 " + gbkName},
       ""},
      {"ASCII after a byte-order mark",
       [&] {
         WriteStockFile(
             "\xEF\xBB\xBF"
             "600000 A\n");
       },
       {"600000 A"},
       ""},
      {"a character GBK lacks",
       [&] { WriteStockFile("600000 A😀\n601398 工商银行\n"); },
       {"600000 A?", "601398 " + gbkName},
       "has 1 character that GBK lacks; each is shown and typed as ?"},
      {"a line longer than the bar",
       [&] { WriteStockFile("600000 A\n" + std::string(1000000, '6') + "\n600002 C\n"); },
       {"600000 A", "600002 C"},
       "has 1 line skipped as longer than 131 bytes (a code and a name); the first is line 2"},
      {"a million empty lines",
       [&] { WriteStockFile(std::string(1 << 20, '\n')); },
       CStringArray(20000, ""),
       "has more than 20000 entries; the first 20000 are taken and the 1028576 lines from line "
       "20001 on are left out"},
      {"larger than a megabyte", [&] { WriteStockFile(big); },
       CStringArray((1 << 20) / bigLine.size(), bigLine.substr(0, 99)),
       "is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all is needed because one case leaves a directory. For the device case it removes the
    // symbolic link and not its target.
    fs::remove_all(dir_ / "股票.txt");
    c.make();
    // Built before the capture starts, because its constructor reads the same file and any message
    // from that reading would be captured too.
    FrameFixture f;
    BarsKept(f.frame).StockQuickList.clear();
    f.frame.calls.clear();
    testing::internal::CaptureStderr();
    f.frame.LoadStockQuickList("股票.txt");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(BarsKept(f.frame).StockQuickList, c.entries);
    bool builtIn = !f.frame.calls.empty() && f.frame.calls.back() == "LoadDefaultStockList";
    // No case here expects an empty list read from the file, so empty entries can stand for the
    // built-in list.
    EXPECT_EQ(builtIn, c.entries.empty());
    if (c.message.empty()) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_EQ(err.rfind("quenda3: 股票.txt ", 0), 0u) << err;
    }
  }
}

// Every line that is taken changed is said on stderr, one line for each kind
// of change, with the first line it happened on; what is no change (a line
// end, a byte-order mark) is not said.
TEST_F(StockListTest, EachChangeOfALineIsSaidWithItsLine) {
  // The names in GBK.
  const std::string icbc = "\xB9\xA4\xC9\xCC\xD2\xF8\xD0\xD0";  // 工商银行
  const std::string cmb = "\xD5\xD0\xC9\xCC\xD2\xF8";           // 招商银
  const std::string spdb = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0";  // 浦发银行
  // Ends just before the line number, so that each case adds its own number and line end.
  const std::string cutLine =
      "quenda3: 股票.txt has 1 line that ends inside a UTF-8 character; that character is "
      "dropped; the first is line ";
  struct Case {
    const char* name;
    std::string bytes;
    CStringArray entries;
    // Compared as a whole, so an extra, missing or reordered message fails the case.
    std::string err;  // all of stderr
  };
  // Cut lines and control characters are counted by line, but characters GBK lacks are counted one
  // by one: "B😀?😀" counts two, and the line's own ? is not among them. A CR is a control character
  // inside a line but not just before the LF. GBK names take two bytes a character, so
  // icbc.substr(0, 6) is the name without its cut fourth character.
  const Case cases[] = {
      {"a UTF-8 line cut after the first byte of a character",
       "601398 工商银行\n600036 招商银\xE8\n",
       {"601398 " + icbc, "600036 " + cmb},
       cutLine + "2\n"},
      {"cut after two bytes, CR LF line ends, no line end at the end",
       "600000 浦发银行\r\n601398 工商银\xE8\xA1",
       {"600000 " + spdb, "601398 " + icbc.substr(0, 6)},
       cutLine + "2\n"},
      {"a four-byte character cut after three, then the line end",
       "600000 A\xF0\x9F\x98\n601398 工商银行\r\n",
       {"600000 A", "601398 " + icbc},
       cutLine + "1\n"},
      {"two cut lines",
       "600000 浦\xE5\x8F\n601398 工\xE5\n601399 工商\n",
       {"600000 " + spdb.substr(0, 2), "601398 " + icbc.substr(0, 2),
        "601399 " + icbc.substr(0, 4)},
       "quenda3: 股票.txt has 2 lines that end inside a UTF-8 character; that character is "
       "dropped; the first is line 1\n"},
      {"control characters in GBK lines",
       "600000\tA\n600001 B\x1B\n600002 \xB9\xA4\xC9\xCC\x7F\n600003\rD\x1A\r\n600004 E\n",
       {"600000A", "600001 B", "600002 \xB9\xA4\xC9\xCC", "600003D", "600004 E"},
       "quenda3: 股票.txt has 4 lines whose control characters (tab, CR, U+001A, ESC, DEL) are "
       "dropped; the first is line 1\n"},
      {"a control character in a UTF-8 line that is also cut",
       "601398 工商银行\n600000 A\n600036\t招商银\xE8\xA1\n",
       {"601398 " + icbc, "600000 A", "600036" + cmb},
       cutLine + "3\n" +
           "quenda3: 股票.txt has 1 line whose control characters (tab) are dropped; the first "
           "is line 3\n"},
      {"characters GBK lacks, beside a ? of the line's own",
       "601398 工商银行\n600000 A?\n600001 B😀?😀\n",
       {"601398 " + icbc, "600000 A?", "600001 B???"},
       "quenda3: 股票.txt has 2 characters that GBK lacks; each is shown and typed as ?; the first "
       "is on line 3\n"},
      {"a character GBK lacks before a cut line",
       "600000 A😀\n601398 工商银\xE8\n",
       {"600000 A?", "601398 " + icbc.substr(0, 6)},
       cutLine + "2\n" +
           "quenda3: 股票.txt has 1 character that GBK lacks; each is shown and typed as ?; the "
           "first is on line 1\n"},
      {"a skipped line's changes are not said, only its skip",
       "600000 A\n600001\t" + std::string(200, 'B') + "\n",
       {"600000 A"},
       "quenda3: 股票.txt has 1 line skipped as longer than 131 bytes (a code and a name); the "
       "first is line 2\n"},
      {"CR LF line ends and a byte-order mark are no change",
       "\xEF\xBB\xBF"
       "601398 工商银行\r\n\r\n600000 A\r\n",
       {"601398 " + icbc, "", "600000 A"},
       ""},
      // 宸 in GBK reads as a UTF-8 character cut after two bytes: with no whole
      // UTF-8 character beyond ASCII the file stays GBK.
      {"a GBK name that looks like a cut UTF-8 character",
       "600001 \xE5\xB7\n600000 A\n",
       {"600001 \xE5\xB7", "600000 A"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing replaces the previous case's content, and each case here is a plain file, so nothing
    // has to be removed first.
    WriteStockFile(c.bytes);
    FrameFixture f;
    BarsKept(f.frame).StockQuickList.clear();
    testing::internal::CaptureStderr();
    f.frame.LoadStockQuickList("股票.txt");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(BarsKept(f.frame).StockQuickList, c.entries);
    EXPECT_EQ(err, c.err);
  }
}

TEST_F(StockListTest, TheConstructorReadsTheFileInTheCurrentDirectory) {
  // Must come before the frame is made, as the constructor does the reading and LoadStockQuickList
  // is not called here.
  WriteStockFile("600000 A\n600036 B\n");
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame(keys, host, launcher);
  EXPECT_EQ(BarsKept(frame).StockQuickList, (CStringArray{"600000 A", "600036 B"}));
}

}  // namespace
}  // namespace korvane
