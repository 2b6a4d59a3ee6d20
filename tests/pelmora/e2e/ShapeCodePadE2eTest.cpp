// The shape-code pad on a real X display: the start window's toolbar opens
// it, and a tap and a stroke on its grid (real pointer events) type their
// key letters into its edit pad, which the pad copies to the clipboard.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/support/e2e/X11Session.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The text of the CLIPBOARD selection (UTF-8), "" when nobody owns it.
std::string ClipboardText(Display* d) {
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom prop = XInternAtom(d, "KORVANE_CLIPBOARD", False);
  XConvertSelection(d, clipboard, utf8, prop, w, CurrentTime);
  XFlush(d);
  std::string text;
  XEvent e;
  auto deadline = std::chrono::steady_clock::now() + 2s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
      if (e.xselection.property != None) {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, prop, 0, 1 << 16, True, AnyPropertyType, &type, &format, &n,
                               &after, &data) == Success &&
            data) {
          text.assign(reinterpret_cast<char*>(data), n);
          XFree(data);
        }
      }
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  XDestroyWindow(d, w);
  return text;
}

class ShapeCodePadE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    char dir[] = "/tmp/korvane-zelfrm-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    config_ = dir;
    fs::create_directories(config_ / "korvane");
  }
  void TearDown() override {
    pelmora_.reset();
    fs::remove_all(config_);
  }
  // Starts Pelmora with its shape-code pad and gives the pad the focus: the
  // pad's window, 0 when it did not show.
  XWindow StartShapeCodePad() {
    pelmora_ =
        std::make_unique<Process>(BinaryDir() + "/quenda3/pelmora", std::vector<std::string>{},
                                  std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(),
                                                           "KORVANE_PELMORA_PAD=shapecode"});
    XWindow pad = x.WaitForWindow("形码笔画输入板 — 字根笔画设计");
    if (pad == 0) return 0;
    x.Activate(pad);
    if (!WaitUntil([&] { return x.ActiveWindow() == pad; })) return 0;
    x.CaughtUp(pad);
    return pad;
  }
  // Starts Pelmora and gives its start window the focus: the window, 0
  // when it did not show or take the focus.
  XWindow StartWithTheStartWindow() {
    pelmora_ =
        std::make_unique<Process>(BinaryDir() + "/quenda3/pelmora", std::vector<std::string>{},
                                  std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string()});
    const XWindow main = x.WaitForWindow("股票与帮助");
    if (main == 0) return 0;
    x.Activate(main);
    if (!WaitUntil([&] { return x.ActiveWindow() == main; })) return 0;
    x.CaughtUp(main);
    return main;
  }
  // Waits until the clipboard holds the text.
  bool ClipboardBecomes(const std::string& text) {
    std::string last;
    bool ok = WaitUntil([&] { return (last = ClipboardText(x.display())) == text; });
    if (!ok) ADD_FAILURE() << "the clipboard holds \"" << last << "\", not \"" << text << "\"";
    return ok;
  }

  X11Session x;
  std::unique_ptr<Process> pelmora_;
  fs::path config_;
};

TEST_F(ShapeCodePadE2e, ATapAndAStrokeTypeTheirLettersIntoTheEditPad) {
  const XWindow main = StartWithTheStartWindow();
  ASSERT_NE(main, 0u) << "no start window with the focus";

  // The toolbar's third key, 形码, below the menu bar.
  const std::string title = "形码笔画输入板 — 字根笔画设计";
  XWindow pad = 0;
  for (int attempt = 0; attempt < 3 && !pad; ++attempt) {
    Geometry m = x.GeometryOf(main);
    x.Click(m.x + 105, m.y + 44, main);
    pad = x.WaitForWindow(title);
  }
  ASSERT_NE(pad, 0u) << "the toolbar did not open the shape-code pad";
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pad; }));
  x.CaughtUp(pad);

  // 96 DPI: 15 twips to a pixel. The grid begins 720 twips (48 pixels) in;
  // key a1 is its fifth column, first row.
  Geometry g = x.GeometryOf(pad);
  const int a1x = g.x + 48 + (1620 + 200) / 15, a1y = g.y + 200 / 15;
  x.Click(a1x, a1y, pad);
  ASSERT_TRUE(ClipboardBecomes("k"));

  // A stroke from a1 down to a2. The pad slides against the pointer, so
  // the pointer crosses the keys at twice its own speed: 14 pixels down on
  // the screen are 28 on the grid.
  // Each move is handled before the next, as a hand's moves are.
  x.MovePointer(a1x, a1y);
  x.CaughtUp(pad);
  x.Button(true);
  for (int d = 2; d <= 14; d += 2) {
    x.CaughtUp(pad);
    x.MovePointer(a1x, a1y + d);
  }
  x.CaughtUp(pad);
  x.Button(false);
  // The edit pad's change ended the first composition: the stroke is a new
  // one, typed as Esc and its letters with the suffix of a lone stroke.
  EXPECT_TRUE(ClipboardBecomes("kkx,"));
  EXPECT_EQ(x.Title(pad), "(忄八)");

  kill(pelmora_->pid(), SIGTERM);
  WaitUntil([&] { return !pelmora_->Running(); });
}

