// The start window's logic with a fake window: placement settings in twips,
// the menu and toolbar tables, file opening, the status bar panels and the
// closing of the other forms.
#include <gtest/gtest.h>

#include "pelmora/forms/FrmMain.h"

namespace korvane::pelmora {
namespace {

// Checks the start window's logic against fakes, so no real window, process or settings store is
// touched. FakeMainWindow answers the form's questions from plain fields and logs what the form
// asks of it; the fixture wires it to the form together with fake settings, launcher, pads and
// form list. The placement tests follow one round: FormLoad turns stored twips into a Place call,
// a test may alter the bounds or state, and FormUnload writes settings back. The remaining tests
// check the menu and toolbar tables, the choice of program for a file and the status texts.
class FakeMainWindow : public FrmMainWindow {
 public:
  TwipsScale Scale() override { return TwipsScale(dpi, dpi); }
  std::vector<PixelRect> Screens() override { return screens; }
  // Fills both fields: bounds_ is what the form reads back later, placed keeps the form's own
  // request. An untouched window therefore reports exactly what it was given, and a test simulates
  // a move by the user by assigning bounds_ alone.
  void Place(const PixelRect& bounds) override {
    placed = bounds;
    bounds_ = bounds;
  }
  PixelRect Bounds() override { return bounds_; }
  WindowState State() override { return state; }
  std::string ChooseOpenFile(const std::string& title, const std::string& description,
                             const std::vector<std::string>& patterns) override {
    // Logs the number of patterns, not the patterns themselves, so a test sees a changed count but
    // not a changed pattern.
    dialogs.push_back(title + "|" + description + "|" + std::to_string(patterns.size()));
    return chosen;
  }
  void ShowMessage(const std::string& title, const std::string& text) override {
    messages.push_back(title + "|" + text);
  }
  void Close() override { ++closes; }

