// The eight syllable tables: each keeps, corrects or empties a trial.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::StrokeTest;

using CheckFn = void (*)(CString&);

// Pairs one in-place syllable check with the name that failure messages print. The tests run such
// checks over lists of trials and compare the string left behind: unchanged means kept, different
// means corrected, empty means rejected.
struct Table {
  const char* name;
  CheckFn check;
};

// The names give only part of what a table covers: this one keeps "ia" and "ua", kE keeps "ie" and
// "ue", kOu also "iu", and kAi also "ei" and "ui".
constexpr Table kA{"A", &pinyin::CheckSyllableA};
constexpr Table kE{"E", &pinyin::CheckSyllableE};
constexpr Table kOu{"Ou", &pinyin::CheckSyllableOu};
constexpr Table kO{"O", &pinyin::CheckSyllableO};
constexpr Table kAi{"Ai", &pinyin::CheckSyllableAi};
constexpr Table kN{"N", &pinyin::CheckSyllableN};
constexpr Table kNg{"Ng", &pinyin::CheckSyllableNg};
// The tests below call this one the fallback. Its spellings overlap with those of the other
// tables, so a shared spelling has to be changed in both places.
constexpr Table kOther{"Other", &pinyin::CheckSyllableOther};
// Two tests loop over this list, so a table left out of it escapes their checks for odd input and
// bare capitals.
constexpr Table kAll[] = {kA, kE, kOu, kO, kAi, kN, kNg, kOther};

class SyllableTablesTest : public StrokeTest {
 protected:
  // The trial is taken by value because the check rewrites its argument; the case rows stay intact
  // and can be run through another table.
  std::string Check(const Table& t, std::string trial) {
    t.check(trial);
    return trial;
  }
};

struct CheckCase {
  Table table;
  const char* trial;
  const char* result;  // "" when the table empties the trial
};

TEST_F(SyllableTablesTest, KeepCorrectOrEmpty) {
  // A correction can do more than turn v into u: kN shortens "rven" to "run" and changes "wun" to
  // "wen". The fallback keeps the v of "lv" but turns "jv" into "ju".
  const CheckCase cases[] = {
      {kA, "dia", "dia"},
      {kA, "ua", "ua"},
      {kA, "gva", "gua"},
      {kA, "zhva", "zhua"},
      {kA, "bia", ""},
      {kA, "bua", ""},
      {kA, "a", ""},
      {kE, "yve", "yue"},
      {kE, "ve", "ue"},
      {kE, "bue", ""},
      {kE, "tie", "tie"},
      {kE, "e", ""},
      {kOu, "zhou", "zhou"},
      {kOu, "niu", "niu"},
      {kOu, "iu", "iu"},
      {kOu, "biu", ""},
      {kOu, "lvu", ""},
      {kO, "biao", "biao"},
      {kO, "jio", "jio"},
      {kO, "bo", ""},
      {kO, "zhvo", "zhuo"},
      {kO, "vo", "uo"},
      {kO, "wo", ""},
      {kAi, "uai", "uai"},
      {kAi, "shei", "shei"},
      {kAi, "vi", "ui"},
      {kAi, "chvai", "chuai"},
      {kAi, "bui", ""},
      {kAi, "i", ""},
      {kNg, "jong", "jiong"},
      {kNg, "rng", "rong"},
      {kNg, "ng", "ng"},
      {kNg, "vng", ""},
      {kNg, "vang", "uang"},
      {kNg, "zhuang", "zhuang"},
      {kNg, "biang", ""},
      {kN, "rven", "run"},
      {kN, "wun", "wen"},
      {kN, "wuan", "wan"},
      {kN, "wn", "un"},
      {kN, "fian", ""},
      {kN, "den", ""},
      {kN, "nin", "nin"},
      {kN, "zhvn", "zhun"},
      {kN, "lvn", "lun"},
      {kN, "on", ""},
      {kN, "n", ""},
      {kOther, "ev", "er"},
      {kOther, "lv", "lv"},
      {kOther, "nv", "nv"},
      {kOther, "v", "v"},
      {kOther, "ii", "i"},
      {kOther, "vu", "ru"},
      {kOther, "jo", "jio"},
      {kOther, "ee", "ee"},
      {kOther, "zhv", "zhu"},
      {kOther, "va", "ua"},
      {kOther, "ng", "ng"},
      {kOther, "bo", "bo"},
      {kOther, "lvv", ""},
      {kOther, "jv", "ju"},
      {kOther, "nvn", ""},
  };
  for (const CheckCase& c : cases) {
    // All rows share one expectation, so the trace is what tells which row failed.
    SCOPED_TRACE(::testing::Message() << c.table.name << " " << c.trial);
    EXPECT_EQ(Check(c.table, c.trial), c.result);
  }
}

TEST_F(SyllableTablesTest, EveryTableEmptiesTheEmptyTrialMarkedTrialsAndUpperCase) {
  // Several of these differ from a kept trial only by a capital: kA keeps "dia" but must empty
  // "Dia", and kO keeps "biao" but not "Biao". A check that ignored case would fail here.
  const char* alwaysEmptied[] = {"",   "bao#", "Dia", "BIE", "Zhou", "Biao",    "Ai",
                                 "An", "Ang",  "ba ", " ba", "ba\n", "\xb0\xa1"};
  for (const Table& t : kAll) {
    for (const char* trial : alwaysEmptied) {
      SCOPED_TRACE(::testing::Message() << t.name << " \"" << trial << '"');
      EXPECT_EQ(Check(t, trial), "");
    }
  }
}

