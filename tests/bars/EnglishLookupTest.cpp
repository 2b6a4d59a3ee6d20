// English stroke lookup and ranking, with recording lookups in place of
// LorvexEN: the letters a stroke adds, the export asked, the ranking into
// full, one-short and two-short matches, and the two word tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bars/BarFixture.h"
#include "dictionary/ListWriter.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

// ---------------------------------------------------------------------------
// Recording lookups: each call is noted with its ordinal and word, and
// answers with the list set for the test (null by default).

struct LookupCall {
  // Set by the recording functions below to 1 or 2, so a call records which of the two exports was
  // asked.
  int ordinal;
  std::string word;
  // The defaulted comparison lets EXPECT_EQ check a whole vector of calls at once, so a missing,
  // extra or misordered lookup fails just as a wrong word does.
  friend bool operator==(const LookupCall&, const LookupCall&) = default;
  // GoogleTest finds this by argument-dependent lookup and prints a call as, say, 1:HelO when a
  // comparison fails.
  friend void PrintTo(const LookupCall& c, std::ostream* os) { *os << c.ordinal << ":" << c.word; }
};
// The lookups are plain function pointers and can carry no state of their own, so the calls and
// the answer live in globals, which SetUp resets before each test.
std::vector<LookupCall> gCalls;
const char* gList = nullptr;

// The answer is pushed even when gList is null, so by default the caller receives one null list
// and not an empty vector.
void RecordingLookup1(const std::string* word, std::vector<const char*>* lists) {
  gCalls.push_back({1, *word});
  lists->push_back(gList);
}
void RecordingLookup2(const std::string* word, std::vector<const char*>* lists) {
  gCalls.push_back({2, *word});
  lists->push_back(gList);
}

class EnglishLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gList = nullptr;
    m.Composing().UseEnglishLibraries(&RecordingLookup1, &RecordingLookup2);
  }
  // gList may point into listBytes, which is destroyed with the fixture, so the pointer is dropped
  // before it can dangle.
  void TearDown() override { gList = nullptr; }

  void Stroke(const std::string& code, const std::string& startKey) {
    f.EnglishStroke(code, startKey);
  }

  // Serves a word list of key letters h and o from now on.
  void ServeHoList(const std::vector<std::string>& words) {
    dictionary::ListWriter writer;
    size_t offset = writer.AddWordList('h', 'o', words);
    // The bytes go into the fixture before the address is taken: the writer is local and ends with
    // this call, and assigning listBytes after taking the address could leave gList pointing at
    // freed memory.
    listBytes = writer.Bytes();
    gList = listBytes.data() + offset;
  }

  std::string listBytes;
  BarFixture f{PageId::English1};
  // m refers into f, so f has to be declared, and thereby constructed, first.
  BarFrame& m = f.frame;
};

struct StrokeCase {
  const char* name;
  const char* before;  // the Composition before the stroke
  const char* code;
  const char* startKey;
  const char* after;
  // Empty when the stroke must ask neither export.
  std::vector<LookupCall> calls;
  friend void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }
};

class StrokeLetters : public EnglishLookupTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeLetters, AppendsTheLettersAndAsksTheExportOfTheFirstLetter) {
  const StrokeCase& c = GetParam();
  Composed(m).Composition = c.before;
  Stroke(c.code, c.startKey);
  EXPECT_EQ(Composed(m).Composition, c.after);
  EXPECT_EQ(gCalls, c.calls);
  EXPECT_TRUE(Composed(m).LookupBuffer.empty());  // the null list gives no words
}