// A pad opened from the toolbar and mapped late (the window manager slow)
// gets the focus from the window manager; once the user has put the focus
// elsewhere, the pad's late handling of its own map takes nothing back.
TEST_F(ShapeCodePadE2e, APadMappedLateTakesNoFocusBack) {
  ASSERT_TRUE(x.ok());
  Receiver receiver(x);
  ASSERT_NE(receiver.window(), 0u) << "no receiver";
  const XWindow main = StartWithTheStartWindow();
  ASSERT_NE(main, 0u) << "no start window with the focus";
  Process& pelmora = *pelmora_;
  const pid_t wm = WindowManagerProcess();
  ASSERT_GT(wm, 0) << "no openbox runs on this display";
  // However the test ends, both run on.
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resumeManager{wm}, resumePelmora{pelmora.pid()};

  // The toolbar's 形码 clicked while pelmora is stopped, and taken in once
  // the window manager is stopped: the pad asks to be mapped, and nothing
  // maps it yet.
  ASSERT_EQ(kill(pelmora.pid(), SIGSTOP), 0);
  Geometry m = x.GeometryOf(main);
  x.MovePointer(m.x + 105, m.y + 44);
  x.Button(true);
  ASSERT_TRUE(x.PingWindowManager());  // the press is passed on
  x.Button(false);
  ASSERT_TRUE(x.PingWindowManager());
  ASSERT_EQ(kill(wm, SIGSTOP), 0);
  ASSERT_EQ(kill(pelmora.pid(), SIGCONT), 0);
  ASSERT_TRUE(x.PingProgram(main)) << "pelmora did not take the click in";

  // The window manager maps the pad and gives it the focus while pelmora
  // is stopped; the user then puts the focus on the receiver.
  ASSERT_EQ(kill(pelmora.pid(), SIGSTOP), 0);
  ASSERT_EQ(kill(wm, SIGCONT), 0);
  const XWindow pad = x.WaitForWindow("形码笔画输入板 — 字根笔画设计");
  ASSERT_NE(pad, 0u) << "the toolbar did not open the shape-code pad";
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pad; }))
      << "the window manager did not give the new pad the focus";
  x.Activate(receiver.window());
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));

  // Pelmora goes on and handles the map; the focus stays with the receiver.
  ASSERT_EQ(kill(pelmora.pid(), SIGCONT), 0);
  ASSERT_TRUE(x.PingProgram(pad));
  ASSERT_TRUE(x.PingWindowManager());
  EXPECT_EQ(x.ActiveWindow(), receiver.window()) << "the pad took the focus back";

  kill(pelmora.pid(), SIGTERM);
  WaitUntil([&] { return !pelmora.Running(); });
}

// The pinyin pad's mode key hands its text over: the shape-code pad shows,
// the pinyin pad hides, and the shape-code pad's edit pad goes on from the
// pinyin pad's text; its pinyin key hands the text back.
TEST_F(ShapeCodePadE2e, ThePinyinPadsModeKeyShowsThePadWithItsText) {
  Process pelmora(BinaryDir() + "/quenda3/pelmora", {},
                  {"XDG_CONFIG_HOME=" + config_.string(), "KORVANE_PELMORA_PAD=pinyin"});
  const std::string pinyinTitle = "Korvane 拼音板 · 笔划设计 Korvane";
  XWindow pinyin = x.WaitForWindow(pinyinTitle);
  ASSERT_NE(pinyin, 0u) << "no pinyin pad";
  x.Activate(pinyin);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pinyin; }));
  x.CaughtUp(pinyin);
  for (unsigned long key : {XK_p, XK_i, XK_n}) x.TapKeysym(key);
  ASSERT_TRUE(ClipboardBecomes("pin"));
  // The change of the edit pad empties the caption, and the window's title.
  EXPECT_TRUE(WaitUntil([&] { return x.Title(pinyin).empty(); })) << x.Title(pinyin);

  // The mode key: Left 0, Top 1680, 495 x 180 twips.
  Geometry p = x.GeometryOf(pinyin);
  x.Click(p.x + 16, p.y + 118, pinyin);
  XWindow pad = x.WaitForWindow("形码笔画输入板 — 字根笔画设计");
  ASSERT_NE(pad, 0u) << "the mode key did not show the shape-code pad";
  EXPECT_TRUE(WaitUntil([&] {
    for (XWindow w : x.ClientWindows())
      if (w == pinyin) return false;
    return true;
  })) << "the pinyin pad stays";
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pad; }));
  x.CaughtUp(pad);
  Geometry g = x.GeometryOf(pad);
  x.Click(g.x + 48 + (1620 + 200) / 15, g.y + 200 / 15, pad);  // a tap on a1
  EXPECT_TRUE(ClipboardBecomes("pink"));

  // And back: the pad's pinyin key (Left 0, Top 840, 185 x 375 twips) shows
  // the pinyin pad, which goes on from the text.
  x.Click(g.x + 6, g.y + 68, pad);
  auto shown = [&](XWindow w) {
    for (XWindow c : x.ClientWindows())
      if (c == w) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return !shown(pad) && shown(pinyin); }))
      << "the pinyin key did not switch to the pinyin pad";
  x.Activate(pinyin);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pinyin; }));
  x.CaughtUp(pinyin);
  x.TapKeysym(XK_a);
  EXPECT_TRUE(ClipboardBecomes("pinka"));

  kill(pelmora.pid(), SIGTERM);
  WaitUntil([&] { return !pelmora.Running(); });
}

