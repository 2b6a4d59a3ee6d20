// quenda3 on a real X display: the start geometry, staying on top, never
// taking the focus, giving the focus back at a press, following the pointer,
// the key under it lit, the caption drag and the size presets of the Zoom key;
// no request for the window manager's frame extents while the window follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "tests/frame/e2e/FrameDesktop.h"
// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

#include "platform/WindowHost.h"
#include "platform/x11/X11Desktop.h"
#include "quenda3/frame/App.h"
#include "quenda3/frame/KeyLabelTables.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

class FrameE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    quenda3 =
        std::make_unique<Process>(BinaryDir() + "/quenda3/quenda3", std::vector<std::string>{});
    ASSERT_GT(quenda3->pid(), 0);
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    home = Settled(x, window);
  }

  // Puts the pointer over client point (cx, cy) of quenda3, where it stays;
  // returns the window's geometry then.
  Geometry PointAtClient(int cx, int cy) {
    if (!e2e::PointAtClient(x, window, {cx, cy}))
      ADD_FAILURE() << "the window does not settle under the pointer";
    return Settled(x, window);
  }

  // The client point in the middle of cell (c, r) of page 拼1 at the window's size.
  static Point TenColumnCell(const Geometry& g, int c, int r) {
    Rect client = FrameDecor::ClientRect(g.width, g.height);
    int w = client.Width() / 10;
    int h = client.Height() / 6;
    return {c * w + w / 2, r * h + h / 2};
  }

  void Click() { e2e::Click(x, window); }

  // From start size, a press on the Zoom key of page 拼1 (column 1 of row 0,
  // the anchor column being 4) where the window is gives size preset 1.
  void ExpectZoomActs() {
    Geometry now = Settled(x, window);
    Point zoom = TenColumnCell(now, 1, 0);
    PointAtClient(zoom.x, zoom.y);
    Click();
    const int w = 1280;
    const int h = 1024 - FrameDecor::kCaption;
    EXPECT_EQ(Str(Settled(x, window)), Str({w / 4, h - h / 4, w / 2, h / 4}));
  }

  X11Session x;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
  Geometry home;
};

TEST_F(FrameE2e, StartsAtTheStartGeometryOnTopAndWithoutFocus) {
  int screenWidth = 0, screenHeight = 0;
  x.ScreenSize(&screenWidth, &screenHeight);
  ASSERT_EQ(screenWidth, 1280);
  ASSERT_EQ(screenHeight, 1024);
  ASSERT_EQ(Str(WorkArea(x)), "1280x1024+0+0");
  const int fullHeight = 1024 - FrameDecor::kCaption;  // the full-screen client height
  EXPECT_EQ(Str(home), Str({0, (2 * fullHeight - 1024) >> 1, 1280, fullHeight >> 1}));
  std::vector<std::string> state = AtomList(x, window, "_NET_WM_STATE");
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end());
  EXPECT_FALSE(AcceptsInput(x, window));
  // WM_TAKE_FOCUS would make the window one that takes the focus itself when
  // the window manager offers it, and so a window the manager may activate.
  std::vector<std::string> protocols = AtomList(x, window, "WM_PROTOCOLS");
  EXPECT_EQ(std::find(protocols.begin(), protocols.end(), "WM_TAKE_FOCUS"), protocols.end());
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), "_NET_WM_PING"), protocols.end());
  EXPECT_EQ(x.Title(window), H218);
  EXPECT_NE(x.ActiveWindow(), window);
}

