// The browser window's logic with a fake window and engine: start address,
// address list, caption and timer, toolbar and layout.
#include <gtest/gtest.h>

#include <stdexcept>

#include "pelmora/forms/FrmBrowser.h"

namespace korvane::pelmora {
namespace {

// Stands in for both sides the form talks to: the window it writes captions, list, timer and
// layout to, and the engine it sends commands to. Window calls overwrite the last value seen,
// while engine commands are appended to calls, so a test can check that nothing else was asked of
// the engine. None of the overrides calls back into the form, so whatever a test sees there comes
// from the form itself.
class FakeBrowser : public FrmBrowserWindow, public BrowserEngine {
 public:
  void SetCaption(const std::string& c) override { caption = c; }
  void SetAddressList(const std::vector<std::string>& items, int sel) override {
    list = items;
    selected = sel;
  }
  void SetAddressText(const std::string& text) override { addressText = text; }
  void SetTimerEnabled(bool enabled) override { timer = enabled; }
  void ApplyLayout(const BrowserLayout& l) override { layout = l; }

  // Location and title change at once, but the form is not told. A test that wants the address
  // recorded as visited calls Arrive.
  void Navigate(const std::string& address) override {
    calls.push_back("go " + address);
    location = address;
    title = "title of " + address;
  }
  void GoBack() override { calls.push_back("back"); }
  void GoForward() override { calls.push_back("forward"); }
  void Reload() override { calls.push_back("reload"); }
  void Stop() override { calls.push_back("stop"); }
  std::string LocationName() override { return title; }
  std::string LocationAddress() override { return location; }
  bool Busy() override { return busy; }

  // Completes a navigation to address as the engine reports it.
  void Arrive(FrmBrowser& form, const std::string& address) {
    // Location and title must be in place before the form is told, since it reads both back
    // through LocationAddress and LocationName.
    location = address;
    title = "title of " + address;
    form.RecordVisitedAddress();
  }

  std::string caption, addressText, location, title;
  std::vector<std::string> list;
  // -1 means no list was set yet, so a later 0 proves that the form selected the first entry.
  int selected = -1;
  bool timer = false;
  bool busy = false;
  BrowserLayout layout;
  std::vector<std::string> calls;
};

// One FakeBrowser is passed as both window and engine. The form is built from references to
// browser and settings, so it has to stay declared after them: members are constructed in
// declaration order and destroyed in reverse.
class FrmBrowserTest : public ::testing::Test {
 protected:
  FakeBrowser browser;
  FakeSettings settings;
  FrmBrowser form{browser, browser, settings, "qrc:/start.html"};
};

// With no StartAddress setting the address given to the constructor is used; a stored one takes
// precedence over it.
TEST_F(FrmBrowserTest, LoadNavigatesToTheStartAddress) {
  form.FormLoad(8295, 8985);
  EXPECT_EQ(form.StartingAddress, "qrc:/start.html");
  EXPECT_EQ(browser.addressText, "qrc:/start.html");
  EXPECT_EQ(browser.list, (std::vector<std::string>{"qrc:/start.html"}));
  EXPECT_TRUE(browser.timer);
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"go qrc:/start.html"}));

  // A fresh fake keeps the first form's navigation out of the calls checked below.
  FakeBrowser other;
  settings.values[{"Browser", "StartAddress"}] = "https://example.org/";
  FrmBrowser configured(other, other, settings, "qrc:/start.html");
  configured.FormLoad(8295, 8985);
  EXPECT_EQ(other.calls, (std::vector<std::string>{"go https://example.org/"}));
}

TEST_F(FrmBrowserTest, AnEmptyStartAddressLeavesTheBrowserBlank) {
  // A setting that is present but empty differs from a missing one: it does not fall back to the
  // constructor's address. It is stored after the fixture built the form, so it takes effect only
  // because the form reads it later than its constructor.
  settings.values[{"Browser", "StartAddress"}] = "";
  form.FormLoad(8295, 8985);
  EXPECT_TRUE(browser.calls.empty());
  EXPECT_TRUE(browser.list.empty());
  EXPECT_FALSE(browser.timer);
  EXPECT_EQ(browser.layout.browser.width, 8195);  // laid out all the same
}