// The shape-code pad's pinyin key opens the pinyin pad for the first time:
// it shows and goes on from the shape-code pad's text, which, a change of
// its edit pad, empties its title.
TEST_F(ShapeCodePadE2e, ThePinyinKeyOpensThePinyinPadWithTheText) {
  const XWindow pad = StartShapeCodePad();
  ASSERT_NE(pad, 0u) << "no shape-code pad with the focus";
  Geometry g = x.GeometryOf(pad);
  x.Click(g.x + 48 + (1620 + 200) / 15, g.y + 200 / 15, pad);  // a tap on a1
  ASSERT_TRUE(ClipboardBecomes("k"));
  const std::vector<XWindow> before = x.ClientWindows();
  // The pinyin key: Left 0, Top 840, 185 x 375 twips.
  x.Click(g.x + 6, g.y + 68, pad);
  // A new window without a title (Pelmora's other windows have theirs).
  XWindow pinyin = 0;
  WaitUntil([&] {
    for (XWindow w : x.ClientWindows())
      if (std::find(before.begin(), before.end(), w) == before.end() && x.Title(w).empty())
        pinyin = w;
    return pinyin != 0;
  });
  ASSERT_NE(pinyin, 0u) << "no pinyin pad with an empty title";
  x.Activate(pinyin);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == pinyin; }));
  x.CaughtUp(pinyin);
  x.TapKeysym(XK_a);
  EXPECT_TRUE(ClipboardBecomes("ka"));
}

// A real drag from o1 to a2 leaves the stroke's letters in the edit pad;
// with the composition ended by that change, a tap on the candidate pad's
// first cell types its number-pad slot and a tap on its third cell puts
// "1" into the edit pad. Keys go to the pad's edit pad alone, also when
// another program had the focus.
TEST_F(ShapeCodePadE2e, AStrokeFromO1ToA2AndTapsOnTheCandidatePad) {
  const XWindow pad = StartShapeCodePad();
  ASSERT_NE(pad, 0u) << "no shape-code pad with the focus";

  // o1 is the grid's third column, first row. To a2 is 810 twips right and
  // 400 down on the grid: half of that on the screen, as the pad slides.
  Geometry g = x.GeometryOf(pad);
  const int o1x = g.x + 48 + (810 + 200) / 15, o1y = g.y + 200 / 15;
  x.MovePointer(o1x, o1y);
  x.CaughtUp(pad);
  x.Button(true);
  // Small steps, then a few to and fro at the end: each motion is handled
  // (the window has caught up with the pointer) before the next.
  for (int step = 1; step <= 14; ++step) {
    x.CaughtUp(pad);
    x.MovePointer(o1x + 2 * step, o1y + step);
  }
  for (int wiggle = 0; wiggle < 8; ++wiggle) {
    x.CaughtUp(pad);
    x.MovePointer(o1x + 28 - wiggle % 2, o1y + 14);
  }
  x.CaughtUp(pad);
  x.Button(false);
  ASSERT_TRUE(ClipboardBecomes("dx,")) << "pad at " << g.x << "," << g.y;
  EXPECT_EQ(x.Title(pad), "(中八)");

  // The candidate pad begins 3195 twips (213 pixels) in.
  x.Click(g.x + 213 + 20, g.y + 13, pad);  // cell 1
  ASSERT_TRUE(ClipboardBecomes("dx,，"));
  x.Click(g.x + 213 + 20, g.y + 67, pad);  // cell 3
  EXPECT_TRUE(ClipboardBecomes("dx,，1"));

  // Another program has the focus: a tap on a1 still types into the pad's
  // own edit pad, never into that program.
  Receiver receiver(x);
  receiver.Focus();
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
  x.CaughtUp(pad);
  g = x.GeometryOf(pad);
  x.Click(g.x + 48 + (1620 + 200) / 15, g.y + 200 / 15, pad);
  EXPECT_TRUE(ClipboardBecomes("dx,，1k"));
  // Whatever the pad typed has reached the receiver by now.
  x.CaughtUp(pad);
  x.CaughtUp(receiver.window());
  EXPECT_EQ(receiver.Text(), "");
}

}  // namespace
}  // namespace korvane::e2e