// The command checks the libraries and becomes the window program in the
// same process, which runs under the window program's own name; window
// managers and session tools still see the class quenda3.
TEST_F(FrameE2e, TheCommandBecomesTheWindowProgramWhoseWindowIsStillQuenda3) {
  const std::filesystem::path proc = "/proc/" + std::to_string(quenda3->pid());
  std::error_code error;
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::read_symlink(proc / "exe", error),
                                          QUENDA3_WINDOW_PROGRAM, error))
      << std::filesystem::read_symlink(proc / "exe", error) << " " << error.message();
  EXPECT_EQ(ReadFile(proc / "comm"), "quenda3-window\n");
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(x.display(), window, &hint), 0) << "no WM_CLASS";
  const std::string name = hint.res_name != nullptr ? hint.res_name : "";
  const std::string windowClass = hint.res_class != nullptr ? hint.res_class : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  EXPECT_EQ(name, "quenda3");
  EXPECT_EQ(windowClass, "quenda3");
}

TEST_F(FrameE2e, StaysAboveARaisedWindow) {
  Receiver receiver(x);  // activated, and so raised, by the window manager
  ASSERT_EQ(x.ActiveWindow(), receiver.window());
  Raise(x, receiver.window());
  // The window manager has restacked, and quenda3 has answered that.
  x.CaughtUp(receiver.window());
  x.CaughtUp(window);
  std::vector<XWindow> stacking = Stacking(x);
  auto ours = std::find(stacking.begin(), stacking.end(), window);
  auto theirs = std::find(stacking.begin(), stacking.end(), receiver.window());
  ASSERT_NE(ours, stacking.end());
  ASSERT_NE(theirs, stacking.end());
  EXPECT_GT(ours, theirs) << "quenda3 is below the raised window";
}

TEST_F(FrameE2e, AClickLeavesTheActiveWindowAsItIs) {
  Receiver receiver(x);
  ASSERT_EQ(x.ActiveWindow(), receiver.window());
  PointAtClient(300, 150);
  Click();
  x.CaughtUp(window);
  EXPECT_EQ(x.ActiveWindow(), receiver.window());
  EXPECT_NE(FocusedWindow(x), window);
}

TEST_F(FrameE2e, APressGivesTheFocusBackToTheReceivingProgram) {
  Receiver receiver(x);
  ASSERT_EQ(x.ActiveWindow(), receiver.window());
  PointAtClient(300, 150);  // quenda3 notes the receiver as its target
  // Then quenda3's own window takes the focus.
  GiveFocus(x, window);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window; }))
      << "the window manager did not follow";
  Click();
  EXPECT_TRUE(WaitUntil([&] {
    return x.ActiveWindow() == receiver.window() && FocusedWindow(x) == receiver.window();
  })) << "active "
      << x.ActiveWindow() << " focus " << FocusedWindow(x) << " receiver " << receiver.window();
}

TEST_F(FrameE2e, FollowsThePointerFromItsHomePosition) {
  Point o = FrameDecor::ClientOrigin();
  x.MovePointer(home.x + o.x + 100, home.y + o.y + 41);
  Geometry moved = Settled(x, window);
  EXPECT_EQ(Str(moved), Str({home.x - 50, home.y - 20, home.width, home.height}));

  // Over the caption strip the window stays; from then on it keeps a quarter
  // of the screen width to the right while it follows.
  x.MovePointer(moved.x + 200, moved.y + FrameDecor::kBorder + 10);
  EXPECT_EQ(Str(Settled(x, window)), Str(moved));
  x.MovePointer(moved.x + o.x + 100, moved.y + o.y + 41);
  Geometry shifted = Settled(x, window);
  EXPECT_EQ(Str(shifted), Str({home.x + 1280 / 4 - 50, home.y - 20, home.width, home.height}));
}

