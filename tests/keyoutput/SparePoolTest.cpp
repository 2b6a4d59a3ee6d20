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
    if (c.covered >= 1) {
      EXPECT_EQ(plan.changes[0].keycode, 20u) << "least recently typed first";
    }
    EXPECT_EQ(pool.AllReleased(), c.acknowledged == 2);
    EXPECT_EQ(pool.AnyHeld(), c.acknowledged < 2);
  }
}

TEST(SparePool, ARoundReadAheadOfAnUnreadOneReleasesOnlyTheSlotsTypedInItAlone) {
  // Round 1 went to a window that stopped reading; rounds 2 and 3 to another
  // one, which read them. Keycode 10 was typed in rounds 1 and 2, 20 in round
  // 2 only, 30 in round 3 only.
  SparePool pool({10, 20, 30});
  pool.Apply({{10, 0x1004E2D}, {20, 0x1006587}, {30, 0x1008F93}});
  pool.NoteUse(10, 1);
  pool.NoteUse(10, 2);
  pool.NoteUse(20, 2);
  pool.NoteUse(30, 3);
  pool.AcknowledgeOne(3);
  pool.AcknowledgeOne(2);
  EXPECT_FALSE(pool.IsRead(1));
  EXPECT_TRUE(pool.IsRead(2));
  EXPECT_TRUE(pool.IsRead(3));
  EXPECT_EQ(pool.acknowledged(), 0u);
  EXPECT_FALSE(pool.Released(10)) << "still to be read by the first window";
  EXPECT_TRUE(pool.Released(20));
  EXPECT_TRUE(pool.Released(30));
  EXPECT_FALSE(pool.AllReleased());
  SparePool::Plan plan = pool.PlanBatch({0x1005165, 0x1004E00, 0x1004E01});
  EXPECT_EQ(plan.covered, 2u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{20, 0x1005165}, {30, 0x1004E00}}));
  // Once the first window has read round 1, everything is released, and a
  // later use of a round already read holds nothing.
  pool.Acknowledge(1);
  EXPECT_EQ(pool.acknowledged(), 1u);
  EXPECT_TRUE(pool.AllReleased());
  pool.NoteUse(20, 2);
  EXPECT_TRUE(pool.Released(20));
  // A pool rebuilt for a new layout keeps what is still unread.
  pool.NoteUse(30, 4);
  const SparePool rebuilt = pool.Rebuilt({10, 20, 30}, {}, 1);
  EXPECT_FALSE(rebuilt.Released(30));
  EXPECT_TRUE(rebuilt.Released(10));
}

TEST(SparePool, AFirstCharacterFindingEverySlotKeptForLaterOnesTakesTheOneNeededLast) {
  // Fewer keycodes than the batch has characters (a share of them), each
  // holding a character wanted later in the batch: the first takes the slot
  // of the character needed last, which waits for a slot of its own, instead
  // of the batch stopping at the first character for good.
  SparePool pool({10, 20});
  pool.Apply({{10, 0x1006587}, {20, 0x1008F93}});
  pool.NoteUse(10, 1);
  pool.NoteUse(20, 1);
  pool.Acknowledge(1);
  SparePool::Plan plan = pool.PlanBatch({0x1004E2D, 0x1006587, 0x1008F93}, {10, 20}, 1u);
  EXPECT_EQ(plan.covered, 2u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{20, 0x1004E2D}}));
  // A slot the receiver may still read is never taken, kept for later or not.
  pool.NoteUse(20, 2);
  plan = pool.PlanBatch({0x1004E2D, 0x1006587, 0x1008F93}, {10, 20}, 1u);
  EXPECT_EQ(plan.covered, 1u);
  EXPECT_EQ(plan.changes, (std::vector<Change>{{10, 0x1004E2D}}));
  pool.NoteUse(10, 2);
  EXPECT_EQ(pool.PlanBatch({0x1004E2D, 0x1006587, 0x1008F93}, {10, 20}, 1u).covered, 0u);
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

TEST(SparePool, TwoLevelsHoldTwoCharactersOnEachKeycode) {
  SparePool pool({20, 10}, 2);
  EXPECT_EQ(pool.size(), 4u);
  SparePool::Plan plan = pool.PlanBatch({0x1004E2D, 0x1006587, 0x1008F93, 0x1005165, 0x1004EBA});
  EXPECT_EQ(plan.covered, 4u);
  // The key alone first, on every keycode: typed without Shift.
  EXPECT_EQ(plan.changes,
            (std::vector<Change>{
                {10, 0x1004E2D, 0}, {20, 0x1006587, 0}, {10, 0x1008F93, 1}, {20, 0x1005165, 1}}));
  pool.Apply(plan.changes);
  EXPECT_EQ(pool.Row(10), (std::vector<unsigned long>{0x1004E2D, 0x1008F93}));
  EXPECT_EQ(pool.Find(0x1005165).keycode, 20u);
  EXPECT_EQ(pool.Find(0x1005165).level, 1u);
  // Only the second level: the character on the first is not held there.
  EXPECT_EQ(pool.Find(0x1004E2D, 1u << 1).keycode, 0u);
}