// In hhheeelllooo the runs are h, e, l and o; the first and last are sure and become upper case,
// the crossed e and l stay lower case, which gives HelO. A mark such as ^, # or * within a run
// makes it sure as well, so hhhe^elllooo gives HElO. A later stroke is joined with a dash that the
// lookup word leaves out: Cd and AbC show as Cd-AbC and ask CdAbC. The ordinal follows the first
// letter, 1 for A to J and 2 for K to Z.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeLetters,
    ::testing::Values(
        StrokeCase{"OneRunIsOneSureLetter", "", "hhhh", "h", "H", {{1, "H"}}},
        StrokeCase{"FirstAndLastRunsAreSure", "", "hhheeelllooo", "h", "HelO", {{1, "HelO"}}},
        StrokeCase{"ARunWithATurnIsSure", "", "hhhe^elllooo", "h", "HElO", {{1, "HElO"}}},
        StrokeCase{"CornerAndReversalMarksToo", "", "ssa#abb*bttt", "s", "SABT", {{2, "SABT"}}},
        // Page 8 writes G and N in upper case: they count as sure as they are.
        StrokeCase{"UpperCaseInTheCodeStays", "", "kkiiNNggg", "k", "KiNG", {{2, "KiNG"}}},
        StrokeCase{"SamplesOffTheLettersAreNoRuns", "", "hh00eee0oo", "h", "HeO", {{1, "HeO"}}},
        StrokeCase{"ATapAddsItsKeyInUpperCase", "", "h", "h", "H", {{1, "H"}}},
        StrokeCase{"AQuickStrokeOfSingleSamplesIsATap", "", "helo", "h", "H", {{1, "H"}}},
        StrokeCase{"ASecondStrokeJoinsWithADash", "Cd", "aaabbbccc", "a", "Cd-AbC", {{1, "CdAbC"}}},
        StrokeCase{
            "AStrokeOffTheLettersAddsNothingButLooksUpAgain", "Cd", "", "", "Cd", {{1, "Cd"}}},
        StrokeCase{"AStartKeyThatIsNoLetterAddsNothing", "Cd", "aaabbb", "0", "Cd", {{1, "Cd"}}},
        // "sh" sorts between "a" and "z": a letter label.
        StrokeCase{"ATwoLetterLabelPassesTheLetterTest", "", "", "sh", "SH", {{2, "SH"}}},
        StrokeCase{"KToZAskTheSecondExport", "", "zzzaaa", "z", "ZA", {{2, "ZA"}}},
        StrokeCase{"JIsTheFirstExportsLast", "", "jjj", "j", "J", {{1, "J"}}},
        StrokeCase{"ALowerCaseFirstLetterAsksNoExport", "he", "", "", "he", {}},
        StrokeCase{"NoCodeAsksNoExport", "", "", "", "", {}},
        StrokeCase{"LeadingAndTrailingDashesGo", "--Cd-", "aaa", "a", "Cd--A", {{1, "CdA"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnglishLookupTest, ATapUpperCasesTheStartKeyInPlace) {
  // A tap rewrites the StartKey of the frame itself to Q, while the stroke qqq leaves the key as
  // it came.
  Stroke("", "q");
  EXPECT_EQ(m.StartKey, "Q");
  Stroke("qqq", "q");
  EXPECT_EQ(m.StartKey, "q");
}

TEST_F(EnglishLookupTest, TheListOfTheKeyIsRankedIntoTheWordBar) {
  ServeHoList({"hello", "halo", "ho", "hero", "hollo"});
  Stroke("hhheeelllooo", "h");
  EXPECT_EQ(gCalls, (std::vector<LookupCall>{{1, "HelO"}}));
  // With e and l crossed, halo falls for its a, hero for its r and hollo for its inner o; ho has
  // no inner letter to test. The words left keep the order of the list, and each is followed by a
  // blank.
  EXPECT_EQ(Composed(m).WordBar, (CStringArray{"hello ho "}));
  EXPECT_EQ(Composed(m).WordBarShown, 1);
  // The unranked list stays until the next stroke.
  EXPECT_EQ(Composed(m).LookupBuffer, (CStringArray{"hello", "halo", "ho", "hero", "hollo"}));
}

TEST_F(EnglishLookupTest, AKeyWithoutWordsEmptiesTheBar) {
  Composed(m).WordBar = {"old "};
  Composed(m).WordBarShown = 1;
  // gList is still null, so the lookup yields no words, and those of an earlier stroke must not
  // stay on show.
  Stroke("hhheeelllooo", "h");
  EXPECT_TRUE(Composed(m).WordBar.empty());
  EXPECT_EQ(Composed(m).WordBarShown, 0);
}

TEST_F(EnglishLookupTest, ACodeThatIsNoLetterLeavesTheBar) {
  Composed(m).WordBar = {"old "};
  Composed(m).WordBarShown = 1;
  // The Composition stays empty, so there is no first letter to look up or rank by and the old bar
  // survives. In the next test a lower-case letter asks no export either, yet it does empty the
  // bar.
  Stroke("", "");
  EXPECT_EQ(Composed(m).WordBar, (CStringArray{"old "}));
  EXPECT_EQ(Composed(m).WordBarShown, 1);
}

TEST_F(EnglishLookupTest, ALowerCaseFirstLetterEmptiesTheBar) {
  // With this list served, an export asked by mistake would put hello in the bar.
  ServeHoList({"hello"});
  Composed(m).WordBar = {"old "};
  Composed(m).WordBarShown = 1;
  Composed(m).Composition = "hel";
  Stroke("ooo", "o");
  EXPECT_EQ(Composed(m).Composition, "hel-O");
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(Composed(m).WordBar.empty());
  EXPECT_EQ(Composed(m).WordBarShown, 0);
}

// ---------------------------------------------------------------------------
// Ranking.

struct RankCase {
  const char* name;
  const char* code;
  std::vector<std::string> words;
  std::vector<std::string> shown;  // the words of the WordBar, in order
  friend void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }
};

class Ranking : public EnglishLookupTest, public ::testing::WithParamInterface<RankCase> {};

std::vector<std::string> BarWords(const CStringArray& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    size_t start = 0;
    // Each word ends in a blank, so cutting at the blanks yields the words: in "hello ho " the
    // blanks at 5 and 8 give hello and ho, and the search from 9 ends the loop. Text after the
    // last blank would be ignored.
    for (size_t blank = line.find(' '); blank != std::string::npos; blank = line.find(' ', start)) {
      words.push_back(line.substr(start, blank - start));
      start = blank + 1;
    }
  }
  return words;
}

TEST_P(Ranking, KeepsTheWordsThatFitTheLetters) {
  const RankCase& c = GetParam();
  // RankEnglish takes non-const pointers and filters the list in place, so it is given copies and
  // not the const parameter.
  CString code = c.code;
  CStringArray words = c.words;
  StepsOf(m).RankEnglish(&code, &words);
  EXPECT_EQ(BarWords(Composed(m).WordBar), c.shown);
  EXPECT_EQ(Composed(m).WordBarShown, c.shown.empty() ? 0 : 1);
}

// For HELO the inner sure letters are E and L. In heo only the e is found, and in hleo the l
// stands before the e, so both are one short; ho lacks both and is two short, so it is left out
// once closer words exist. One-short words in turn appear only when no word matches fully. The
// inner letters are tested as well: hxo is dropped whatever its count, because x was not crossed.
INSTANTIATE_TEST_SUITE_P(
    Codes, Ranking,
    ::testing::Values(
        // Crossed e and l: every inner letter of a word must be one of them.
        RankCase{"HelOKeepsHelloAndDropsHalo",
                 "HelO",
                 {"halo", "hello", "hero", "ho", "helo"},
                 {"hello", "ho", "helo"}},
        // Sure l: words with an l after their first letter match fully.
        RankCase{"HeLOFullMatchesOnly", "HeLO", {"heeo", "hello", "ho"}, {"hello"}},
        RankCase{"HeLOOneShortWhenNoneIsFull", "HeLO", {"heeo", "ho", "hxo"}, {"heeo", "ho"}},
        RankCase{"OneShortBeforeTwoShort", "HELO", {"ho", "heo", "hleo"}, {"heo", "hleo"}},
        RankCase{"TwoShortWhenNothingElse", "HELO", {"ho", "hxo"}, {"ho"}},
        RankCase{"ThreeShortIsDropped", "HELLLO", {"ho"}, {}},
        RankCase{"EqualSureLettersShareOneLetter", "HeLLO", {"helo"}, {"helo"}},
        RankCase{"ApostrophesAndSlashesNeverDrop",
                 "DonT",
                 {"don't", "do/nt", "dont", "dolt"},
                 {"don't", "do/nt", "dont"}},
        RankCase{"TwoLettersHaveNoInnerLetters", "HO", {"hello", "ho", "h'o"}, {"ho", "h'o"}},
        RankCase{"OneLetterCodeKeepsTwoLetterWords", "A", {"aa", "aba"}, {"aa"}},
        RankCase{"TheLastLetterMayMatchASureLetter", "HOO", {"ho", "hoo", "hxo"}, {"ho", "hoo"}},
        RankCase{"ALowerCaseFirstLetterStillRanks", "helO", {"hello", "halo"}, {"hello"}},
        // A letter doubled beside the first or last letter needs no second
        // visit of that key; a doubled inner letter still needs its key.
        RankCase{
            "DoubledLetterBesideAnEnd", "AL", {"all", "al", "alal", "aall"}, {"all", "al", "aall"}},
        RankCase{
            "DoubledLastLetterWithCrossedInner", "WeL", {"well", "weal", "wel"}, {"well", "wel"}},
        RankCase{"DoubledInnerLetterNeedsItsKey", "CE", {"coffee", "cue", "ce"}, {"ce"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnglishLookupTest, ACodeNotBeginningWithALetterChangesNothing) {
  for (const char* code : {"", "1ab", "-ab"}) {
    Composed(m).WordBar = {"old "};
    Composed(m).WordBarShown = 1;
    CString c = code;
    CStringArray words{"aab"};
    // For these codes the call must change neither the bar nor the caller's list, so the old line,
    // its shown flag and the word all have to come back as they were.
    StepsOf(m).RankEnglish(&c, &words);
    EXPECT_EQ(Composed(m).WordBar, (CStringArray{"old "})) << code;
    EXPECT_EQ(Composed(m).WordBarShown, 1);
    EXPECT_EQ(words, (CStringArray{"aab"}));
  }
}

TEST_F(EnglishLookupTest, NoWordLeftEmptiesTheBarAndTheList) {
  Composed(m).WordBar = {"old "};
  CString code = "HelO";
  CStringArray words{"halo"};
  // halo fails on its a. Once no word is left, the old line and the shown flag have to go too, so
  // that no stale word can be picked.
  StepsOf(m).RankEnglish(&code, &words);
  EXPECT_TRUE(Composed(m).WordBar.empty());
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(Composed(m).WordBarShown, 0);
}

TEST_F(EnglishLookupTest, TheWordBarHasTheLineLimitOfThePage) {
  // The inner letters b to y are all crossed, so the ten words survive the ranking and only the
  // line length decides. Three words take 33 bytes and a fourth would make 44, over 40, so ten
  // words need four lines; on English2 four words fill the 44 bytes exactly and three lines do.
  CString code = "AbcdefghijklmnopqrstuvwxyZ";
  CStringArray words(10, "abcdefghiz");  // eleven bytes with the blank
  StepsOf(m).RankEnglish(&code, &words);
  EXPECT_EQ(Composed(m).WordBar.size(), 4u);  // three to a line of 40
  f.ShowPage(PageId::English2);
  StepsOf(m).RankEnglish(&code, &words);
  EXPECT_EQ(Composed(m).WordBar.size(), 3u);  // four to a line of 44
}

TEST_F(EnglishLookupTest, AListOfMoreThan65535WordsIsRankedWhole) {
  CStringArray words(70000, "hxo");
  // The matches stand at the last index that fits in 16 bits, just past it and at the very end, so
  // a 16-bit index or count would lose or misplace some of them.
  words[65535] = "hello";
  words[65536] = "helo";
  words.back() = "hello";
  CString code = "HelO";
  StepsOf(m).RankEnglish(&code, &words);
  EXPECT_EQ(BarWords(Composed(m).WordBar), (std::vector<std::string>{"hello", "helo", "hello"}));

  // Here no word is dropped, so the size of the result is tested beyond 16 bits too.
  CStringArray many(70001, "hello");
  StepsOf(m).RankEnglish(&code, &many);
  EXPECT_EQ(BarWords(Composed(m).WordBar).size(), 70001u);
}

// ---------------------------------------------------------------------------
// The two word tests.

struct MissingCase {
  const char* word;
  const char* letters;
  int missing;
};

TEST(HasMissingChar, OnlyInnerCharactersAreTested) {
  BarFixture f;
  // The first and last characters are left out: halo has a and l tested against el and fails on
  // the a, while words of two letters or fewer have nothing to test. Apostrophes and slashes are
  // passed over, so a/b/c fails only on its b.
  const MissingCase cases[] = {
      {"hello", "el", 0}, {"halo", "el", 1},  {"ho", "", 0},      {"h", "", 0},
      {"", "", 0},        {"hxo", "", 1},     {"don't", "on", 0}, {"a/b/c", "", 1},
      {"a/'c", "", 0},    {"abc", "xyzb", 0}, {"aBc", "b", 1},  // a byte search: case counts
  };
  for (const MissingCase& c : cases) {
    CString word = c.word;
    CString letters = c.letters;
    EXPECT_EQ(lookup::HasMissingChar(&word, &letters), c.missing) << c.word << " / " << c.letters;
  }
}

struct InOrderCase {
  const char* word;
  const char* sure;
  int matched;
  // 1 when each sure letter was found, so an empty sure string gives 1 with nothing matched.
  int all;
};

TEST(MatchInOrder, SureLettersInOrderFromTheSecondCharacter) {
  BarFixture f;
  // The first character is not searched, so h is not found in hello. Equal letters in a row may
  // share one letter of the word, which lets lll count three matches in hello. A letter that is
  // not found does not end the search: xl still matches its l. With le the l is found but no e
  // follows it, so one of the two matches.
  const InOrderCase cases[] = {
      {"hello", "", 0, 1},    {"hello", "l", 1, 1}, {"hello", "ll", 2, 1}, {"hello", "lll", 3, 1},
      {"hello", "o", 1, 1},   {"hello", "h", 0, 0}, {"hello", "le", 1, 0}, {"hello", "xl", 1, 0},
      {"hello", "elo", 3, 1}, {"h", "h", 0, 0},     {"", "a", 0, 0},
  };
  for (const InOrderCase& c : cases) {
    CString word = c.word;
    CString sure = c.sure;
    // -1 is in no expected result, so an output that the function left unwritten fails the
    // comparison.
    int matched = -1;
    int all = -1;
    lookup::MatchInOrder(&word, &sure, &matched, &all);
    EXPECT_EQ(matched, c.matched) << c.word << " / " << c.sure;
    EXPECT_EQ(all, c.all) << c.word << " / " << c.sure;
  }
}

}  // namespace
}  // namespace korvane::test