// The window manager answers late (it is stopped while quenda3 follows the
// pointer through several places, then goes on a second later): the late
// answers are quenda3's own moves, not another program's, and the home
// position stays where it was.
TEST_F(FrameE2e, LateAnswersOfTheWindowManagerKeepTheHomePosition) {
  const pid_t wm = WindowManagerProcess();
  ASSERT_GT(wm, 0) << "no window manager process on this display";
  Point o = FrameDecor::ClientOrigin();
  ASSERT_EQ(kill(wm, SIGSTOP), 0);
  Geometry asked = home;  // where quenda3 puts the window, as it computes it
  for (int step = 0; step < 6; ++step) {
    Point c{100 + 20 * step, 40 + 4 * step};
    x.MovePointer(asked.x + o.x + c.x, asked.y + o.y + c.y);
    // quenda3 has handled the move (and asked for the next place).
    EXPECT_TRUE(x.PingProgram(window) && x.PingProgram(window));
    asked.x = home.x - c.x / 2;
    asked.y = home.y - c.y / 2;
  }
  std::this_thread::sleep_for(1500ms);  // the answers come late
  ASSERT_EQ(kill(wm, SIGCONT), 0);
  EXPECT_EQ(Str(Settled(x, window)), Str(asked));

  x.MovePointer(asked.x + o.x + 100, asked.y + o.y + 41);
  EXPECT_EQ(Str(Settled(x, window)), Str({home.x - 50, home.y - 20, home.width, home.height}))
      << "the home position moved";
}

// The requests of any client of the display for a window's frame extents
// (GetProperty of _NET_FRAME_EXTENTS), as the server takes them in, recorded
// through a RECORD context of the test's own.
class FrameExtentsRequests {
 public:
  explicit FrameExtentsRequests(XWindow window) : window_(window) {
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    if (control_ == nullptr || data_ == nullptr) return;
    extents_ = XInternAtom(control_, "_NET_FRAME_EXTENTS", False);
    marker_ = XInternAtom(control_, "KORVANE_TEST_RECORD_MARKER", False);
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) return;
    range->core_requests.first = X_GetProperty;
    range->core_requests.last = X_GetProperty;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control_, False);
    if (context_ != 0 &&
        !XRecordEnableContextAsync(data_, context_, &Intercepted, reinterpret_cast<XPointer>(this)))
      context_ = 0;
  }
  ~FrameExtentsRequests() {
    if (context_ != 0) {
      XRecordDisableContext(control_, context_);
      XSync(control_, False);
      XRecordProcessReplies(data_);
      XRecordFreeContext(control_, context_);
    }
    if (data_ != nullptr) XCloseDisplay(data_);
    if (control_ != nullptr) XCloseDisplay(control_);
  }
  bool Ok() const { return context_ != 0; }

  // The requests for the window's frame extents the server has taken in so
  // far: a request of the test's own goes through after every request the
  // server took in before it, and those are counted once it is seen.
  long Count() {
    const long marker = ++markers_;
    XChangeProperty(control_, DefaultRootWindow(control_), marker_, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&marker), 1);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(control_, DefaultRootWindow(control_), marker_, 0, 1, False, AnyPropertyType,
                       &type, &format, &items, &after, &value);
    if (value != nullptr) XFree(value);
    if (!WaitUntil([&] {
          XRecordProcessReplies(data_);
          return markersSeen_ >= marker;
        }))
      ADD_FAILURE() << "the record of the test's own request does not come";
    return count_;
  }

 private:
  static void Intercepted(XPointer self, XRecordInterceptData* data) {
    auto* me = reinterpret_cast<FrameExtentsRequests*>(self);
    // GetProperty: the window at byte 4, the property at byte 8.
    if (data->category == XRecordFromClient && data->data_len >= 3 &&
        data->data[0] == X_GetProperty) {
      uint32_t window = 0, property = 0;
      std::memcpy(&window, data->data + 4, 4);
      std::memcpy(&property, data->data + 8, 4);
      if (window == me->window_ && property == me->extents_) ++me->count_;
      if (property == me->marker_) ++me->markersSeen_;
    }
    XRecordFreeData(data);
  }

  XWindow window_;
  Display* control_ = nullptr;
  Display* data_ = nullptr;
  XRecordContext context_ = 0;
  Atom extents_ = None;
  Atom marker_ = None;
  long count_ = 0;
  long markers_ = 0;
  long markersSeen_ = 0;
};