TEST_F(FrmBrowserTest, VisitedAddressesStandOnceTheMostRecentFirst) {
  form.FormLoad(8295, 8985);
  // Loading already put this address in the list, so arriving there must not add it again. The
  // list then grows to A, start and to B, A, start; the second visit to A moves it to the front,
  // giving A, B, start.
  browser.Arrive(form, "qrc:/start.html");
  browser.Arrive(form, "A");
  browser.Arrive(form, "B");
  browser.Arrive(form, "A");
  EXPECT_EQ(browser.list, (std::vector<std::string>{"A", "B", "qrc:/start.html"}));
  EXPECT_EQ(browser.selected, 0);
  EXPECT_EQ(browser.caption, "title of A");
  browser.Arrive(form, "a");  // compared case-sensitively
  EXPECT_EQ(browser.list, (std::vector<std::string>{"a", "A", "B", "qrc:/start.html"}));
  // Rearranging the list navigated nowhere.
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"go qrc:/start.html"}));
  // The flag has to be down again after each update, because CboAddressClick ignores choices while
  // it is set.
  EXPECT_FALSE(form.UpdatingAddressList);
}

TEST_F(FrmBrowserTest, ChoosingOrEnteringAnAddressNavigates) {
  form.CboAddressClick("B");
  // Only character 13, the Enter key, navigates; any other key leaves the text to be edited
  // further.
  form.CboAddressKeyPress('x', "typed");
  form.CboAddressKeyPress(13, "typed");
  // Simulates the selection event a list box may send while the form refills it. The click on C
  // must not turn into a navigation.
  form.UpdatingAddressList = true;
  form.CboAddressClick("C");
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"go B", "go typed"}));
  EXPECT_TRUE(browser.timer);
}

TEST_F(FrmBrowserTest, TheTimerShowsWorkingUntilTheBrowserIsIdle) {
  form.FormLoad(8295, 8985);
  browser.busy = true;
  // Each tick polls Busy. While it is true the timer keeps running; the first idle tick shows the
  // page title and switches the timer off.
  form.TimTimer();
  EXPECT_EQ(browser.caption, "Working...");
  EXPECT_TRUE(browser.timer);
  browser.busy = false;
  form.TimTimer();
  EXPECT_EQ(browser.caption, "title of qrc:/start.html");
  EXPECT_FALSE(browser.timer);
}

TEST_F(FrmBrowserTest, ToolbarKeys) {
  // Stored after the form was built, so the search page is not fixed at construction.
  settings.values[{"Browser", "SearchPage"}] = "https://search.example/";
  struct Case {
    const char* key;
    const char* call;  // "" for none
    bool timer;
  } cases[] = {
      {"Back", "back", true},
      {"Forward", "forward", true},
      {"Refresh", "reload", true},
      {"Home", "go qrc:/start.html", true},
      {"Search", "go https://search.example/", true},
      {"Stop", "stop", false},
      {"back", "", true},
      {"Print", "", true},
  };
  for (const Case& c : cases) {
    browser.calls.clear();
    // Reset for each key, so that a true afterwards was set by this press. Even keys that match
    // nothing, such as Print or the lower-case back, start the timer; only Stop leaves it off.
    browser.timer = false;
    browser.caption.clear();
    form.TbToolBarButtonClick(c.key);
    EXPECT_EQ(browser.calls,
              c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{})
        << c.key;
    EXPECT_EQ(browser.timer, c.timer) << c.key;
  }
  // The last key in the table is Print, so this shows that an unknown key leaves the caption
  // alone.
  EXPECT_EQ(browser.caption, "");
  // Stop does not wait for a timer tick: it copies the current title to the caption immediately.
  browser.title = "now";
  form.TbToolBarButtonClick("Stop");
  EXPECT_EQ(browser.caption, "now");
}

// Width is the form's less 100, height less 1315: 8295 x 8985 gives 8195 x 7670. The address box
// keeps its height of 315. At 60 x 900 both differences are negative and are held at 0.
TEST_F(FrmBrowserTest, TheLayoutKeepsItsMarginsAtEverySize) {
  struct Case {
    double w, h;
    TwipsRect box, web;
  } cases[] = {
      {8295, 8985, {50, 330, 8195, 315}, {50, 1215, 8195, 7670}},
      {15000, 12000, {50, 330, 14900, 315}, {50, 1215, 14900, 10685}},
      {60, 900, {50, 330, 0, 315}, {50, 1215, 0, 0}},
  };
  for (const Case& c : cases) {
    form.FormResize(c.w, c.h);
    EXPECT_EQ(browser.layout.addressBox, c.box) << c.w;
    EXPECT_EQ(browser.layout.browser, c.web) << c.w;
    // The toolbar has no side margins, unlike the other two.
    EXPECT_EQ(browser.layout.toolbar.width, c.w);
  }
}

