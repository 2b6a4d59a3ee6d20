// The candidate-list reader: walk, unscrambling and front decoding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/dictionary/StoredLists.h"

namespace korvane::dictionary {
namespace {

using test::kDe;
using test::kLe;
using test::kShi;
using test::kTrailA;
using test::ReadCandidates;
using test::StoredCandidateList;
using ::testing::ElementsAre;

const std::string kEntry = "l/2^a/do";
const std::string kPrefix = kEntry + "^";

TEST(CandidateReader, EndRecordAloneGivesNothingAndNullGivesNothing) {
  EXPECT_TRUE(ReadCandidates(StoredCandidateList({}), kEntry).empty());
  std::vector<std::string> out = {"kept"};
  ReadCandidateList(nullptr, kNoBound, kEntry, &out);
  EXPECT_THAT(out, ElementsAre("kept"));
}

TEST(CandidateReader, OneRecordLosesItsMarker) {
  EXPECT_THAT(ReadCandidates(StoredCandidateList({"laA" + kDe + "\tb"}), kEntry),
              ElementsAre(kPrefix + "la" + kDe + "\tb"));
  // An empty code part: the record starts with the marker.
  EXPECT_THAT(ReadCandidates(StoredCandidateList({"A" + kDe + "\tb"}), kEntry),
              ElementsAre(kPrefix + kDe + "\tb"));
}

TEST(CandidateReader, OutputIsAppendedAfterWhatIsThere) {
  std::vector<std::string> out = {"earlier"};
  const std::string list = StoredCandidateList({"abA" + kDe + "\tb"});
  ReadCandidateList(list.data(), list.size(), kEntry, &out);
  EXPECT_THAT(out, ElementsAre("earlier", kPrefix + "ab" + kDe + "\tb"));
}

TEST(CandidateReader, SharingLettersTakeTheStartOfThePreviousParts) {
  const std::string list = StoredCandidateList({
      "abcdA" + kDe + kShi + "\tb",  // code "abcd", rest 的是 TAB b
      "CxAD" + kLe + "\tc",  // code: 3 bytes of "abcd" + x; rest: 4 bytes of 的是... + 了
      "BAB" + kDe,           // code: 2 bytes of "abcx"; rest: 2 bytes of 的是了... + 的
  });
  EXPECT_THAT(ReadCandidates(list, kEntry),
              ElementsAre(kPrefix + "abcd" + kDe + kShi + "\tb",
                          kPrefix + "abcx" + kDe + kShi + kLe + "\tc", kPrefix + "ab" + kDe + kDe));
}

// A record whose code letters the buffer's test refuses is not kept, and the
// next record still shares from it; the first record is always kept.
TEST(CandidateReader, RefusedRecordsAreDecodedForTheNextAndNotKept) {
  const std::string list = StoredCandidateList({
      "abcdA" + kDe + kShi + "\tb",
      "CxAD" + kLe + "\tc",  // code "abcx", refused when x is
      "BAB" + kDe,           // shares from the refused record
  });
  const std::string all[] = {kPrefix + "abcd" + kDe + kShi + "\tb",
                             kPrefix + "abcx" + kDe + kShi + kLe + "\tc",
                             kPrefix + "ab" + kDe + kDe};
  struct Case {
    const char* refused;  // letters a kept record's code letters may not hold
    std::vector<std::string> kept;
    std::vector<std::string> asked;
  } cases[] = {
      {"", {all[0], all[1], all[2]}, {kPrefix + "abcx", kPrefix + "ab"}},
      {"x", {all[0], all[2]}, {kPrefix + "abcx", kPrefix + "ab"}},
      {"a", {all[0]}, {kPrefix + "abcx", kPrefix + "ab"}},
  };
  for (const Case& c : cases) {
    CandidateRecordBuffer buffer;
    std::vector<std::string> asked;
    buffer.refuseCode = [&](std::string_view letters) {
      asked.emplace_back(letters);
      return letters.substr(kPrefix.size()).find_first_of(c.refused) != std::string_view::npos;
    };
    EXPECT_TRUE(ReadCandidateList(list.data(), list.size(), kEntry, &buffer));
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < buffer.size(); ++i) kept.emplace_back(buffer[i]);
    EXPECT_EQ(kept, c.kept) << c.refused;
    EXPECT_EQ(asked, c.asked) << c.refused;
  }
}

// A buffer that tests the first record too: the letter test judges it whole,
// as it is kept, and a list whose EntryCode "^" the test refuses is not
// walked at all (here a list without its end record, which the walk would
// report).
TEST(CandidateReader, ALetterTestOfTheFirstRecordTooJudgesItAndRefusesWholeLists) {
  const std::string list = StoredCandidateList({"abA" + kDe + "\tb", "xA" + kShi + "\tc"});
  std::string unended = ScrambleCandidateRecord("abA" + kDe + "\tb");
  unended += '\0';
  const std::string first = kPrefix + "ab" + kDe + "\tb";
  const std::string second = kPrefix + "x" + kShi + "\tc";
  struct Case {
    const char* allowed;  // the letters the test allows from position 4 on
    std::vector<std::string> kept;
    bool whole;  // refused whole, by the EntryCode
  } cases[] = {
      {"^/adobx", {first, second}, false},
      {"^/adox", {second}, false},  // the first record's "b"
      {"^/adob", {first}, false},
      {"^/abdx", {}, true},  // the EntryCode's "o"
  };
  for (const Case& c : cases) {
    CodeLetterTest test;
    test.from = 4;
    for (const char* l = c.allowed; *l != '\0'; ++l)
      test.allowed[static_cast<unsigned char>(*l)] = true;
    CandidateRecordBuffer buffer;
    buffer.refuseLetters = &test;
    buffer.testFirstRecord = true;
    EXPECT_TRUE(ReadCandidateList(list.data(), list.size(), kEntry, &buffer));
    EXPECT_EQ(test::Strings(buffer), c.kept) << c.allowed;
    buffer.clear();
    EXPECT_EQ(ReadCandidateList(unended.data(), unended.size(), kEntry, &buffer), c.whole)
        << c.allowed;
    // The unended list holds the first record alone.
    const bool firstKept = !c.kept.empty() && c.kept.front() == first;
    EXPECT_EQ(test::Strings(buffer),
              firstKept ? std::vector<std::string>{first} : std::vector<std::string>{})
        << c.allowed;
  }
}

TEST(CandidateReader, SharingAfterAFirstRecordWhoseRestFollowsItsMarker) {
  // The first record still holds its marker when the second shares from it.
  const std::string list = StoredCandidateList({"A" + kDe + "\tb", "xyAB\tc"});
  EXPECT_THAT(ReadCandidates(list, kEntry),
              ElementsAre(kPrefix + kDe + "\tb", kPrefix + "xy" + kDe + "\tc"));
}

TEST(CandidateReader, SharingLetterAskingForMoreTakesAllThereIs) {
  const std::string list = StoredCandidateList({"abA" + kDe + "\tb", "ZAZ"});
  EXPECT_THAT(ReadCandidates(list, kEntry),
              ElementsAre(kPrefix + "ab" + kDe + "\tb", kPrefix + "ab" + kDe + "\tb"));
}

TEST(CandidateReader, RecordStartingWithAHasAnEmptyCodePart) {
  const std::string list =
      StoredCandidateList({"abA" + kDe + "\tb", "A" + kShi + "\tc", "AA" + kLe + "\td"});
  EXPECT_THAT(
      ReadCandidates(list, kEntry),
      ElementsAre(kPrefix + "ab" + kDe + "\tb", kPrefix + kShi + "\tc", kPrefix + kLe + "\td"));
}

TEST(CandidateReader, MarkerAtPositionZeroWithOrWithoutTopBit) {
  for (const char lead : {'\x41', '\xC1'}) {
    std::string list = StoredCandidateList({"abA" + kDe + "\tb", "A" + kShi + "\tc"});
    // The second record starts right after the first one's NUL.
    const std::size_t second = list.find('\0') + 1;
    list[second] = lead;
    EXPECT_THAT(ReadCandidates(list, kEntry),
                ElementsAre(kPrefix + "ab" + kDe + "\tb", kPrefix + kShi + "\tc"))
        << static_cast<int>(static_cast<unsigned char>(lead));
  }
}

TEST(CandidateReader, CapitalsInsideTheRestAreTakenUnchanged) {
  const std::string list = StoredCandidateList({"abA" + kDe + "OK\tL", "cdA" + kShi + "\tD"});
  EXPECT_THAT(ReadCandidates(list, kEntry),
              ElementsAre(kPrefix + "ab" + kDe + "OK\tL", kPrefix + "cd" + kShi + "\tD"));
}

TEST(CandidateReader, EmptyRecordIsTheBarePrefixAndLeavesNothingToShare) {
  const std::string list = StoredCandidateList({"abA" + kDe + "\tb", "", "CxAD\tc"});
  EXPECT_THAT(ReadCandidates(list, kEntry),
              ElementsAre(kPrefix + "ab" + kDe + "\tb", kPrefix, kPrefix + "x" + "\tc"));
}

TEST(CandidateReader, AnEntryCodeWithACapitalSplitsEveryRecordInsideIt) {
  // The split of a decoded record falls at the entry code's capital: later
  // records share nothing of the code part, and their rest from there on.
  const std::string list = StoredCandidateList({"abA" + kDe + "\tb", "CxAD" + kLe + "\tc"});
  const std::vector<std::string> read = ReadCandidates(list, "Z/G");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], "Z/G^ab" + kDe + "\tb");
}