// With a third-level key each keycode holds four characters, the lower
// levels (fewer modifier keys to type them) filled first; while the user
// holds Shift only the levels behind Shift are planned and found.
TEST(SparePool, FourLevelsHoldFourCharactersAndTheUsersShiftKeepsToItsLevels) {
  SparePool pool({10, 20}, 4);
  EXPECT_EQ(pool.size(), 8u);
  const std::vector<unsigned long> text = {0x1004E2D, 0x1006587, 0x1008F93, 0x1005165,
                                           0x1004EBA, 0x1005927, 0x1005C0F, 0x1004E0A};
  SparePool::Plan plan = pool.PlanBatch({text[0], text[1]});
  EXPECT_EQ(plan.changes, (std::vector<Change>{{10, text[0], 0}, {20, text[1], 0}}));
  plan = pool.PlanBatch(text);
  EXPECT_EQ(plan.covered, 8u);
  pool.Apply(plan.changes);
  EXPECT_EQ(pool.Row(10), (std::vector<unsigned long>{text[0], text[2], text[4], text[6]}));
  EXPECT_EQ(pool.Find(text[7]).keycode, 20u);
  EXPECT_EQ(pool.Find(text[7]).level, 3u);
  EXPECT_EQ(pool.Find(text[4], 0b1010).keycode, 0u);
  pool.Apply(pool.MappedAsEmpty());
  plan = pool.PlanBatch(text, {10, 20}, 0b1010u);
  EXPECT_EQ(plan.covered, 4u);
  for (const Change& c : plan.changes) EXPECT_EQ(c.level % 2, 1u) << c.keysym;
}

TEST(SparePool, ASlotIsReusedOnlyOnceItsRoundIsReadWhateverItsNeighbourLevel) {
  SparePool pool({10}, 2);
  pool.Apply({{10, 0x1004E2D, 0}, {10, 0x1006587, 1}});
  pool.NoteUse(10, 1, 0);
  pool.NoteUse(10, 2, 1);
  pool.Acknowledge(1);
  // Level 0 was read, level 1 may still be read.
  SparePool::Plan plan = pool.PlanBatch({0x1008F93, 0x1005165});
  EXPECT_EQ(plan.changes, (std::vector<Change>{{10, 0x1008F93, 0}}));
  EXPECT_EQ(plan.covered, 1u);
  EXPECT_FALSE(pool.Released(10));
  EXPECT_FALSE(pool.AllReleased());
  pool.Acknowledge(2);
  EXPECT_TRUE(pool.Released(10));
}

TEST(SparePool, PlansKeepToTheKeycodesAndLevelsAllowedForEachCharacter) {
  SparePool pool({10, 20, 30}, 2);
  pool.Apply({{10, 0x1004E2D, 0}});
  // 0x1004E2D is held on level 0 only; with the second level alone it needs
  // a slot of its own, and a key without Shift takes only first levels.
  SparePool::Plan plan =
      pool.PlanBatch({0x1004E2D, 0xFFCA, 0x1006587}, {10, 30}, {1u << 1, 1u, 1u << 1});
  EXPECT_EQ(plan.covered, 3u);
  EXPECT_EQ(plan.changes,
            (std::vector<Change>{{10, 0x1004E2D, 1}, {30, 0xFFCA, 0}, {30, 0x1006587, 1}}));
  pool.Apply(plan.changes);
  EXPECT_EQ(pool.MappedAsEmpty(),
            (std::vector<Change>{{10, 0, 0}, {10, 0, 1}, {30, 0, 0}, {30, 0, 1}}));
}

// A layout change empties the spare keycodes: the pool over the new ones
// keeps what is still held and what was typed, and a keycode typed and not
// yet read is not given a new character, empty as it now is.
TEST(SparePool, RebuiltAfterALayoutChangeKeepsWhatIsHeldAndWhatIsUnread) {
  SparePool pool({10, 20, 30});
  pool.Apply({{10, 0x1004E2D}, {20, 0x1006587}, {30, 0x1008F93}});
  pool.NoteUse(10, 1);
  pool.NoteUse(20, 2);
  pool.NoteUse(30, 2);
  pool.Acknowledge(1);
  // 30 still holds its character; 10 and 20 were emptied; 40 is new.
  SparePool rebuilt = pool.Rebuilt({40, 30, 20, 10}, {30}, 1);
  EXPECT_EQ(rebuilt.Keycodes(), (std::vector<unsigned>{10, 20, 30, 40}));
  EXPECT_EQ(rebuilt.MappedKeycodes(), (std::vector<unsigned>{30}));
  EXPECT_EQ(rebuilt.KeycodeOf(0x1008F93), 30u);
  EXPECT_EQ(rebuilt.KeycodeOf(0x1004E2D), 0u);
  SparePool::Plan plan = rebuilt.PlanBatch({0x1005165, 0x1004E00, 0x1004E8C});
  EXPECT_EQ(plan.changes, (std::vector<Change>{{10, 0x1005165}, {40, 0x1004E00}}))
      << "keycodes 20 and 30 were typed in round 2, not yet read";
  rebuilt.Acknowledge(2);
  EXPECT_EQ(rebuilt.PlanBatch({0x1005165, 0x1004E00, 0x1004E8C}).covered, 3u);
}

TEST(SparePool, ReleasedKeycodesAreListedLeastRecentlyTypedFirst) {
  SparePool pool({10, 20, 30, 40}, 2);
  pool.Apply({{10, 0x1004E2D, 0}, {20, 0x1006587, 1}, {30, 0x1008F93, 0}});
  pool.NoteUse(10, 3);
  pool.NoteUse(20, 1, 1);
  pool.NoteUse(30, 5);
  pool.Acknowledge(4);
  EXPECT_EQ(pool.MappedKeycodes(), (std::vector<unsigned>{10, 20, 30}));
  EXPECT_EQ(pool.ReleasedOldestFirst(), (std::vector<unsigned>{20, 10}));
}

}  // namespace
}  // namespace korvane