TEST(FrmBrowserFailures, AFailingStepIsReportedAndTheHandlerGoesOn) {
  // Arrive sets the title field directly, so the exception comes only when the form asks for the
  // name, inside its own handler.
  class NamelessBrowser : public FakeBrowser {
    std::string LocationName() override { throw std::runtime_error("no page name"); }
  } browser;
  FakeSettings settings;
  FrmBrowser form(browser, browser, settings, "qrc:/start.html");
  testing::internal::CaptureStderr();
  browser.Arrive(form, "A");
  form.TbToolBarButtonClick("Stop");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(browser.list, (std::vector<std::string>{"A"}));
  // A flag left set by the exception would make the form ignore every later choice from the list.
  EXPECT_FALSE(form.UpdatingAddressList);
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"stop"}));
  EXPECT_NE(err.find("no page name"), std::string::npos) << err;
}

// With a width of 553, a start window at 60 and 440 wide gives 60 + 440 = 500. From 700 the right
// side would end at 1693, past 1280, so the left is used: 700 - 553 = 147. When neither side fits,
// the right edge is: 1280 - 553 = 727. The top follows the start window but is kept between 0 and
// 1024 - 599 = 425.
TEST(PlaceBeside, RightOfTheStartWindowElseLeftElseAtTheEdge) {
  const PixelRect screen{0, 0, 1280, 1024};
  struct Case {
    PixelRect start;
    PixelRect expected;
  } cases[] = {
      {{60, 60, 440, 440}, {500, 60, 553, 599}},  {{700, 60, 440, 440}, {147, 60, 553, 599}},
      {{300, 60, 900, 440}, {727, 60, 553, 599}}, {{60, 900, 440, 440}, {500, 425, 553, 599}},
      {{60, -300, 440, 440}, {500, 0, 553, 599}},
  };
  for (const Case& c : cases) {
    PixelRect r = PlaceBeside(c.start, 553, 599, screen);
    EXPECT_EQ(r, c.expected) << c.start.left << "," << c.start.top << " -> " << r.left << ","
                             << r.top;
  }
}

// The start window's frame as first known (an earlier, wider window at the
// screen's corner) and as settled at its stored place.
TEST(BrowserBeside, PlacedAgainWhenTheStartFrameSettlesUnlessMoved) {
  const PixelRect screen{0, 0, 1280, 1024};
  const PixelRect stale{-1, -1, 642, 505}, settled{200, 150, 500, 400};
  struct Case {
    const char* what;
    PixelRect first;       // the start frame when the browser shows
    int movedBy;           // how far the user moved the browser before the frame settled
    std::optional<PixelRect> expected;
  } cases[] = {
      {"stale frame", stale, 0, PixelRect{700, 150, 553, 599}},
      {"moved by the user", stale, 40, std::nullopt},
      {"already beside it", settled, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Empty frame sides add nothing, so the outer size stays 553 x 599.
    BrowserBeside beside(553, 599, FrameSides{}, screen);
    PixelRect first = beside.Place(c.first);
    // The position passed in is compared with the one Place returned; a difference, here 40,
    // counts as the user's move and yields no new place. With the settled frame the browser goes
    // to 200 + 500 = 700, and when it already stands there the answer is also empty.
    EXPECT_EQ(beside.StartFrameSettled(settled, first.left + c.movedBy, first.top), c.expected)
        << c.what;
    // Settled once: a later frame (the user moving the start window) leaves
    // the browser where it is.
    EXPECT_EQ(beside.StartFrameSettled({0, 0, 300, 300}, first.left, first.top), std::nullopt)
        << c.what;
  }
  // Settled before the browser was placed: nothing to move.
  BrowserBeside unplaced(553, 599, FrameSides{}, screen);
  EXPECT_EQ(unplaced.StartFrameSettled(settled, 0, 0), std::nullopt);
}

// The browser's frame, not the window inside it, goes beside the start
// window's frame: right of it, left of it (its right edge where the start
// frame begins) or at the screen's edge, and never below the screen.
TEST(BrowserBeside, TheBrowsersFrameGoesBesideTheStartFrame) {
  const PixelRect screen{0, 0, 1280, 1024};
  // 553 + 1 + 1 = 555 and 599 + 24 + 2 = 625. The outer size decides each place: left of the start
  // frame is 700 - 555 = 145, the right edge 1280 - 555 = 725 and the lowest top 1024 - 625 = 399.
  const FrameSides frame{1, 24, 1, 2};  // the browser's outer size: 555 x 625
  struct Case {
    const char* what;
    PixelRect start;
    PixelRect expected;
  } cases[] = {
      {"right of it", {60, 60, 440, 440}, {500, 60, 555, 625}},
      {"left of it", {700, 60, 440, 440}, {145, 60, 555, 625}},
      {"at the screen's right edge", {300, 60, 900, 440}, {725, 60, 555, 625}},
      {"above the screen's bottom", {60, 900, 440, 440}, {500, 399, 555, 625}},
  };
  for (const Case& c : cases) {
    BrowserBeside beside(553, 599, frame, screen);
    EXPECT_EQ(beside.Place(c.start), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace korvane::pelmora
