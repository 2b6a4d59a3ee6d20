// Queued keys go to the window they were sent for, or are reported.
#include <gtest/gtest.h>

#include <X11/X.h>

#include "platform/x11/Delivery.h"
#include "platform/x11/TargetFocus.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using Step = TargetCheck::Step;

TEST(Delivery, KeysWaitBrieflyForTheirWindowAndAreThenReportedNotTyped) {
  const TargetCheck::Clock::time_point t0{};
  struct Look {
    unsigned long target, active;
    std::chrono::milliseconds at;
    Step step;
  };
  // One check after another, as the typing thread makes them.
  const Look looks[] = {
      {0, 7, 0ms, Step::Undelivered},   // sent while no window had the focus
      {5, 5, 0ms, Step::Type},          // its window has the focus
      {5, 0, 10ms, Step::Wait},         // the focus passes through no window
      {5, 5, 200ms, Step::Type},        // and comes back
      {5, 7, 300ms, Step::Wait},        // another window takes it
      {5, 7, 799ms, Step::Wait},        // the grace counts from the first look away
      {5, 7, 800ms, Step::Undelivered}, // then the text is not typed
      {6, 7, 900ms, Step::Wait},        // the next window's text has a grace of its own
      {7, 7, 950ms, Step::Type},
  };
  TargetCheck check(500ms);
  for (const Look& l : looks) {
    EXPECT_EQ(check.Check(l.target, l.active, t0 + l.at), l.step)
        << "target " << l.target << ", active " << l.active << ", at " << l.at.count() << " ms";
    if (l.step == Step::Wait) {
      EXPECT_TRUE(check.Waiting());
    }
  }
  // Once the focused window's text was typed, a look away starts afresh.
  EXPECT_EQ(check.Check(6, 7, t0 + 1000ms), Step::Wait);
  EXPECT_EQ(check.Deadline(), t0 + 1500ms);
}

TEST(Delivery, AKeyboardGrabOfAnotherWindowTakesTheKeysAwayUntilItEnds) {
  struct Event {
    bool in;
    int mode, detail;
    bool left, grabbed;  // as noted: the keys went elsewhere from here on; a grab holds them
  };
  // One after another, as the window typed into sees them.
  const Event events[] = {
      {false, NotifyGrab, NotifyNonlinear, true, true},      // a menu of its own grabs the keyboard
      {true, NotifyUngrab, NotifyNonlinear, false, false},   // and closes
      {false, NotifyNormal, NotifyNonlinear, true, false},   // another window takes the focus
      {true, NotifyWhileGrabbed, NotifyNonlinear, true, true},  // back while a grab lasts
      {true, NotifyNormal, NotifyAncestor, false, false},    // back, no grab
      {false, NotifyGrab, NotifyInferior, false, false},     // a window inside it grabs: still in it
      {true, NotifyGrab, NotifyNonlinear, false, false},     // the window itself takes the grab
      {false, NotifyNormal, NotifyNonlinear, true, false},   // the focus goes to PointerRoot
      {true, NotifyNormal, NotifyPointer, true, false},      // the pointer over it changes nothing
  };
  TargetFocus focus;
  focus.Watch(5);
  unsigned long serial = 10;
  bool left = false;
  for (const Event& e : events) {
    focus.Note(++serial, e.in, e.mode, e.detail);
    if (!focus.Changes().empty() && focus.Changes().back().serial == serial)
      left = focus.Changes().back().left;
    EXPECT_EQ(left, e.left) << "event " << serial - 10;
    EXPECT_EQ(focus.Grabbed(), e.grabbed) << "event " << serial - 10;
  }
  // A window watched afresh starts with nothing seen.
  focus.Note(++serial, false, NotifyGrab, NotifyNonlinear);
  focus.Watch(6);
  EXPECT_FALSE(focus.Grabbed());
  EXPECT_TRUE(focus.Changes().empty());
}