TEST(CandidateReader, FirstRecordLosesOnlyItsFirstSingleByteA) {
  // The 'A' that is the second byte of a GBK character stays; the next 'A'
  // goes.
  const std::string list = StoredCandidateList({"ab" + kTrailA + "\tcAx"});
  EXPECT_THAT(ReadCandidates(list, kEntry), ElementsAre(kPrefix + "ab" + kTrailA + "\tcx"));
}

TEST(CandidateReader, CodeAndWordStoredApartFromThePlainText) {
  const std::string list = StoredCandidateList({"haA" + kDe + "\tb"});
  EXPECT_EQ(list.find("ha"), std::string::npos);
  EXPECT_EQ(list.find(kDe), std::string::npos);
}

TEST(CandidateReader, WalkStopsAtTheEndRecordAndNeverReadsOn) {
  // Records after the end record are not read.
  std::string list = StoredCandidateList({"abA" + kDe + "\tb"});
  list += ScrambleCandidateRecord("cdA" + kShi + "\tc");
  list += '\0';
  EXPECT_EQ(ReadCandidates(list, kEntry).size(), 1u);
  EXPECT_EQ(ListLength(list.data(), list.size(), ListKind::Candidate),
            StoredCandidateList({"abA" + kDe + "\tb"}).size());
}

