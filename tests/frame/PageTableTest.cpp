// The page table and the page names: every PageId has its page object and a
// name of its own, and an id past the enumerators reaches neither.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/TestFrame.h"

namespace korvane {
namespace {

TEST(PageTable, EveryPageIdHasItsPageAndANameOfItsOwn) {
  test::TestFrame<> f;
  std::set<std::string> names;
  for (std::size_t i = 0; i <= kPageCount; ++i) {
    const PageId id = static_cast<PageId>(i);
    const std::string name = PageName(id);
    SCOPED_TRACE(name);
    EXPECT_TRUE(names.insert(name).second) << "two pages print as " << name;
    std::ostringstream printed;
    printed << id;
    EXPECT_EQ(printed.str(), name);
    if (id == PageId::NoPage) {
      EXPECT_EQ(name, "NoPage");
      EXPECT_EQ(f.frame.PageObject(id), nullptr);
      continue;
    }
    const Page* page = f.frame.PageObject(id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Id(), id);
    // Each page can be shown and painted from the table alone.
    f.frame.ShowPage(id);
    EXPECT_TRUE(f.frame.IsPage(id));
  }
  EXPECT_EQ(names.size(), kPageCount + 1);
}

TEST(PageTable, AnIdPastTheEnumeratorsReachesNoPageAndNoName) {
  test::TestFrame<> f;
  for (std::size_t past : {kPageCount + 1, kPageCount + 7}) {
    const PageId id = static_cast<PageId>(past);
    EXPECT_EQ(f.frame.PageObject(id), nullptr);
    EXPECT_STREQ(PageName(id), "InvalidPage");
  }
}

}  // namespace
}  // namespace korvane