// The focus a look found inside the window is taken as still there, with no
// new look, only until any of the window's focus events is read: each one,
// also a move between windows inside it, asks for a new look; and none is
// taken as still there while another window holds the keyboard grabbed.
TEST(Delivery, TheFocusFoundInsideIsLookedAtAgainAfterAnyOfItsFocusEvents) {
  struct Event {
    bool in;
    int mode, detail;
  };
  const Event events[] = {
      {false, NotifyNormal, NotifyNonlinear},      {false, NotifyNormal, NotifyInferior},
      {true, NotifyNormal, NotifyInferior},        {true, NotifyNormal, NotifyPointer},
      {false, NotifyGrab, NotifyNonlinear},        {true, NotifyUngrab, NotifyNonlinear},
      {true, NotifyWhileGrabbed, NotifyNonlinear}, {false, NotifyNormal, NotifyVirtual},
  };
  for (const Event& e : events) {
    TargetFocus focus;
    focus.Watch(5);
    EXPECT_FALSE(focus.StillInside()) << "no look yet";
    focus.SeenInside(7);
    EXPECT_TRUE(focus.StillInside());
    focus.Note(11, e.in, e.mode, e.detail);
    EXPECT_FALSE(focus.StillInside()) << "mode " << e.mode << ", detail " << e.detail;
    focus.SeenInside(7);
    EXPECT_EQ(focus.StillInside(), !focus.Grabbed())
        << "mode " << e.mode << ", detail " << e.detail;
  }
  TargetFocus focus;
  focus.Watch(5);
  focus.SeenInside(7);
  focus.SeenInside(0);  // a look that found the focus elsewhere
  EXPECT_FALSE(focus.StillInside());
  focus.SeenInside(7);
  focus.Watch(6);  // another window
  EXPECT_FALSE(focus.StillInside());
}

// The grab's look (request 30 here) confirms the focus found before only
// while no change read came after it: a FocusOut sent after the look carries
// its serial or a later one, and may be read together with its answer.
TEST(Delivery, TheGrabsLookHoldsOnlyWhileNoChangeCameAfterIt) {
  struct Case {
    unsigned long serial;  // of a change read with the look's answer (0: none)
    bool in;
    int mode;
    unsigned long focusNow;
    bool asLookedAt;
  } cases[] = {
      {0, false, NotifyNormal, 7, true},    // nothing moved
      {0, false, NotifyNormal, 8, false},   // the look found another window
      {0, false, NotifyNormal, 0, false},   // or none
      {29, false, NotifyNormal, 7, true},   // it left and came back before the look
      {30, false, NotifyNormal, 7, false},  // it left after the look
      {31, false, NotifyNormal, 7, false},
      {30, true, NotifyNormal, 7, false},  // any change after the look
      {29, false, NotifyGrab, 7, false},   // another window holds the keyboard
  };
  for (const Case& c : cases) {
    TargetFocus focus;
    focus.Watch(5);
    focus.SeenInside(7);
    if (c.serial != 0) {
      if (c.serial < 30 && c.mode == NotifyNormal) {
        focus.Note(c.serial - 1, false, NotifyNormal, NotifyNonlinear);
        focus.Note(c.serial, true, NotifyNormal, NotifyNonlinear);
      } else {
        focus.Note(c.serial, c.in, c.mode, NotifyNonlinear);
      }
    }
    EXPECT_EQ(focus.AsLookedAt(c.focusNow, 30), c.asLookedAt)
        << "change at " << c.serial << ", focus on " << c.focusNow;
  }
}