TEST(CandidateReader, WalkWithoutEndRecordStopsWhereTheDataEnds) {
  std::string list = ScrambleCandidateRecord("abA" + kDe + "\tb");
  list += '\0';
  list += ScrambleCandidateRecord("cd");  // no NUL: cut by the end of the data
  EXPECT_THAT(ReadCandidates(list, kEntry), ElementsAre(kPrefix + "ab" + kDe + "\tb"));
  EXPECT_FALSE(ListLength(list.data(), list.size(), ListKind::Candidate).has_value());
  EXPECT_TRUE(ReadCandidates(std::string(), kEntry).empty());
}

TEST(CandidateReader, RecordAtTheLimitIsCutAndTheByteAtTheCutPassedOver) {
  std::string list(kCandidateRecordLimit + 1, 'a');  // one byte more than a record may hold
  list += '\0';
  list += "FFFFF";
  list += '\0';
  const std::vector<std::string> records = WalkCandidateList(list.data(), list.size());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].size(), kCandidateRecordLimit);
  EXPECT_EQ(records[1], "");  // the NUL after the passed-over byte
}

TEST(CandidateReader, WalkStopsAtTheWalkLimit) {
  // Ten records of the largest size fill the walk; the end record after them
  // lies at the limit and is not reached.
  std::string list;
  for (int i = 0; i < 10; ++i) {
    list.append(kCandidateRecordLimit - 1, 'a');
    list += '\0';
  }
  ASSERT_EQ(list.size(), kCandidateWalkLimit);
  list += "FFFFF";
  list += '\0';
  EXPECT_EQ(WalkCandidateList(list.data(), list.size()).size(), 10u);
  EXPECT_FALSE(ListLength(list.data(), list.size(), ListKind::Candidate).has_value());
}

// Every byte after the first either ends the code part (a capital, or a byte
// of 0x80 or more) or belongs to it, in every reader alike: the split of a
// record, what the next record's sharing letters reach, and the code length
// the kept lists record.
TEST(CandidateReader, ExactlyTheCapitalsAndHighBytesEndTheCodePart) {
  for (int value = 1; value < 256; ++value) {
    const char b = static_cast<char>(value);
    const bool ends = (value >= 'A' && value <= 'Z') || value >= 0x80;
    SCOPED_TRACE(testing::Message() << "byte " << value);
    const std::string plain = std::string("ab") + b + "xyz";
    EXPECT_EQ(SplitCandidateRecord(plain).code, ends ? "ab" : plain);

    // The second record shares four bytes of the first one's code part and
    // three of its rest.
    const std::string list = StoredCandidateList({plain, "DAC"});
    std::string code = ends ? "ab" : plain.substr(0, 4);
    std::string rest = ends ? (value == 'A' ? "xyz" : std::string(1, b) + "xy") : "";
    const std::string first = value == 'A' ? "abxyz" : plain;
    EXPECT_THAT(ReadCandidates(list, "k"), ElementsAre("k^" + first, "k^" + code + rest));

    std::string bodies;
    std::vector<std::uint32_t> recordEnds;
    std::vector<std::uint32_t> codeLengths;
    EXPECT_TRUE(DecodeCandidateBodies(list.data(), list.size(), bodies, recordEnds, codeLengths));
    EXPECT_EQ(bodies, first + code + rest);
    EXPECT_THAT(codeLengths, ElementsAre(0u, code.size()));
  }
}

}  // namespace
}  // namespace korvane::dictionary
