// The queue the callers fill and the typing thread empties: finished text
// and its window, when everything counts as typed, and an abort.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/x11/KeyQueue.h"

namespace korvane {
namespace {

using std::chrono::milliseconds;

const std::vector<KeyRecord> kTap = {{0, u'中', kKeyEventUnicode},
                                     {0, u'中', kKeyEventUnicode | kKeyEventKeyUp}};

TEST(KeyQueue, AStretchOfFinishedTextKeepsTheWindowLookedUpForItsFirstSendOnly) {
  KeyQueue keys;
  // Outside a stretch every send looks the window up afresh.
  keys.NoteTarget(0x100);
  EXPECT_EQ(keys.TextTarget(), std::nullopt);

  keys.BeginText();
  EXPECT_EQ(keys.TextTarget(), std::nullopt) << "a new stretch has no window yet";
  keys.NoteTarget(0x200);
  keys.BeginText();  // nested: the same stretch
  EXPECT_EQ(keys.TextTarget(), 0x200u);
  keys.EndText();
  EXPECT_EQ(keys.TextTarget(), 0x200u);
  ASSERT_TRUE(keys.Push(kTap, *keys.TextTarget()));
  keys.EndText();
  EXPECT_EQ(keys.TextTarget(), std::nullopt);
  ASSERT_TRUE(keys.Push(kTap, 0x300));

  // The next stretch (the focus may have moved) looks again.
  keys.BeginText();
  EXPECT_EQ(keys.TextTarget(), std::nullopt);
  keys.EndText();

  const std::vector<KeyEvent> queued = keys.Ahead(100);
  ASSERT_EQ(queued.size(), 4u);
  EXPECT_TRUE(queued[0].text && queued[1].text);
  EXPECT_EQ(queued[0].target, 0x200u);
  EXPECT_FALSE(queued[2].text || queued[3].text);
  EXPECT_EQ(queued[2].target, 0x300u);
  // The run of one window is taken out alone.
  EXPECT_EQ(keys.TakeRun().size(), 2u);
  EXPECT_EQ(keys.Ahead(100).front().target, 0x300u);
}

TEST(KeyQueue, TextCountsAsTypedOnlyOnceTheTypingThreadIsIdleOrEnded) {
  KeyQueue keys;
  EXPECT_TRUE(keys.WaitTyped(milliseconds(0))) << "nothing sent";
  ASSERT_TRUE(keys.Push(kTap, 0x100));
  EXPECT_FALSE(keys.WaitTyped(milliseconds(0)));
  // The typing thread found the queue empty just before this send came.
  keys.Idle();
  bool nowEmpty = false;
  EXPECT_FALSE(keys.TakeTyped(2, &nowEmpty));
  EXPECT_TRUE(nowEmpty);
  // Out of the queue, but the batch is still being sent.
  EXPECT_FALSE(keys.WaitTyped(milliseconds(0)));
  keys.Idle();
  EXPECT_TRUE(keys.WaitTyped(milliseconds(0)));

  // A thread that ended leaves nothing to wait for, typed or not.
  ASSERT_TRUE(keys.Push(kTap, 0x100));
  keys.Finish();
  EXPECT_TRUE(keys.WaitTyped(milliseconds(0)));
  EXPECT_TRUE(keys.WaitFinished(milliseconds(0)));
}

TEST(KeyQueue, AnAbortTakesTheQueueAsItIsAndRefusesMoreKeys) {
  KeyQueue keys;
  ASSERT_TRUE(keys.Push(kTap, 0x100));
  ASSERT_TRUE(keys.Abort());
  EXPECT_TRUE(keys.LookAt().abort);
  EXPECT_FALSE(keys.Push(kTap, 0x100)) << "keys sent during an abort are not queued";
  EXPECT_EQ(keys.Ahead(100).size(), 2u);
  // The rest of the queue was reported meanwhile: a batch that went out
  // takes out no more than is left.
  keys.ReportAbandoned(false);
  bool nowEmpty = false;
  EXPECT_TRUE(keys.TakeTyped(2, &nowEmpty));
  EXPECT_TRUE(nowEmpty);
  keys.Finish();
  EXPECT_FALSE(keys.Abort()) << "an ended thread has nothing to abort";
}

}  // namespace
}  // namespace korvane
