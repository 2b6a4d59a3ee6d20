// The list writer: what it writes reads back unchanged, its layout, and the
// data it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/dictionary/StoredLists.h"
#include "dictionary/ListWriter.h"
#include "dictionary/WeightLetters.h"

namespace korvane::dictionary {
namespace {

using test::kDe;
using test::kLe;
using test::kShi;
using test::kTrailA;
using ::testing::HasSubstr;

// The 46 letters that have a weight value; A, B, C, E, F and G are absent. Weight() picks by
// position in this string, so its order matters there.
constexpr std::string_view kWeightLetters = "aLbcdeMfghiNjklmOnopqHrstuIvwxyJzZYXKWVUTDSRQP";

// Makes lists that the writer must accept, from a fixed seed, so that a failing list comes back on
// the next run. Code and Word take the previous value and often reuse its start, since shared
// starts are what the writer's coding has to handle.
class RandomRecords {
 public:
  explicit RandomRecords(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::string Code(const std::string& previous) {
    // No capitals here, because capitals act as share markers in the stored form.
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789/^";
    // Half of the codes start with a piece of the previous one; the + 1 lets that piece be the
    // whole code. With no piece and no added letters the code is empty, which is allowed.
    std::string code =
        Below(2) ? previous.substr(
                       0, static_cast<std::size_t>(Below(static_cast<int>(previous.size()) + 1)))
                 : "";
    for (int n = Below(8); n > 0; --n)
      code += letters[static_cast<std::size_t>(Below(static_cast<int>(letters.size())))];
    return code;
  }

  std::string GbkChar() {
    // Lead 0x81-0xFE; trail 0x40-0xFE without 0x7F (capitals among them).
    std::string c(2, '\0');
    // Below(0x7E) ends at 0x7D, so the lead byte ends at 0xFE.
    c[0] = static_cast<char>(0x81 + Below(0x7E));
    int trail = 0x40 + Below(0xBE);
    if (trail == 0x7F) trail = 0x80;
    c[1] = static_cast<char>(trail);
    return c;
  }

  // A word starts with a GBK character; later it may hold ASCII, capitals too.
  std::string Word(const std::string& previous) {
    std::string word;
    // The reused start is an even number of bytes, from 2 up to the previous length. After an
    // ASCII character it can end in the middle of a GBK character: of a 5-byte word (GBK, "A",
    // GBK), 4 bytes keep only half of the last one. The lists are compared byte by byte, so this
    // does no harm to the check.
    if (Below(3) == 0 && previous.size() >= 2)
      word = previous.substr(
          0, 2 * static_cast<std::size_t>(1 + Below(static_cast<int>(previous.size() / 2))));
    // A word built afresh starts with a high byte, which marks where the code ends; a starting
    // capital could be refused by the writer.
    if (word.empty()) word = GbkChar();
    for (int n = Below(5); n > 0; --n) {
      if (Below(8) == 0) {
        static constexpr std::string_view ascii = "AOKabz09 ";
        word += ascii[static_cast<std::size_t>(Below(static_cast<int>(ascii.size())))];
      } else {
        word += GbkChar();
      }
    }
    return word;
  }

  std::string Weight() {
    // One case in six is empty, one is a plain number, one is a digit with a letter, and half are
    // a single letter. The number before a letter is kept to one digit because the expanded weight
    // may not exceed seven digits.
    switch (Below(6)) {
      case 0:
        return "";
      case 1:
        return std::to_string(Below(100));
      case 2:
        return std::to_string(Below(10)) +
               kWeightLetters[static_cast<std::size_t>(Below(6) + 4)];  // short values
      default:
        return std::string(1, kWeightLetters[static_cast<std::size_t>(
                                  Below(static_cast<int>(kWeightLetters.size())))]);
    }
  }

  // Candidate texts: empty records, code-only records, shared starts.
  std::vector<std::string> CandidateList() {
    std::vector<std::string> records;
    std::string code, word;
    for (int n = 1 + Below(30); n > 0; --n) {
      // The first record draws a kind from 2 to 9, so it is a full record: a list may not begin
      // with an empty one, and a code-only record could have an empty code. Later records are
      // empty or code-only in one case out of ten each.
      const int kind = records.empty() ? 2 + Below(8) : Below(10);
      if (kind == 0) {
        records.emplace_back();
        // Code and word restart after an empty record, so the next record is not built from text
        // that lies before it.
        code.clear();
        word.clear();
        continue;
      }
      code = Code(code);
      if (kind == 1) {
        records.push_back(code);
        word.clear();
        continue;
      }
      word = Word(word);
      records.push_back(code + word + "\t" + Weight());
    }
    return records;
  }

  // Words of one key, sorted so that neighbours share their starts, with
  // capitals, apostrophes and empty middles.
  std::vector<std::string> WordList(char first, char last) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz'-AFQ";
    std::vector<std::string> words;
    for (int n = 1 + Below(40); n > 0; --n) {
      std::string word(1, first);
      // Up to 13 letters between the key letters. Three times out of four a letter comes from the
      // 26 lower-case ones, otherwise from all 31 characters.
      for (int k = Below(14); k > 0; --k)
        word += letters[static_cast<std::size_t>(
            Below(Below(4) ? 26 : static_cast<int>(letters.size())))];
      word += last;
      words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    // A later middle must not start with a capital B-Z that no share covers.
    std::erase_if(words, [&](const std::string& w) {
      // Drops each later word whose second character is B to Z, even where a share would have
      // covered it. The first word is exempt, having no word before it to share with; it therefore
      // stays in place during the erase and the list never becomes empty.
      return &w != &words.front() && w.size() > 2 && w[1] >= 'B' && w[1] <= 'Z';
    });
    return words;
  }

 private:
  std::mt19937 rng_;
};

TEST(ListWriter, RandomCandidateListsReadBackUnchanged) {
  RandomRecords random(2024);
  ListWriter writer;
  std::vector<std::pair<std::size_t, std::vector<std::string>>> written;
  for (int group = 0; group < 60; ++group) {
    writer.AlignBlock();
    for (int n = 1 + random.Below(6); n > 0; --n) {
      std::vector<std::string> records = random.CandidateList();
      // Offsets are kept and the lists are read only after the last one is written, so a list
      // damaged by a later addition would show.
      const std::size_t offset = writer.AddCandidateList(records);
      written.emplace_back(offset, std::move(records));
    }
  }
  const std::string& bytes = writer.Bytes();
  const std::string entry = "x/a^ia/d";
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto& [offset, records] = written[i];
    std::vector<std::string> expected;
    for (const std::string& r : records) expected.push_back(entry + "^" + r);
    // The reader gets everything from the offset to the end of the data, so it has to stop at the
    // list's own end record. An empty record is expected as the entry code and a bare '^'.
    EXPECT_EQ(test::ReadCandidates(bytes.substr(offset), entry), expected) << "list " << i;
  }
}

TEST(ListWriter, RandomWordListsReadBackUnchanged) {
  RandomRecords random(77);
  ListWriter writer;
  for (int n = 0; n < 300; ++n) {
    const char first = static_cast<char>('a' + random.Below(26));
    const char last = static_cast<char>('a' + random.Below(26));
    const std::vector<std::string> words = random.WordList(first, last);
    const std::size_t offset = writer.AddWordList(first, last, words);
    ASSERT_EQ(
        test::ReadWords(writer.Bytes().substr(offset), std::string(1, first), std::string(1, last)),
        words);
  }
}

TEST(ListWriter, SharedStartsMakeListsSmaller) {
  ListWriter writer;
  const std::vector<std::string> words = {"hello", "helloo", "hellooo", "helpo"};
  writer.AddWordList('h', 'o', words);
  // "ell", then 'D' alone, 'E' alone, "Bp": 3 + 1 + 1 + 2 bytes, 4 NULs, the end record.
  EXPECT_EQ(writer.Bytes().size(), 7u + 4u + 6u);
}

TEST(ListWriter, EveryListEndsBeforeTheNextBeginsAndPaddingIsNul) {
  ListWriter writer;
  std::vector<std::size_t> starts;
  writer.AlignBlock();
  starts.push_back(writer.AddCandidateList(std::vector<std::string>{"abA" + kDe + "\tb"}));
  starts.push_back(writer.AddCandidateList(std::vector<std::string>{"a" + kShi + "\tc", ""}));
  writer.AlignBlock();
  starts.push_back(writer.AddCandidateList(std::vector<std::string>{"x" + kLe + "\tL"}));
  const std::vector<std::string> words = {"hello"};
  starts.push_back(writer.AddWordList('h', 'o', words));
  starts.push_back(writer.AddWordList('h', 'o', std::vector<std::string>{"ho", "hallo"}));
  const std::string& bytes = writer.Bytes();

  EXPECT_EQ(starts[0], 0u);
  EXPECT_EQ(starts[2] % 4, 0u);
  // No AlignBlock was called before the word lists, so AddWordList has to align on its own,
  // whereas the second candidate list follows the first without a gap.
  EXPECT_EQ(starts[3] % 4, 0u);
  EXPECT_EQ(starts[4] % 4, 0u);
  const ListKind kinds[] = {ListKind::Candidate, ListKind::Candidate, ListKind::Candidate,
                            ListKind::Word, ListKind::Word};
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const auto length = ListLength(bytes.data() + starts[i], bytes.size() - starts[i], kinds[i]);
    ASSERT_TRUE(length.has_value()) << i;
    const std::size_t end = starts[i] + *length;
    // The length from ListLength includes the six bytes of the end record. The explicit count 6
    // keeps the NUL, which a plain C string would drop.
    EXPECT_EQ(bytes.substr(end - 6, 6), std::string("FFFFF\0", 6)) << i;
    const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
    ASSERT_LE(end, next) << i;
    // At most three padding bytes are needed to reach the next multiple of 4; after the last list
    // the data must end under the same bound.
    EXPECT_LT(next - end, 4u) << i;
    EXPECT_EQ(bytes.substr(end, next - end), std::string(next - end, '\0')) << i;
  }
  // Lists of one block lie back to back.
  EXPECT_EQ(starts[0] + *ListLength(bytes.data(), bytes.size(), ListKind::Candidate), starts[1]);
}

TEST(ListWriter, AcceptsCapitalsThatASharingLetterCovers) {
  ListWriter writer;
  // The second word may start with L because the word before it starts with the same "L" and
  // character, so the capital is shared and not written out. The refusal test below has "cdL"
  // after a word without L, and there it is rejected.
  const std::vector<std::string> records = {"abL" + kDe + "\tb", "xL" + kDe + "\tc",
                                            "A" + kShi + "\td", kTrailA + "\te"};
  const std::size_t offset = writer.AddCandidateList(records);
  std::vector<std::string> expected;
  for (const std::string& r : records) expected.push_back("n/a^/^" + r);
  EXPECT_EQ(test::ReadCandidates(writer.Bytes().substr(offset), "n/a^/"), expected);

  // "XYZ" is written out, as nothing precedes it; "XYa" then shares "XY" and writes only the a.
  const std::vector<std::string> words = {"hXYZo", "hXYao"};
  const std::size_t wordOffset = writer.AddWordList('h', 'o', words);
  EXPECT_EQ(test::ReadWords(writer.Bytes().substr(wordOffset), "h", "o"), words);
}

TEST(ListWriter, AvoidsACodingThatWouldReadAsTheEndRecord) {
  // The longest share of the second word would be 'F' + "FFFF".
  const std::vector<std::string> words = {"hFFFFFFo", "h" + std::string(10, 'F') + "o"};
  ListWriter writer;
  const std::size_t offset = writer.AddWordList('h', 'o', words);
  EXPECT_EQ(test::ReadWords(writer.Bytes().substr(offset), "h", "o"), words);
}

// One list that must be refused, with a part of the error text that proves it was refused for the
// intended reason.
struct Refusal {
  const char* name;
  std::vector<std::string> records;
  const char* message;
};

TEST(ListWriter, RefusesCandidateDataTheReaderWouldMisread) {
  // Some sizes are chosen to hit one limit only: 11 records of 850,000 letters each stay under the
  // record limit of 900,000 but make 9,350,000 together, over 9,000,000. In "99a" the letter
  // expands to 1000000, which makes nine digits.
  const Refusal refusals[] = {
      {"word starting with a capital", {"ab" + kDe + "\tb", "cdL" + kDe + "\tb"}, "record 2 \"cdL"},
      {"weight too long for the sort key",
       {"ab" + kDe + "\t99a"},
       "longer than the 7-digit sort key"},
      {"eight digits", {"ab" + kDe + "\t12345678"}, "sort key"},
      {"NUL inside", {std::string("a\0b", 3)}, "NUL"},
      {"no records", {}, "at least one record"},
      {"empty first record",
       {"", "ab" + kDe + "\tb"},
       "record 1 \"\": the first record of a candidate list is never empty"},
      {"record over the record limit",
       {std::string(kCandidateRecordLimit + 1, 'a')},
       "more than the reader's 900000"},
      {"list over the walk limit", std::vector<std::string>(11, std::string(850'000, 'a')),
       "reader stops at 9000000"},
  };
  for (const Refusal& r : refusals) {
    // A new writer for each case, so the message always names candidate list 1.
    ListWriter writer;
    try {
      writer.AddCandidateList(r.records, "s/a^u/l");
      ADD_FAILURE() << r.name << ": accepted";
    } catch (const ListFormatError& e) {
      EXPECT_THAT(e.what(), HasSubstr("candidate list 1 \"s/a^u/l\"")) << r.name;
      EXPECT_THAT(e.what(), HasSubstr(r.message)) << r.name;
    }
    // A refused list leaves no bytes behind, not even the records before the faulty one.
    EXPECT_TRUE(writer.Bytes().empty()) << r.name;
  }
  // A weight of seven digits fits.
  ListWriter writer;
  // "9D" expands to 9900000 and "a" to 1000000, both exactly seven digits.
  EXPECT_NO_THROW(
      writer.AddCandidateList(std::vector<std::string>{"ab" + kDe + "\t9D", "ab" + kDe + "\ta"}));
}

TEST(ListWriter, RefusesWordDataTheReaderWouldMisread) {
  const std::string longWord = "h" + std::string(kWordRecordLimit + 1, 'e') + "o";
  std::vector<std::string> manyLong;
  // 26 times 2 gives 52 words with middles of 9,992 letters, each under the limit of 10,000 but
  // 519,584 together, over 500,000. Their differing first letters leave almost nothing to share,
  // so the stored list stays that long.
  for (char c = 'a'; c <= 'z'; ++c) {
    for (char d = 'a'; d <= 'b'; ++d)
      manyLong.push_back("h" + std::string(1, c) + std::string(1, d) + std::string(9'990, 'e') +
                         "o");
  }
  const Refusal refusals[] = {
      {"middle starting with a capital", {"hello", "hXllo"}, "share marker"},
      {"middle reading as the end record", {"hFFFFFo"}, "end record"},
      {"word of another key", {"hello", "hallx"}, "ends with 'o'"},
      {"one letter", {"h"}, "at least two letters"},
      {"NUL inside", {std::string("he\0o", 4)}, "NUL"},
      {"no words", {}, "at least one word"},
      {"record over the record limit", {longWord}, "more than the reader's 10000"},
      {"list over the walk limit", manyLong, "reader stops at 500000"},
  };
  for (const Refusal& r : refusals) {
    ListWriter writer;
    try {
      writer.AddWordList('h', 'o', r.records, "HO");
      ADD_FAILURE() << r.name << ": accepted";
    } catch (const ListFormatError& e) {
      EXPECT_THAT(e.what(), HasSubstr("word list 1 \"HO\"")) << r.name;
      EXPECT_THAT(e.what(), HasSubstr(r.message)) << r.name;
    }
  }
}

TEST(WeightLetters, ValuesAndExpansion) {
  EXPECT_EQ(WeightLetterValue('a'), "1000000");
  EXPECT_EQ(WeightLetterValue('L'), "100000");
  EXPECT_EQ(WeightLetterValue('D'), "900000");
  EXPECT_EQ(WeightLetterValue('P'), "90");
  EXPECT_EQ(WeightLetterValue('Z'), "7000");
  EXPECT_EQ(WeightLetterValue('z'), "70000");
  // Characters without a value give an empty string, not an error.
  for (char none : {'A', 'B', 'C', 'E', 'F', 'G', '-', '1'})
    EXPECT_EQ(WeightLetterValue(none), "") << none;
  std::set<std::string_view> values;
  for (char c : kWeightLetters) values.insert(WeightLetterValue(c));
  // 46 distinct values for 46 letters: no two letters stand for the same weight.
  EXPECT_EQ(values.size(), 46u);
  // The letter is replaced by its digits as text, behind the digits already there: "3" and "10000"
  // make "310000", with no arithmetic. A letter without a value, such as A, stays as it is.
  EXPECT_EQ(ExpandWeight("3b"), "310000");
  EXPECT_EQ(ExpandWeight("A"), "A");
  EXPECT_EQ(ExpandWeight(""), "");
  EXPECT_EQ(ExpandWeight("12"), "12");
}

}  // namespace
}  // namespace korvane::dictionary
