// The lists kept decoded: read from what is kept, a list gives what the
// in-order reader gives, refusals included; what cannot be kept is read in
// order every time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/dictionary/StoredLists.h"
#include "dictionary/KeptLists.h"

namespace korvane::dictionary {
namespace {

using test::kDe;
using test::kLe;
using test::kShi;
using test::kTrailA;
using test::StoredCandidateList;
using test::Strings;

// Lists of the reader tests: sharing letters in both parts, markers, a
// record with an empty code part, a GBK character ending in "A", a rest
// that starts with lower-case letters.
const std::vector<std::vector<std::string>> kLists = {
    {},
    {"laA" + kDe + "\tb"},
    {"abcdA" + kDe + kShi + "\tb", "CxAD" + kLe + "\tc", "BAB" + kDe, "AA" + kShi + "\td"},
    {"A" + kTrailA + "\tb", "xyA" + kDe + "\tc", "CzAB" + kShi},
    {"abA" + kDe + "\tb", "abAxy" + kDe, "BqACq" + kLe, "Bq"},
};

struct Read {
  bool ended;
  std::vector<std::string> records;
};

Read InOrder(const std::string& bytes, std::size_t available, const std::string& entry,
             const CodeLetterTest* test, bool testFirst = false) {
  CandidateRecordBuffer out;
  out.refuseLetters = test;
  out.testFirstRecord = testFirst;
  const bool ended = ReadCandidateList(bytes.data(), available, entry, &out);
  return {ended, Strings(out)};
}

// With asked, counts the times the extent of the list is asked for.
Read FromKept(KeptCandidateLists& kept, const std::string& bytes, std::size_t available,
              const std::string& entry, const CodeLetterTest* test, bool testFirst = false,
              int* asked = nullptr) {
  CandidateRecordBuffer out;
  out.push_back("earlier");
  out.refuseLetters = test;
  out.testFirstRecord = testFirst;
  const bool ended = kept.Read(
      bytes.data(), entry,
      [&] {
        if (asked != nullptr) ++*asked;
        return available;
      },
      &out);
  std::vector<std::string> records = Strings(out);
  EXPECT_EQ(records.front(), "earlier");
  records.erase(records.begin());
  return {ended, records};
}

CodeLetterTest Allowing(std::string_view letters) {
  CodeLetterTest test;
  test.from = 4;
  for (const char c : letters) test.allowed[static_cast<unsigned char>(c)] = true;
  return test;
}

TEST(KeptLists, ReadFromWhatIsKeptAsInOrderWithAndWithoutALetterTest) {
  const CodeLetterTest tests[] = {Allowing("l/2^ado"), Allowing("l/2^adobcx"),
                                  Allowing("l/2^adoyz"), Allowing(""), Allowing("/^adox")};
  std::vector<std::string> stored;
  for (const auto& list : kLists) stored.push_back(StoredCandidateList(list));
  KeptCandidateLists kept;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& bytes : stored) {
      for (const CodeLetterTest* test : {static_cast<const CodeLetterTest*>(nullptr), &tests[0],
                                         &tests[1], &tests[2], &tests[3], &tests[4]}) {
        // Two EntryCodes that share what is kept; the first record tested
        // or not.
        for (const std::string entry : {"l/2^a/do", "b/5^/ao"}) {
          for (const bool testFirst : {false, true}) {
            const Read expected = InOrder(bytes, bytes.size(), entry, test, testFirst);
            const Read got = FromKept(kept, bytes, bytes.size(), entry, test, testFirst);
            EXPECT_TRUE(got.ended);
            EXPECT_EQ(got.records, expected.records)
                << "pass " << pass << " entry " << entry << " first tested " << testFirst;
          }
        }
      }
    }
  }
  EXPECT_EQ(kept.Lists(), kLists.size());
}