// A move changes nothing in the window's frame: while the window follows the
// pointer, quenda3 does not ask for the window manager's frame extents, also
// when the window manager answers its requests late, after quenda3 has asked
// for the next places (stopped while quenda3 follows the pointer through
// eight places, then going on): within one key, and across the border of two
// keys, every move lighting the other.
TEST_F(FrameE2e, FollowingThePointerAsksForNoFrameExtentsAlsoWhenTheAnswersComeLate) {
  const pid_t wm = WindowManagerProcess();
  ASSERT_GT(wm, 0) << "no window manager process on this display";
  const Point o = FrameDecor::ClientOrigin();
  const Point key = TenColumnCell(home, 4, 2);
  const int keyWidth = FrameDecor::ClientRect(home.width, home.height).Width() / 10;
  struct Case {
    const char* name;
    int across;  // pixels right of the middle of the key at every other move
  };
  const Case cases[] = {{"within a key", 6}, {"across keys", keyWidth}};
  FrameExtentsRequests requests(window);
  ASSERT_TRUE(requests.Ok()) << "no RECORD extension on this display";
  Geometry asked = Settled(x, window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = requests.Count();
    ASSERT_EQ(kill(wm, SIGSTOP), 0);
    for (int step = 0; step < 8; ++step) {
      const Point at{key.x + (step % 2 == 0 ? 0 : c.across) - step, key.y + step};
      x.MovePointer(asked.x + o.x + at.x, asked.y + o.y + at.y);
      // quenda3 has handled the move (and asked for the next place).
      EXPECT_TRUE(x.PingProgram(window) && x.PingProgram(window));
      asked.x = home.x - at.x / 2;
      asked.y = home.y - at.y / 2;
    }
    ASSERT_EQ(kill(wm, SIGCONT), 0);
    EXPECT_EQ(Str(Settled(x, window)), Str(asked));
    EXPECT_EQ(requests.Count() - before, 0);
  }
}

// A ping is answered only once quenda3 has handled the input that came
// before it (the tests wait for quenda3 so): the release of a tap on 拼1 and a
// ping reach quenda3 together, and the title the release sets reaches the X
// server before the answer. (The press goes first: the window manager holds a
// press on a window until it has looked at it.)
TEST_F(FrameE2e, APingIsAnsweredAfterTheInputBeforeIt) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  // The answer goes to the root window; the title is a property of the window.
  XSelectInput(d, root, SubstructureNotifyMask);
  XSelectInput(d, window, PropertyChangeMask);
  XSync(d, False);
  const std::string title = x.Title(window);
  const Point g = TenColumnCell(home, 4, 3);  // the initial "g"
  PointAtClient(g.x, g.y);
  Press(x, window);

  // quenda3 stopped, so that it reads the release and the ping at once.
  ASSERT_EQ(kill(quenda3->pid(), SIGSTOP), 0);
  x.Button(false);
  x.Sync();
  const long serial = 7373;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = CurrentTime;
  e.xclient.data.l[2] = static_cast<long>(window);
  e.xclient.data.l[3] = serial;
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
  ASSERT_EQ(kill(quenda3->pid(), SIGCONT), 0);

  bool titled = false;
  bool answered = WaitUntil([&] {
    while (XPending(d) > 0) {
      XEvent r;
      XNextEvent(d, &r);
      if (r.type == PropertyNotify && r.xproperty.window == window && r.xproperty.atom == name)
        titled = true;
      if (r.type == ClientMessage && r.xclient.window == root &&
          r.xclient.message_type == protocols && r.xclient.data.l[3] == serial)
        return true;
    }
    return false;
  });
  XCloseDisplay(d);
  ASSERT_TRUE(answered) << "quenda3 did not answer the ping";
  EXPECT_TRUE(titled) << "the answer came before the title that the release set";
  EXPECT_EQ(x.Title(window), "g") << "before: " << title;
}

