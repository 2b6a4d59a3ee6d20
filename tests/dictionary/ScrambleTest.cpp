// The byte transforms and the stored form of single records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "tests/dictionary/StoredLists.h"

namespace korvane::dictionary {
namespace {

using test::kDe;

TEST(Scramble, RearrangeIsItsOwnInverseKeepsCapitalsAndTheEndRecordLetter) {
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<unsigned char>(i);
    EXPECT_EQ(Rearrange(Rearrange(b)), b) << i;
    EXPECT_EQ(IsCapital(Rearrange(b)), IsCapital(b)) << i;
    EXPECT_EQ(Rearrange(b) == 0, b == 0) << i;
    // Only 'A' and 0xC1 come out with 'A' in their low seven bits, so a
    // record that starts with anything else never reads as starting with 'A'.
    EXPECT_EQ((Rearrange(b) & 0x7F) == 'A', b == 'A' || b == 0xC1) << i;
  }
  EXPECT_EQ(Rearrange('F'), 'F');
  EXPECT_EQ(Rearrange('h'), 'p');
  EXPECT_EQ(Rearrange('H'), 'P');
}

TEST(Scramble, MaskIsItsOwnInverseAndNeverMakesNulOrCapitals) {
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<unsigned char>(i);
    EXPECT_EQ(Mask(Mask(b)), b) << i;
    EXPECT_EQ(IsCapital(Mask(b)), IsCapital(b)) << i;
    EXPECT_EQ(Mask(b) == 0, b == 0) << i;
  }
  EXPECT_EQ(Mask('\t'), '\t');
  EXPECT_NE(Mask('b'), 'b');
  EXPECT_NE(Mask(0xB5), 0xB5);
}

TEST(Scramble, CandidateRecordHasTheDocumentedStoredBytes) {
  // "ha", the marker, 的, TAB, "b": 'h' rearranged, 'a' unchanged by the
  // rearrangement, 'A' as it is, the rest masked (TAB stays).
  EXPECT_EQ(ScrambleCandidateRecord("haA" + kDe + "\tb"), "\x70\x61\x41\x80\xF1\x09\x77");
  // A leading marker is stored with its top bit set.
  EXPECT_EQ(ScrambleCandidateRecord("A" + kDe + "\tL"), "\xC1\x80\xF1\x09L");
  EXPECT_EQ(UnscrambleCandidateRecord("\xC1\x80\xF1\x09L"), "A" + kDe + "\tL");
  EXPECT_EQ(UnscrambleCandidateRecord("\x41\x80\xF1\x09L"), "A" + kDe + "\tL");
  // The end record is stored plain and reads as itself.
  EXPECT_EQ(ScrambleCandidateRecord("FFFFF"), "FFFFF");
  EXPECT_EQ(UnscrambleCandidateRecord("FFFFF"), "FFFFF");
}

TEST(Scramble, StoredCandidateRecordsKeepTheReadersMarkers) {
  std::mt19937 rng(7);
  for (int run = 0; run < 3000; ++run) {
    std::string plain(1 + rng() % 24, '\0');
    for (char& c : plain) c = static_cast<char>(1 + rng() % 255);
    if (static_cast<unsigned char>(plain[0]) == 0xC1)
      continue;  // never the first byte of a written record
    const std::string stored = ScrambleCandidateRecord(plain);
    ASSERT_EQ(stored.size(), plain.size());
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    EXPECT_EQ((static_cast<unsigned char>(stored[0]) & 0x7F) == 'A', plain[0] == 'A');
    for (std::size_t i = 1; i < plain.size(); ++i) {
      EXPECT_EQ(IsCapital(static_cast<unsigned char>(stored[i])),
                IsCapital(static_cast<unsigned char>(plain[i])));
      if (IsCapital(static_cast<unsigned char>(plain[i]))) {
        EXPECT_EQ(stored[i], plain[i]);
      }
    }
    EXPECT_EQ(UnscrambleCandidateRecord(stored), plain);
  }
}

TEST(Scramble, WordRecordIsRearrangedAndReversed) {
  EXPECT_EQ(ScrambleWordRecord("ell"), "tte");  // l <-> t, e stays; then reversed
  EXPECT_EQ(UnscrambleWordRecord("tte"), "ell");
  EXPECT_EQ(ScrambleWordRecord("Bi"), "qB");
  EXPECT_EQ(UnscrambleWordRecord("FFFFF"), "FFFFF");
}

}  // namespace
}  // namespace korvane::dictionary