  // 1440 twips make an inch, so 96 DPI gives 15 twips to a pixel; the expected numbers below rest
  // on this unless a test sets another value.
  double dpi = 96;
  std::vector<PixelRect> screens{{0, 0, 1280, 1024}};
  PixelRect placed;
  PixelRect bounds_;
  WindowState state = WindowState::Normal;
  // The empty default acts as a cancelled dialog: the form then starts no program.
  std::string chosen;
  std::vector<std::string> dialogs;
  std::vector<std::string> messages;
  int closes = 0;
};

class RecordingPads : public Pads {
 public:
  void ShowShapeCodePad() override { ++shown; }
  int shown = 0;
};

// Writes its name to a log shared with the other forms, so the log shows the order of unloading.
// The log is held by reference and must outlive the form.
class RecordingForm : public Form {
 public:
  RecordingForm(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void Unload() override { log_.push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class FrmMainTest : public ::testing::Test {
 protected:
  // Puts the value straight into the stored values; it does not appear in settings.writes, which
  // therefore shows only what the form saved.
  void Store(const char* key, const char* value) { settings.values[{"Settings", key}] = value; }
  FakeMainWindow window;
  FakeSettings settings;
  FakeLauncher launcher;
  RecordingPads pads;
  LoadedForms forms;
  // Must stay the last member: it is built from the five above, and members are constructed in the
  // order of declaration and destroyed in reverse.
  FrmMain form{window, settings, launcher, pads, forms};
};

TEST_F(FrmMainTest, FirstRunPlacesTheDefaultsAndStoresThemUnchanged) {
  form.FormLoad();
  EXPECT_EQ(window.placed, (PixelRect{67, 67, 433, 433}));  // 1000 and 6500 twips at 96 DPI
  form.FormUnload();
  // The stored texts are the defaults themselves, not the pixels converted back: 67 pixels times
  // 15 would give 1005 instead of 1000.
  EXPECT_EQ(settings.writes,
            (std::vector<std::string>{"Settings/MainLeft=1000", "Settings/MainTop=1000",
                                      "Settings/MainWidth=6500", "Settings/MainHeight=6500"}));
}

TEST_F(FrmMainTest, AnUnmovedWindowStoresWhatItReadAtEveryDpi) {
  // At 110 DPI a pixel is about 13.09 twips, so converting to pixels and back cannot return these
  // values. They survive only if the form keeps what it read.
  for (double dpi : {96.0, 120.0, 144.0, 110.0}) {
    SCOPED_TRACE(dpi);
    FakeSettings stored;
    stored.values = {{{"Settings", "MainLeft"}, "-60"},
                     {{"Settings", "MainTop"}, "1001"},
                     {{"Settings", "MainWidth"}, "6507"},
                     {{"Settings", "MainHeight"}, "1000.3"}};
    window.dpi = dpi;
    // Repeated runs would expose a drift that adds up, where each start reads what the run before
    // it stored.
    for (int run = 0; run < 3; ++run) {
      FrmMain again(window, stored, launcher, pads, forms);
      again.FormLoad();
      again.FormUnload();
    }
    EXPECT_EQ((stored.values[{"Settings", "MainLeft"}]), "-60");
    EXPECT_EQ((stored.values[{"Settings", "MainTop"}]), "1001");
    EXPECT_EQ((stored.values[{"Settings", "MainWidth"}]), "6507");
    EXPECT_EQ((stored.values[{"Settings", "MainHeight"}]), "1000.3");
  }
}

TEST_F(FrmMainTest, AMovedOrResizedWindowStoresItsPixelsAsTwips) {
  window.dpi = 120;  // 12 twips to a pixel
  form.FormLoad();
  EXPECT_EQ(window.placed, (PixelRect{83, 83, 542, 542}));
  // Left goes from 83 to 100 and height from 542 to 300, while top and width stay as placed. Each
  // value is judged by itself: the changed ones become 100 * 12 = 1200 and 300 * 12 = 3600, the
  // others keep their stored 1000 and 6500.
  window.bounds_ = {100, 83, 542, 300};
  form.FormUnload();
  EXPECT_EQ(settings.writes,
            (std::vector<std::string>{"Settings/MainLeft=1200", "Settings/MainTop=1000",
                                      "Settings/MainWidth=6500", "Settings/MainHeight=3600"}));
}

TEST_F(FrmMainTest, MinimizedStoresNothingAndMaximizedStoresItsBounds) {
  form.FormLoad();
  window.state = WindowState::Minimized;
  // These bounds differ from the placed ones, so an empty write list shows that the minimized
  // state decides, not a comparison of bounds.
  window.bounds_ = {0, 0, 10, 10};
  form.FormUnload();
  EXPECT_TRUE(settings.writes.empty());

  // The same form can be unloaded again without a new load. The maximized bounds are stored like
  // moved ones: 1280 * 15 = 19200 and 1000 * 15 = 15000.
  window.state = WindowState::Maximized;
  window.bounds_ = {0, 0, 1280, 1000};
  form.FormUnload();
  EXPECT_EQ(settings.writes,
            (std::vector<std::string>{"Settings/MainLeft=0", "Settings/MainTop=0",
                                      "Settings/MainWidth=19200", "Settings/MainHeight=15000"}));
}

TEST_F(FrmMainTest, ASettingThatIsNotAUsableNumberFallsBackToItsDefault) {
  struct Case {
    const char* left;
    const char* width;
    int pixelLeft, pixelWidth;
    // One flag serves both settings, so a row must hold two usable values or two unusable ones.
    // Usable are padded numbers and a negative left (-60 / 15 = -4); a width of zero or below is
    // refused, as are trailing letters, empty text, infinities and NaN.
    bool reported;
  } cases[] = {
      {" 1500 ", "3000", 100, 200, false},
      {"-60", "3000", -4, 200, false},
      {"1500", "15", 100, 1, false},
      {"left", "12x", 67, 433, true},
      {"", "", 67, 433, true},
      {"1e30", "inf", 67, 433, true},
      {"nan", "-6500", 67, 433, true},
      {"2000000", "0", 67, 433, true},
  };
  for (const Case& c : cases) {
    Store("MainLeft", c.left);
    Store("MainWidth", c.width);
    // Googletest allows one stderr capture at a time, so each must be fetched before the next pass
    // starts another.
    testing::internal::CaptureStderr();
    form.FormLoad();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.placed.left, c.pixelLeft) << c.left;
    EXPECT_EQ(window.placed.width, c.pixelWidth) << c.width;
    // MainTop is not stored here, so its default of 1000 twips applies whatever the other two
    // settings hold.
    EXPECT_EQ(window.placed.top, 67) << c.left;
    EXPECT_EQ(err.find("MainLeft") != std::string::npos, c.reported) << c.left << ": " << err;
    EXPECT_EQ(err.find("MainWidth") != std::string::npos, c.reported) << c.width << ": " << err;
  }
}

TEST_F(FrmMainTest, StoredGeometryOutsideEveryScreenIsBroughtBack) {
  Store("MainLeft", "60000");  // 4000 px: right of a 1280 px screen
  Store("MainTop", "-30000");
  testing::internal::CaptureStderr();
  form.FormLoad();
  testing::internal::GetCapturedStderr();
  // The left edge is pulled back until the window just fits, 1280 - 433 = 847, and the top of
  // -2000 pixels becomes 0. The size stays at the default.
  EXPECT_EQ(window.placed, (PixelRect{847, 0, 433, 433}));
  form.FormUnload();
  // A correction made by the form counts as a move: 847 * 15 = 12705 replaces the stored 60000.
  EXPECT_EQ(settings.writes[0], "Settings/MainLeft=12705");
  EXPECT_EQ(settings.writes[1], "Settings/MainTop=0");
}

// A window that shows even a 10 pixel corner stays where it is. One that shows nowhere is fitted
// into the first screen, even when the second is closer: from 1700,700 it goes to 1000 - 300 = 700
// and 800 - 200 = 600. A size larger than that screen is cut down to it, and a size of zero
// becomes one pixel.
TEST(BringOntoScreen, MovesOnlyWindowsThatShowOnNoScreen) {
  const std::vector<PixelRect> screens{{0, 0, 1000, 800}, {1000, 0, 800, 600}};
  struct Case {
    PixelRect window;
    PixelRect expected;
  } cases[] = {
      {{100, 100, 300, 200}, {100, 100, 300, 200}},      // inside
      {{-290, -190, 300, 200}, {-290, -190, 300, 200}},  // partly shown
      {{1700, 500, 300, 200}, {1700, 500, 300, 200}},    // on the second screen
      {{1700, 700, 300, 200}, {700, 600, 300, 200}},     // below the second screen
      {{-400, 100, 300, 200}, {0, 100, 300, 200}},       // left of everything
      {{5000, 5000, 3000, 2000}, {0, 0, 1000, 800}},     // larger than the screen
      {{100, 100, 0, 0}, {100, 100, 1, 1}},              // no size at all
  };
  for (const Case& c : cases) {
    PixelRect r = BringOntoScreen(c.window, screens);
    EXPECT_EQ(r, c.expected) << c.window.left << "," << c.window.top << " -> " << r.left << ","
                             << r.top << " " << r.width << "x" << r.height;
  }
}

TEST_F(FrmMainTest, ClosingUnloadsTheOtherFormsLastLoadedFirst) {
  std::vector<std::string> log;
  RecordingForm main("frmMain", log), browser("frmBrowser", log), zel("ZelFrm", log),
      pelmo("Pelmo", log);
  // The order of adding stands for the order of loading, and the expected log is its reverse. The
  // main form is not unloaded by this and remains the only one on the list.
  for (Form* f : std::initializer_list<Form*>{&main, &browser, &zel, &pelmo}) forms.Add(f);
  form.FormLoad();
  form.FormUnload();
  EXPECT_EQ(log, (std::vector<std::string>{"Pelmo", "ZelFrm", "frmBrowser"}));
  EXPECT_EQ(forms.List(), (std::vector<Form*>{&main}));
}

TEST(ToolbarAction, KeysAreComparedCaseSensitively) {
  struct Case {
    const char* key;
    MainAction action;
  } cases[] = {
      {"Open", MainAction::OpenFile},    {"Help", MainAction::OpenFile},
      {"Zel", MainAction::ShapeCodePad}, {"Save", MainAction::Nothing},
      {"New", MainAction::Nothing},      {"Align Right", MainAction::Nothing},
      {"open", MainAction::Nothing},     {"zel", MainAction::Nothing},
      {"", MainAction::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolbarAction(c.key), c.action) << c.key;
  std::vector<std::string> keys;
  // Save, New and Align Right are absent from the button table, which agrees with their mapping to
  // Nothing above.
  for (const ToolbarButton& b : kToolbarButtons) keys.push_back(b.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Open", "Help", "Zel"}));
}

TEST_F(FrmMainTest, ToolbarAndMenuRunTheirActions) {
  form.TbToolBarButtonClick("Help");
  form.TbToolBarButtonClick("Open");
  form.MenuClick("mnuHelpContents");
  // Help on the toolbar and Contents in the menu open the same file dialog as Open, hence three
  // dialogs. Nothing is chosen in them, so no file is opened.
  EXPECT_EQ(window.dialogs.size(), 3u);
  EXPECT_EQ(window.dialogs[0], "Open|All Files (*.*)|5");
  form.TbToolBarButtonClick("Zel");
  EXPECT_EQ(pads.shown, 1);
  form.MenuClick("mnuHelpAbout");
  EXPECT_EQ(window.messages, (std::vector<std::string>{"Pelmora|版本2018版"}));
  // Switched-off items and the items of switched-off menus do nothing.
  for (const char* name :
       {"mnuHelpSearchForHelpOn", "mnuFileSave", "mnuEditCopy", "mnuToolsOptions", "nope"})
    form.MenuClick(name);
  EXPECT_EQ(window.dialogs.size(), 3u);
  EXPECT_EQ(window.closes, 0);
  form.MenuClick("mnuFileExit");
  // The fake window only counts the request to close; FormUnload does not run from here.
  EXPECT_EQ(window.closes, 1);
}

TEST(MenuTable, SwitchedOffItemsAndMenus) {
  std::vector<std::string> off;
  // An item is off through its own flag or through that of its menu, which item.menu gives as an
  // index into kMenuTitles. The expected names stand in table order.
  for (const MenuItem& item : kMenuItems)
    if (!item.enabled || !kMenuTitles[item.menu].enabled) off.push_back(item.name);
  EXPECT_EQ(off, (std::vector<std::string>{"mnuFileClose", "mnuFileSave", "mnuFileProperties",
                                           "mnuEditUndo", "mnuEditBar0", "mnuEditCut",
                                           "mnuEditCopy", "mnuEditPaste", "mnuEditPasteSpecial",
                                           "mnuToolsOptions", "mnuHelpSearchForHelpOn"}));
}

TEST(FileOpening, TextGoesToTheEditorDocumentsToTheOpenerAndNothingElse) {
  using Route = FileOpening::Route;
  // The route depends on the last extension, in any letter case, so notes.txt.sh is refused and a
  // dot in a directory name does not count. A relative path is refused even with a known
  // extension. A blank editor setting falls back to xdg-open but keeps the Editor route.
  struct Case {
    const char* path;
    const char* editor;
    Route route;
    const char* program;
  } cases[] = {
      {"", "", Route::Nothing, ""},
      {"/home/u/notes.txt", "", Route::Editor, "xdg-open"},
      {"/home/u/notes.txt", "mousepad", Route::Editor, "mousepad"},
      {"/home/u/notes.txt", "   ", Route::Editor, "xdg-open"},
      {"/home/u/my notes; rm x.txt", "gedit", Route::Editor, "gedit"},
      {"/home/u/.txt", "gedit", Route::Editor, "gedit"},
      {"/home/u/NOTES.TXT", "gedit", Route::Editor, "gedit"},
      {"/home/u/a.Txt", "gedit", Route::Editor, "gedit"},
      {"/home/u/report.doc", "gedit", Route::Opener, "xdg-open"},
      {"/home/u/report.rtf", "", Route::Opener, "xdg-open"},
      {"/home/u/report.RTF", "", Route::Opener, "xdg-open"},
      {"/home/u/page.mht", "", Route::Opener, "xdg-open"},
      {"/home/u/x.tn6", "", Route::Opener, "xdg-open"},
      {"/home/u/run.sh", "", Route::Refused, ""},
      {"/home/u/app.desktop", "", Route::Refused, ""},
      {"/home/u/notes.txt.sh", "", Route::Refused, ""},
      {"/home/u/txt", "", Route::Refused, ""},
      {"/home/u/doc.d/program", "", Route::Refused, ""},
      {"notes.txt", "", Route::Refused, ""},
      {"-x.txt", "", Route::Refused, ""},
  };
  for (const Case& c : cases) {
    FileOpening o = DecideFileOpening(c.path, c.editor);
    EXPECT_EQ(o.route, c.route) << c.path;
    EXPECT_EQ(o.program, c.program) << c.path;
    if (c.route == Route::Editor || c.route == Route::Opener) {
      // The path is one argument as it stands, so spaces and semicolons in it split nothing.
      EXPECT_EQ(o.args, (std::vector<std::string>{c.path})) << c.path;
    } else {
      EXPECT_TRUE(o.args.empty()) << c.path;
    }
    if (c.route == Route::Refused) {
      EXPECT_FALSE(o.reason.empty()) << c.path;
    }
  }
}

TEST_F(FrmMainTest, AChosenFileIsStartedThroughTheLauncherOrRefused) {
  // The setting is split at whitespace: the first word is the program, and the others go before
  // the path. Only the text file uses it; the .doc file goes to xdg-open.
  settings.values[{"Settings", "Editor"}] = " mousepad  --new-window ";
  window.chosen = "/tmp/a b.txt";
  form.MnuFileOpenClick();
  window.chosen = "/tmp/a.doc";
  form.MnuFileOpenClick();
  window.chosen = "";
  form.MnuFileOpenClick();
  window.chosen = "/tmp/evil.sh";
  testing::internal::CaptureStderr();
  form.MnuFileOpenClick();
  std::string err = testing::internal::GetCapturedStderr();
  // Four dialogs give two starts, since the cancelled one and the refused script launch nothing.
  // The assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(launcher.calls.size(), 2u);
  EXPECT_EQ(launcher.calls[0].program, "mousepad");
  EXPECT_EQ(launcher.calls[0].args, (std::vector<std::string>{"--new-window", "/tmp/a b.txt"}));
  EXPECT_EQ(launcher.calls[1].program, "xdg-open");
  EXPECT_EQ(launcher.calls[1].args, (std::vector<std::string>{"/tmp/a.doc"}));
  EXPECT_NE(err.find("/tmp/evil.sh"), std::string::npos) << err;
}

TEST(StatusPanels, StatusDateAndTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 0 must print as 01 and month 11,
  // below, as 12. Single digits are padded with a zero, and hours run to 23.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(StatusPanels(t), (std::array<std::string, 3>{"Status", "2026-01-05", "09:07"}));
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_mday = 31;
  t.tm_mon = 11;
  EXPECT_EQ(StatusPanels(t), (std::array<std::string, 3>{"Status", "2026-12-31", "23:59"}));
}

}  // namespace
}  // namespace korvane::pelmora
