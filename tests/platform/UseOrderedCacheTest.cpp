// The kept texts and text images past their budget: the entries used least
// recently go, one by one; those used again and again stay.
#include "platform/qt/UseOrderedCache.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(UseOrderedCache, DropsTheLeastRecentlyUsedOneByOne) {
  UseOrderedCache<int> cache(100);
  for (int i = 0; i < 4; ++i) cache.Keep("k" + std::to_string(i), i, 25);
  EXPECT_EQ(cache.spent(), 100u);
  ASSERT_NE(cache.Find("k0"), nullptr);  // k0 used again: k1 is now the oldest
  cache.Keep("k4", 4, 30);
  EXPECT_EQ(cache.Find("k1"), nullptr);
  EXPECT_EQ(cache.Find("k2"), nullptr);  // 25 more were needed
  for (const char* kept : {"k0", "k3", "k4"}) {
    ASSERT_NE(cache.Find(kept), nullptr) << kept;
  }
  EXPECT_EQ(*cache.Find("k4"), 4);
  EXPECT_EQ(cache.spent(), 80u);
  // A key kept again replaces its entry and its cost.
  cache.Keep("k3", 33, 5);
  EXPECT_EQ(*cache.Find("k3"), 33);
  EXPECT_EQ(cache.spent(), 60u);
  // An entry dearer than the whole budget is kept alone.
  cache.Keep("big", 7, 500);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.Find("big"), nullptr);
}

}  // namespace
}  // namespace korvane