TEST(Delivery, TheReportHoldsTheCharactersOfTheHeadRunOnlyWithShiftApplied) {
  constexpr unsigned long kShift = 0xFFE1, kReturn = 0xFF0D, kLeft = 0xFF51;
  std::deque<KeyEvent> queue;
  auto add = [&queue](unsigned long keysym, unsigned long target) {
    queue.push_back({keysym, true, true, target});
    queue.push_back({keysym, false, true, target});
  };
  add(0x1004E2D, 5);  // 中
  queue.push_back({kShift, true, false, 5});
  add('a', 5);
  add('1', 5);
  queue.push_back({kShift, false, false, 5});
  add('a', 5);
  add(kReturn, 5);
  add(kLeft, 5);
  add(0xE4, 5);  // ä
  add('b', 6);   // sent for another window: not part of the run
  const size_t run = TargetRun(queue);
  EXPECT_EQ(run, queue.size() - 2);
  const UndeliveredText lost = DescribeUndelivered(5, queue, run);
  EXPECT_EQ(lost.window, 5u);
  EXPECT_EQ(lost.Utf8(), "中A!a\nä");
  EXPECT_EQ(lost.otherKeys, 1u);
  EXPECT_NE(lost.Message().find("0x5"), std::string::npos) << lost.Message();
  EXPECT_NE(lost.Message().find("6 characters and 1 other keys were not typed"),
            std::string::npos)
      << lost.Message();
  // Text left in the queue when the program ends is said to be so.
  UndeliveredText ended = lost;
  ended.cause = UndeliveredText::Cause::Ended;
  EXPECT_NE(ended.Message().find("the program ended before the text for the window 0x5 was typed: "
                                 "6 characters and 1 other keys were not typed"),
            std::string::npos)
      << ended.Message();
  // Keys that went out after the focus had left are said to have gone elsewhere.
  UndeliveredText away = lost;
  away.cause = UndeliveredText::Cause::Elsewhere;
  EXPECT_NE(away.Message().find("the window 0x5 lost the focus while its text was typed: 6 "
                                "characters and 1 other keys went to the window that took the "
                                "focus, or to none"),
            std::string::npos)
      << away.Message();
  // Keys sent to a window that went away before it read them.
  UndeliveredText unread = lost;
  unread.cause = UndeliveredText::Cause::Unread;
  EXPECT_NE(unread.Message().find("the window 0x5 went away before it read its text: 6 "
                                  "characters and 1 other keys were sent to it and not read"),
            std::string::npos)
      << unread.Message();
  // Keys sent and not read when the layout changed or another window took
  // the keyboard: they may not have arrived as typed.
  UndeliveredText relaid = lost;
  relaid.cause = UndeliveredText::Cause::LayoutChanged;
  EXPECT_NE(relaid.Message().find("the keyboard layout changed before the window 0x5 read its "
                                  "text: 6 characters and 1 other keys may not have arrived as "
                                  "typed"),
            std::string::npos)
      << relaid.Message();
  UndeliveredText grabbed = lost;
  grabbed.cause = UndeliveredText::Cause::Grabbed;
  EXPECT_NE(grabbed.Message().find("another window took the keyboard before the window 0x5 read "
                                   "its text: 6 characters and 1 other keys may not have arrived "
                                   "as typed"),
            std::string::npos)
      << grabbed.Message();
  UndeliveredText held = lost;
  held.cause = UndeliveredText::Cause::WithModule;
  EXPECT_NE(held.Message().find("the window 0x5 went away while its input method may still have "
                                "held its text: 6 characters and 1 other keys may not have arrived "
                                "as typed"),
            std::string::npos)
      << held.Message();
  // Shift pressed before the run (typed already) shifts its first keys.
  std::deque<KeyEvent> tail{{'2', true, false, 5}, {'2', false, false, 5}, {kShift, false, false, 5},
                            {'2', true, false, 5}};
  EXPECT_EQ(DescribeUndelivered(5, tail, tail.size(), true).Utf8(), "@2");
}

// What is kept for the clipboard: the parts reported close together make one
// text, in order, whatever window each was meant for; a pause starts anew.
TEST(Delivery, PartsReportedCloseTogetherAreKeptAsOne) {
  using Clock = UndeliveredParts::Clock;
  const Clock::time_point t0{};
  auto report = [](unsigned long window, std::u32string characters, size_t otherKeys = 0) {
    UndeliveredText lost;
    lost.window = window;
    lost.characters = std::move(characters);
    lost.otherKeys = otherKeys;
    return lost;
  };
  struct Part {
    UndeliveredText lost;
    Clock::duration at;
    std::string text;
    size_t count;
  };
  const Part parts[] = {
      {report(7, U"中国"), std::chrono::seconds(0), "中国", 2},
      // The rest of the same text: kept with the first part.
      {report(7, U"人民"), std::chrono::seconds(3), "中国人民", 4},
      // Only other keys: nothing to add, the text stays.
      {report(7, U"", 2), std::chrono::seconds(4), "中国人民", 4},
      // Another window's text (or a text picked for none) goes after it.
      {report(9, U"ab"), std::chrono::seconds(5), "中国人民ab", 6},
      {report(0, U"x"), std::chrono::seconds(6), "中国人民abx", 7},
      {report(9, U"y"), std::chrono::seconds(7), "中国人民abxy", 8},
      // After a pause: a text of its own.
      {report(9, U"c"), std::chrono::seconds(18), "c", 1},
      {report(7, U"d"), std::chrono::seconds(27), "cd", 2},
  };
  UndeliveredParts kept(std::chrono::seconds(10));
  for (const Part& s : parts) {
    SCOPED_TRACE(s.text);
    kept.Add(s.lost, t0 + s.at);
    EXPECT_EQ(kept.Text(), s.text);
    EXPECT_EQ(kept.Count(), s.count);
  }
}

}  // namespace
}  // namespace korvane