// The window's title is its caption; while the caption is empty (the
// syllable taken back) it is the product title the window started with.
TEST_F(FrameE2e, AnEmptyCaptionLeavesTheProductTitle) {
  const Point g = TenColumnCell(home, 4, 3);  // the initial "g"
  PointAtClient(g.x, g.y);
  Click();
  x.CaughtUp(window);
  EXPECT_EQ(x.Title(window), "g");
  const Geometry now = Settled(x, window);
  const Point backspace = TenColumnCell(now, 9, 3);
  PointAtClient(backspace.x, backspace.y);
  Click();
  x.CaughtUp(window);
  EXPECT_EQ(x.Title(window), H218);
}

TEST_F(FrameE2e, ACaptionDragMovesTheHomePosition) {
  int grabX = home.x + 300;
  int grabY = home.y + FrameDecor::kBorder + 10;
  x.MovePointer(grabX, grabY);
  ASSERT_EQ(Str(Settled(x, window)), Str(home));
  Press(x, window);
  for (int step = 1; step <= 5; ++step) {
    x.MovePointer(grabX + 20 * step, grabY - 40 * step);
    x.CaughtUp(window);
  }
  Release(x, window);
  EXPECT_EQ(Str(Settled(x, window)), Str({home.x + 100, home.y - 200, home.width, home.height}));
}

TEST_F(FrameE2e, TheZoomKeyStepsThroughTheSizePresets) {
  const int w = 1280;
  const int h = 1024 - FrameDecor::kCaption;
  const Geometry presets[] = {
      {w / 4, h - h / 4, w / 2, h / 4},  // 1
      {0, h - h / 4, w, h / 4},          // 2
      {0, h - h / 8, w / 2, h / 8},      // 3
      {w / 4, h - h / 8, w / 4, h / 8},  // 4
      {w / 4, h - h / 8, w / 8, h / 8},  // 5
      {0, h / 2, w, h / 2},              // 0: the lower half, not the start's home
  };
  Geometry now = home;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    // The Zoom key of page 拼1 is in row 0, three columns left of the anchor column 4.
    Point zoom = TenColumnCell(now, 1, 0);
    PointAtClient(zoom.x, zoom.y);
    Click();
    now = Settled(x, window);
    EXPECT_EQ(Str(now), Str(presets[i]));
  }
}

// Dragged against each edge of the screen, the window stays where its caption
// can be reached; dragged back by the part that shows, it goes where it is
// dragged; and then a press on its Zoom key acts.
TEST_F(FrameE2e, ACaptionDraggedPastEachEdgeIsDraggedBackByWhatShows) {
  struct Edge {
    const char* name;
    Point pointer;   // where the drag takes the pointer
    bool grabRight;  // grabbed near the right end of the caption, else near the left
  };
  const Edge edges[] = {
      {"right", {1279, 600}, false},
      {"bottom", {640, 1023}, false},
      {"left", {0, 600}, true},
      {"top", {640, 0}, false},
  };
  const int captionY = FrameDecor::kBorder + 10;
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    Geometry g = Settled(x, window);
    int grabX = e.grabRight ? g.width - 80 : 20;
    Drag(x, window, {g.x + grabX, g.y + captionY}, {e.pointer.x, e.pointer.y});
    Geometry against = Settled(x, window);
    EXPECT_TRUE(Reachable(against)) << Str(against);

    // Grab what shows of the caption: its left end, or beside the boxes.
    int showX = against.x + 20 >= 0 ? 20 : against.width - 80;
    ASSERT_GE(against.x + showX, 0);
    ASSERT_LT(against.x + showX, 1280);
    Point grab{against.x + showX, against.y + captionY};
    Drag(x, window, {grab.x, grab.y}, {grab.x + 200 - against.x, grab.y + 300 - against.y});
    EXPECT_EQ(Str(Settled(x, window)), Str({200, 300, home.width, home.height}));
  }
  ExpectZoomActs();
}

