// The candidate cache's trim: it keeps exactly the keys used most recently,
// syllables and word keys counted together, and drops the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quenda3/lookup/CandidateCache.h"

namespace korvane::lookup {
namespace {

// Key i: a syllable when i is even, a word key when it is odd.
std::string KeyOf(int i) { return (i % 2 == 0 ? "s" : "w") + std::to_string(i); }

bool Holds(CandidateCache& cache, int i) {
  return i % 2 == 0 ? cache.FindSyllable(KeyOf(i)) != nullptr
                    : cache.FindWords(KeyOf(i)) != nullptr;
}

TEST(CandidateCache, TrimKeepsExactlyTheKeysUsedMostRecently) {
  struct Case {
    int added;              // keys 0 .. added - 1, in this order
    std::vector<int> hits;  // then looked up again, in this order
    size_t keep;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {6, {}, 3, {3, 4, 5}},
      {6, {0}, 3, {0, 4, 5}},  // a hit makes a key recent again
      {6, {2, 1}, 2, {1, 2}},
      {6, {}, 1, {5}},
      {6, {}, 5, {1, 2, 3, 4, 5}},
      {6, {}, 6, {0, 1, 2, 3, 4, 5}},  // at the size nothing goes
      {6, {}, 9, {0, 1, 2, 3, 4, 5}},
      {6, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.added << " keys, keep " << c.keep);
    CandidateCache cache;
    for (int i = 0; i < c.added; ++i) {
      if (i % 2 == 0) {
        cache.AddSyllable(KeyOf(i)).push_back("entry " + KeyOf(i));
      } else {
        cache.AddWords(KeyOf(i));
      }
    }
    for (int i : c.hits) ASSERT_TRUE(Holds(cache, i));
    cache.Trim(c.keep);
    EXPECT_EQ(cache.size(), c.kept.size());
    for (int i = 0; i < c.added; ++i) {
      const bool expected = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
      EXPECT_EQ(Holds(cache, i), expected) << KeyOf(i);
    }
  }
}

}  // namespace
}  // namespace korvane::lookup
