// liblorvexen exports its two lookups and nothing else: the defined global
// symbols of its dynamic symbol table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/DynamicSymbols.h"

namespace {

TEST(ExportedSymbols, OnlyTheTwoLookups) {
  EXPECT_THAT(korvane::test::DefinedDynamicSymbols(LORVEXEN_LIBRARY_FILE),
              ::testing::UnorderedElementsAre("get_EnglishData_p_EN", "get_EnglishData_p_EN2"));
}

}  // namespace