TEST_F(SyllableTablesTest, OnlyTheFallbackKeepsBareCapitals) {
  // The composer's codes end in these capitals, as in "jiaN", "ZuaG" and "jV".
  for (const char* capital : {"N", "G", "V"}) {
    EXPECT_EQ(Check(kOther, capital), capital);
    for (const Table& t : kAll) {
      // Table has no equality operator, so the fallback is recognised by its function pointer.
      if (t.check != kOther.check) {
        EXPECT_EQ(Check(t, capital), "") << t.name << " " << capital;
      }
    }
  }
  // The exception covers a capital standing alone, not one that starts a longer trial.
  EXPECT_EQ(Check(kOther, "Ba"), "");
}

TEST_F(SyllableTablesTest, SharedSpellingsAreTreatedAlike) {
  struct Shared {
    Table own;
    const char* trial;
    const char* result;
  };
  const Shared shared[] = {
      {kE, "ve", "ue"},  {kAi, "vi", "ui"},  {kN, "vn", "un"},    {kO, "vo", "uo"},
      {kAi, "ai", "ai"}, {kN, "an", "an"},   {kNg, "ang", "ang"}, {kO, "ao", "ao"},
      {kAi, "ei", "ei"}, {kN, "en", "en"},   {kNg, "eng", "eng"}, {kA, "ia", "ia"},
      {kE, "ie", "ie"},  {kN, "in", "in"},   {kNg, "ing", "ing"}, {kO, "io", "io"},
      {kOu, "iu", "iu"}, {kO, "jio", "jio"}, {kNg, "ng", "ng"},   {kNg, "ong", "ong"},
      {kOu, "ou", "ou"}, {kO, "qio", "qio"}, {kA, "ua", "ua"},    {kE, "ue", "ue"},
      {kAi, "ui", "ui"}, {kN, "un", "un"},   {kO, "uo", "uo"},    {kO, "xio", "xio"},
  };
  for (const Shared& s : shared) {
    SCOPED_TRACE(s.trial);
    EXPECT_EQ(Check(s.own, s.trial), s.result);
    // The fallback gets the original trial, not the first table's result, so it must make the
    // correction itself: "ve" has to become "ue" in both.
    EXPECT_EQ(Check(kOther, s.trial), s.result);
  }
}

TEST_F(SyllableTablesTest, TablesKnowNothingOfEachOther) {
  // The table asked decides the outcome. The fallback turns "xa" into "xia" yet empties "xia",
  // while kA does the reverse, emptying "xa" and keeping "xia".
  const CheckCase apart[] = {
      // Kept by the table of their final, emptied by the fallback.
      {kO, "iao", "iao"},
      {kOther, "iao", ""},
      {kN, "ian", "ian"},
      {kOther, "ian", ""},
      {kN, "uan", "uan"},
      {kOther, "uan", ""},
      {kAi, "uai", "uai"},
      {kOther, "uai", ""},
      {kNg, "iang", "iang"},
      {kOther, "iang", ""},
      {kNg, "iong", "iong"},
      {kOther, "iong", ""},
      {kNg, "uang", "uang"},
      {kOther, "uang", ""},
      // Kept by the fallback, emptied by the n and ng tables.
      {kOther, "on", "on"},
      {kN, "on", ""},
      {kNg, "on", ""},
      {kOther, "ung", "ung"},
      {kN, "ung", ""},
      {kNg, "ung", ""},
      {kOther, "n", "n"},
      {kN, "n", ""},
      {kNg, "n", ""},
      {kOther, "vng", "ung"},
      {kNg, "vng", ""},
      // The fallback corrects to spellings that only the a table keeps.
      {kOther, "xa", "xia"},
      {kOther, "ja", "jia"},
      {kOther, "qa", "qia"},
      {kOther, "xia", ""},
      {kOther, "jia", ""},
      {kOther, "qia", ""},
      {kA, "xia", "xia"},
      {kA, "jia", "jia"},
      {kA, "qia", "qia"},
      {kA, "xa", ""},
  };
  for (const CheckCase& c : apart) {
    SCOPED_TRACE(::testing::Message() << c.table.name << " " << c.trial);
    EXPECT_EQ(Check(c.table, c.trial), c.result);
  }
}

TEST_F(SyllableTablesTest, CorrectionsAreNotCorrectedAgain) {
  // A corrected trial passed through its check once more is kept, except for
  // the three fallback corrections whose targets only the a table keeps.
  const CheckCase corrected[] = {
      {kA, "shva", "shua"},   {kE, "jve", "jue"},  {kO, "lvo", "luo"},   {kAi, "zhvi", "zhui"},
      {kNg, "qong", "qiong"}, {kN, "rven", "run"}, {kOther, "iv", "iu"}, {kOther, "av", "au"},
  };
  for (const CheckCase& c : corrected) {
    SCOPED_TRACE(::testing::Message() << c.table.name << " " << c.trial);
    std::string once = Check(c.table, c.trial);
    // Without this expectation an emptied trial would pass the next one too, since an empty string
    // stays empty.
    EXPECT_EQ(once, c.result);
    // For example, "rven" becomes "run" on the first pass and must still be "run" after the
    // second. The fallback's "xa" would fail here, going to "xia" and then to nothing.
    EXPECT_EQ(Check(c.table, once), once);
  }
}

}  // namespace
}  // namespace korvane