// Dragged on down past where the window manager stops the window (openbox
// keeps a tenth of it on the screen, more than quenda3 asks for, and says
// nothing when asked again for a place past that), the window is grabbed by
// what shows of its caption and dragged back; then a press on its Zoom key acts.
TEST_F(FrameE2e, ACaptionDraggedOnPastWhereTheWindowManagerStopsItIsGrabbedByWhatShows) {
  const int captionY = FrameDecor::kBorder + 10;
  ScreenPoint grab{home.x + 20, home.y + captionY};
  x.MovePointer(grab.x, grab.y);
  x.CaughtUp(window);
  Press(x, window);
  for (int y = 900; y <= 1023; y += 10) {
    x.MovePointer(grab.x, y);
    x.CaughtUp(window);
  }
  Release(x, window);
  Geometry against = Settled(x, window);
  ASSERT_TRUE(Reachable(against)) << Str(against);
  ASSERT_GT(against.y, 1024 - 2 * (FrameDecor::kBorder + FrameDecor::kCaption)) << Str(against);

  ScreenPoint from{against.x + 20, against.y + captionY};
  Drag(x, window, from, {from.x + 100 - against.x, from.y + 200 - against.y});
  EXPECT_EQ(Str(Settled(x, window)), Str({100, 200, home.width, home.height}));
  ExpectZoomActs();
}

// Another program moves the window: the window works where it now is, and
// that place is its new home.
TEST_F(FrameE2e, AWindowMovedByAnotherProgramActsWhereItIs) {
  x.MovePointer(640, 5);  // away from the window
  // quenda3 has made its last move; a report that comes more than half a
  // second after its last request is not the answer to it.
  Settled(x, window);
  std::this_thread::sleep_for(700ms);
  std::string command = "xdotool windowmove " + std::to_string(window) + " 150 250";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(WaitUntil([&] {
    return Str(x.GeometryOf(window)) == Str({150, 250, home.width, home.height});
  })) << Str(x.GeometryOf(window));
  EXPECT_EQ(Str(Settled(x, window)), Str({150, 250, home.width, home.height}))
      << "the window stays where it was put";

  // Following the pointer starts from the new place.
  Point o = FrameDecor::ClientOrigin();
  x.MovePointer(150 + o.x + 100, 250 + o.y + 40);
  EXPECT_EQ(Str(Settled(x, window)), Str({150 - 50, 250 - 20, home.width, home.height}));

  // A press on the Zoom key acts.
  ExpectZoomActs();
}

