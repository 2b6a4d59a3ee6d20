// How the spare keycodes are divided between typing programs.
#include <gtest/gtest.h>

#include "platform/x11/KeycodeShare.h"

namespace korvane {
namespace {

using Keycodes = std::vector<unsigned>;

TEST(KeycodeShare, EachProgramMapsOnlyFreeKeycodesUpToItsShare) {
  const Keycodes spare{10, 11, 12, 13, 14, 15};
  constexpr unsigned long kSelf = 0x400001, kOther = 0x600001, kThird = 0x800001;
  struct Case {
    const char* name;
    // A claim on keycode 0 takes no keycode but still counts its program in the division: kOther
    // at 10 and kThird at 0 beside kSelf split six keycodes into shares of two.
    std::vector<KeycodeClaim> claims;
    // The order of releasable is the order of giving back: six held against a share of three
    // returns 14, 10 and 11 from {14, 10, 11, 12}, and 12 stays usable.
    Keycodes mine, releasable;
    // Both lists are compared in order. usable follows spare, so holding 15 with a share of two
    // gives {11, 15}; it may exceed the share while too few held keycodes are releasable.
    Keycodes usable, giveBack;
  };
  const Case cases[] = {
      {"alone: every keycode", {}, {}, {}, {10, 11, 12, 13, 14, 15}, {}},
      {"alone, our own claims counted once",
       {{kSelf, 10}, {kSelf, 0}},
       {10},
       {10},
       {10, 11, 12, 13, 14, 15},
       {}},
      {"another holds two: the free ones up to half",
       {{kOther, 12}, {kOther, 13}},
       {},
       {},
       {10, 11, 14},
       {}},
      {"another waits with none: half kept, the oldest read ones given back",
       {{kOther, 0}},
       {10, 11, 12, 13, 14, 15},
       {14, 10, 11, 12},
       {12, 13, 15},
       {14, 10, 11}},
      {"another waits, little read yet: only the read ones go back",
       {{kOther, 0}},
       {10, 11, 12, 13, 14, 15},
       {11},
       {10, 12, 13, 14, 15},
       {11}},
      {"another holds them all: none usable, nothing given",
       {{kOther, 10}, {kOther, 11}, {kOther, 12}, {kOther, 13}, {kOther, 14}, {kOther, 15}},
       {},
       {},
       {},
       {}},
      {"three programs: a third each", {{kOther, 10}, {kThird, 0}}, {15}, {}, {11, 15}, {}},
      {"a claim outside the spare keycodes takes none of them",
       {{kOther, 40}},
       {},
       {},
       {10, 11, 12},
       {}},
  };
  for (const Case& c : cases) {
    const KeycodeShare share = ShareKeycodes(spare, c.claims, kSelf, c.mine, c.releasable);
    EXPECT_EQ(share.usable, c.usable) << c.name;
    EXPECT_EQ(share.giveBack, c.giveBack) << c.name;
  }
}

TEST(KeycodeShare, AProgramWithFewerKeycodesThanProgramsStillGetsOne) {
  // Three programs over one keycode would get 1 / 3, which rounds down to 0, so the quota has a
  // floor of one.
  const KeycodeShare share = ShareKeycodes({10}, {{0x600001, 0}, {0x800001, 0}}, 0x400001, {}, {});
  EXPECT_EQ(share.quota, 1u);
  EXPECT_EQ(share.usable, (Keycodes{10}));
}

}  // namespace
}  // namespace korvane
