// The spare-keycode bookkeeping: batches, and no keycode reused before the
// receiver has read the keys typed with it.
#include <gtest/gtest.h>

#include "platform/x11/SparePool.h"

namespace korvane {
namespace {

using Change = SparePool::Change;

TEST(SparePool, OneBatchMapsAsManyDistinctCharactersAsThereAreKeycodes) {
  SparePool pool({30, 10, 20});
  SparePool::Plan plan = pool.PlanBatch({0x1004E2D, 0x1006587, 0x1008F93, 0x1005165});
  EXPECT_EQ(plan.covered, 3u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{10, 0x1004E2D}, {20, 0x1006587}, {30, 0x1008F93}}));
}

TEST(SparePool, HeldCharactersNeedNoChangeAndKeepTheirKeycodes) {
  SparePool pool({10, 20});
  pool.Apply({{10, 0x1004E2D}});
  pool.NoteUse(10, 1);
  SparePool::Plan plan = pool.PlanBatch({0x1006587, 0x1004E2D});
  EXPECT_EQ(plan.covered, 2u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{20, 0x1006587}}));
  EXPECT_EQ(pool.PlanBatch({0x1004E2D}).changes.size(), 0u);
}

TEST(SparePool, AKeycodeIsReusedOnlyOnceItsRoundsAreRead) {
  struct Case {
    SparePool::Round acknowledged;
    size_t covered;
  };
  // Keycode 10 typed in round 2, keycode 20 in round 1.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    SparePool pool({10, 20});
    pool.Apply({{10, 0x1004E2D}, {20, 0x1006587}});
    pool.NoteUse(10, 2);
    pool.NoteUse(20, 1);
    pool.Acknowledge(c.acknowledged);
    SparePool::Plan plan = pool.PlanBatch({0x1008F93, 0x1005165});
    EXPECT_EQ(plan.covered, c.covered) << "acknowledged " << c.acknowledged;
    if (c.covered >= 1) EXPECT_EQ(plan.changes[0].keycode, 20u) << "least recently typed first";
    EXPECT_EQ(pool.AllReleased(), c.acknowledged == 2);
    EXPECT_EQ(pool.AnyHeld(), c.acknowledged < 2);
  }
}

TEST(SparePool, EmptyKeycodesGoBeforeReleasedOnesAndHeldBatchMembersAreNotEvicted) {
  SparePool pool({10, 20, 30});
  pool.Apply({{10, 0x1004E2D}, {20, 0x1006587}});
  pool.NoteUse(10, 1);
  pool.NoteUse(20, 1);
  pool.Acknowledge(1);
  // 0x1006587 (on 20) is wanted again: the new character takes 30, then 10.
  SparePool::Plan plan = pool.PlanBatch({0x1008F93, 0x1006587, 0x1005165});
  EXPECT_EQ(plan.covered, 3u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{30, 0x1008F93}, {10, 0x1005165}}));
}

TEST(SparePool, RestoringEmptiesEveryMappedKeycodeAndARefusedKeycodeLeaves) {
  SparePool pool({10, 20, 30});
  pool.Apply({{10, 0x1004E2D}, {30, 0x1006587}});
  EXPECT_EQ(pool.MappedAsEmpty(), (std::vector<Change>{{10, 0}, {30, 0}}));
  pool.Apply(pool.MappedAsEmpty());
  EXPECT_FALSE(pool.AnyMapped());
  pool.Remove(20);
  EXPECT_EQ(pool.Keycodes(), (std::vector<unsigned>{10, 30}));
  EXPECT_EQ(SparePool().PlanBatch({0x1004E2D}).covered, 0u);
}

}  // namespace
}  // namespace korvane