// The key under the pointer is lit: a move onto another key repaints both
// keys; a move within a key moves the window and keeps what it shows.
TEST_F(FrameE2e, TheKeyUnderThePointerIsLitAndAMoveWithinItKeepsThePicture) {
  constexpr unsigned long kLit = 0x80FF80;  // the colour of the key under the pointer
  // The colour of key (c, r) of page 拼1 on the screen, near its lower right
  // corner, where no label is drawn.
  const auto keyColour = [&](int c, int r) {
    const Geometry g = x.GeometryOf(window);
    const Point middle = TenColumnCell(g, c, r);
    const Point o = FrameDecor::ClientOrigin();
    XImage* image =
        XGetImage(x.display(), DefaultRootWindow(x.display()), g.x + o.x + middle.x + 50,
                  g.y + o.y + middle.y + 25, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  };
  const auto lit = [&](int c, int r) { return keyColour(c, r) == kLit; };
  const Point t = TenColumnCell(home, 4, 2);
  const Point y = TenColumnCell(home, 5, 2);

  PointAtClient(t.x, t.y);
  EXPECT_TRUE(WaitUntil([&] { return lit(4, 2) && !lit(5, 2); }));
  PointAtClient(y.x, y.y);
  EXPECT_TRUE(WaitUntil([&] { return lit(5, 2) && !lit(4, 2); }))
      << std::hex << keyColour(4, 2) << " " << keyColour(5, 2);
  const unsigned long unlit = keyColour(4, 2);

  const Geometry before = Settled(x, window);
  const Geometry after = PointAtClient(y.x + 12, y.y + 6);
  EXPECT_NE(Str(after), Str(before)) << "the window follows the pointer within the key";
  EXPECT_TRUE(lit(5, 2));
  EXPECT_EQ(keyColour(4, 2), unlit);

  PointAtClient(t.x, t.y);
  EXPECT_TRUE(WaitUntil([&] { return lit(4, 2) && keyColour(5, 2) != kLit; }));
}

// The desktop queries behind the main window's host.
TEST(X11DesktopE2e, ActiveWindowWorkAreaAndVanishedWindows) {
  X11Session x;
  ASSERT_TRUE(x.ok());
  X11Desktop desktop;
  ASSERT_TRUE(desktop.Ok());
  EXPECT_EQ(desktop.WorkArea(), (Rect{0, 0, 1280, 1024}));
  EXPECT_FALSE(desktop.IsWindow(0));
  XWindow first = 0;
  {
    Receiver one(x, "korvane-one");
    Receiver two(x, "korvane-two");
    first = one.window();
    EXPECT_EQ(desktop.ActiveWindow(), two.window());
    EXPECT_TRUE(desktop.IsWindow(one.window()));
    EXPECT_TRUE(desktop.Activate(one.window()));
    EXPECT_EQ(x.ActiveWindow(), one.window());
  }
  // The receivers have ended: their windows go, and asking about one is no error.
  EXPECT_TRUE(WaitUntil([&] { return !desktop.IsWindow(first); }));
  EXPECT_FALSE(desktop.Activate(first, 50));
  // Once found gone, the window is asked about no more (no request, no error)...
  const unsigned long asked = desktop.Requests();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(desktop.IsWindow(first));
  EXPECT_EQ(desktop.Requests(), asked) << "requests about a window known to be gone";
  // ... until the window manager names another active window.
  Receiver three(x, "korvane-three");
  EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == three.window(); }));
  // (The id may belong to a window of the new program by now: the server
  // gives a new client the ids of one that has gone.)
  const unsigned long before = desktop.Requests();
  desktop.IsWindow(first);
  EXPECT_GT(desktop.Requests(), before);
}

// The active window and the work area are kept from the root window's
// notices: what another program changes is seen at the next question.
TEST(X11DesktopE2e, ActiveWindowAndWorkAreaFollowTheirChanges) {
  X11Session x;
  ASSERT_TRUE(x.ok());
  X11Desktop desktop;
  ASSERT_TRUE(desktop.Ok());
  Receiver one(x, "korvane-one");
  Receiver two(x, "korvane-two");
  EXPECT_EQ(desktop.ActiveWindow(), two.window());
  for (XWindow w : {one.window(), two.window(), one.window()}) {
    x.Activate(w);
    EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == w; })) << w;
  }

  const Rect before = desktop.WorkArea();
  ASSERT_EQ(before, (Rect{0, 0, 1280, 1024}));
  Display* d = x.display();
  Atom workArea = XInternAtom(d, "_NET_WORKAREA", False);
  // Every desktop's area, as the window manager writes it.
  auto setWorkArea = [&](long left, long top, long width, long height) {
    std::vector<long> areas;
    for (int desk = 0; desk < 4; ++desk) areas.insert(areas.end(), {left, top, width, height});
    XChangeProperty(d, DefaultRootWindow(d), workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(areas.data()), static_cast<int>(areas.size()));
    XFlush(d);
  };
  setWorkArea(0, 30, 1280, 994);  // a panel along the top
  EXPECT_TRUE(WaitUntil([&] { return desktop.WorkArea() == Rect{0, 30, 1280, 1024}; }));
  setWorkArea(0, 0, 1280, 1024);
  EXPECT_TRUE(WaitUntil([&] { return desktop.WorkArea() == before; }));
}

}  // namespace
}  // namespace korvane::e2e