// A list of which the letter test could keep nothing, its EntryCode refused,
// is neither read nor kept, and its extent is not asked for.
TEST(KeptLists, AListRefusedByItsEntryCodeIsNotRead) {
  const std::string bytes = StoredCandidateList(kLists[2]);
  const CodeLetterTest test = Allowing("/^adobcx");
  KeptCandidateLists kept;
  int asked = 0;
  const Read got = FromKept(kept, bytes, bytes.size(), "l/2^a/dz", &test, true, &asked);
  EXPECT_TRUE(got.ended);
  EXPECT_TRUE(got.records.empty());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(kept.Lists(), 0u);
  // Under an EntryCode the test takes, the same list is read and kept.
  EXPECT_FALSE(
      FromKept(kept, bytes, bytes.size(), "b/5^a/do", &test, true, &asked).records.empty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(kept.Lists(), 1u);
}

// A list cut before its end record (damaged data) is read in order every
// time, the reader says so every time, and nothing of it is kept; an
// EntryCode with a capital or a high byte reads in order too.
TEST(KeptLists, WhatCannotBeKeptIsReadInOrderEveryTime) {
  const std::string whole = StoredCandidateList(kLists[2]);
  struct Case {
    const char* what;
    std::size_t available;
    std::string entry;
    bool ended;
  } cases[] = {
      {"cut inside a record", whole.size() - 9, "l/2^a/do", false},
      {"cut inside the end record", whole.size() - 3, "l/2^a/do", false},
      {"an EntryCode with a capital", whole.size(), "l/G^a/do", true},
      {"an EntryCode with a high byte", whole.size(), "l/2^" + kDe, true},
  };
  for (const Case& c : cases) {
    KeptCandidateLists kept;
    for (int pass = 0; pass < 2; ++pass) {
      const Read expected = InOrder(whole, c.available, c.entry, nullptr);
      const Read got = FromKept(kept, whole, c.available, c.entry, nullptr);
      EXPECT_EQ(expected.ended, c.ended) << c.what;
      EXPECT_EQ(got.ended, c.ended) << c.what;
      EXPECT_EQ(got.records, expected.records) << c.what;
    }
    EXPECT_EQ(kept.Lists(), 0u) << c.what;
  }
}

// Thousands of lists (more than the table first holds) are all kept: the
// table grows with them, and each is read from its bytes once.
TEST(KeptLists, KeepsEveryListAsTheTableGrows) {
  std::vector<std::string> stored;
  for (int k = 0; k < 5000; ++k) stored.push_back(StoredCandidateList(kLists[1 + k % 4]));
  KeptCandidateLists kept;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < stored.size(); ++k) {
      int asked = 0;
      const std::string& bytes = stored[k];
      ASSERT_EQ(FromKept(kept, bytes, bytes.size(), "l/2^a/do", nullptr, false, &asked).records,
                InOrder(bytes, bytes.size(), "l/2^a/do", nullptr).records)
          << "list " << k << ", pass " << pass;
      ASSERT_EQ(asked, pass == 0 ? 1 : 0) << "list " << k << ", pass " << pass;
    }
  }
  EXPECT_EQ(kept.Lists(), stored.size());
}

// Past its limit the cache starts over and reads on as before.
TEST(KeptLists, StartsOverPastItsLimit) {
  std::vector<std::string> stored;
  for (const auto& list : kLists) stored.push_back(StoredCandidateList(list));
  KeptCandidateLists kept(64);
  for (int pass = 0; pass < 3; ++pass) {
    for (const std::string& bytes : stored) {
      EXPECT_EQ(FromKept(kept, bytes, bytes.size(), "l/2^a/do", nullptr).records,
                InOrder(bytes, bytes.size(), "l/2^a/do", nullptr).records);
      EXPECT_LE(kept.Bytes(), 64u + 200u);
    }
  }
  EXPECT_LT(kept.Lists(), kLists.size());
}

}  // namespace
}  // namespace korvane::dictionary
