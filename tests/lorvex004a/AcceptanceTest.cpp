// The placement's acceptance rule (RecordAcceptable) against the program's
// own candidate filters, and the built lists through the real libraries: no
// phrase that a query brings back is refused for the sets of the entry it was
// placed in.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/KeyTest.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/PhraseKeys.h"
#include "lorvex004a/generator/TextFile.h"
#include "tests/lorvex004a/Acceptance.h"

namespace {

using namespace lorvex004a;
using namespace lorvex004a::testing;

// Every fifth phrase of the data keeps the tests quick.
constexpr std::size_t kStride = 5;

std::vector<gen::HeadGroups> ReadKeyGroups() {
  const auto exports =
      korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
  std::vector<gen::HeadGroups> heads(exports.size());
  for (std::size_t i = 0; i < exports.size(); ++i) {
    const std::string path =
        std::string(LORVEX004A_DATA_DIR "/") + gen::GroupFileStem(exports[i].head) + ".txt";
    std::string text, error;
    if (!gen::ReadFile(path, text)) continue;
    EXPECT_TRUE(gen::ParseKeyGroups(text, path, exports[i].head, heads[i], error)) << error;
  }
  return heads;
}

class Acceptance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    phrases = new std::vector<gen::Phrase>(ReadPhrases(KORVANE_ZH_WORDS, kStride));
  }
  static void TearDownTestSuite() {
    delete phrases;
    phrases = nullptr;
  }
  static std::vector<gen::Phrase>* phrases;
  lorvexcn::testing::CandidateModel model;
};

std::vector<gen::Phrase>* Acceptance::phrases = nullptr;

// For every phrase, every keying and every entry the lookup appends for it,
// a record of the entry holding the phrase is judged by the frame's filters
// for the composition of that keying. Its inner characters are stand-ins
// without readings (a full-width space), so the record shows the filters the
// phrase's syllables and the entry's sets alone.
TEST_F(Acceptance, TheRuleOfThePlacementIsTheJudgementOfTheCandidateFilters) {
  const std::vector<gen::HeadGroups> heads = ReadKeyGroups();
  ASSERT_GT(phrases->size(), 10000u);
  std::size_t accepted = 0, refused = 0, disagreements = 0, codeMismatches = 0;
  for (const gen::Phrase& phrase : *phrases) {
    const int e = ExportOf(phrase);
    if (e < 0) continue;
    const gen::HeadGroups& head = heads[static_cast<std::size_t>(e)];
    std::string syllables;
    for (const std::string& s : phrase.syllables) syllables += (syllables.empty() ? "" : "-") + s;
    const std::string word =
        phrase.word.substr(0, 2) + "\xA1\xA1\xA1\xA1" + phrase.word.substr(6, 2);
    for (const gen::Keying& keying : gen::KeyingsOf(phrase.syllables)) {
      const std::string asked = gen::AskedLetters(phrase.syllables, keying);
      const std::string code = model.Compose(gen::AskedSyllables(phrase.syllables, keying));
      // The program asks with the keying's own codes.
      const lorvexcn::testing::QueryCodes codes = model.WordCodes(code);
      if (codes.first != keying.firstCode || codes.last != keying.lastCode) {
        if (++codeMismatches <= 5)
          ADD_FAILURE() << code << " asks " << codes.first << "+" << codes.last;
        continue;
      }
      const QueryCut cut = CutCodes(keying.firstCode, keying.lastCode);
      for (const gen::KeyGroup& group : head.groups) {
        if (group.lookupKey != cut.lookupKey) continue;
        for (const gen::Entry& entry : group.entries) {
          if (!EntryMatches(cut, entry.firstSet, entry.lastSet)) continue;
          const std::string record = entry.entryCode + "^" + syllables + word + "\tD";
          const bool real = model.Accepts(record, code);
          ++(real ? accepted : refused);
          if (real != RecordAcceptable(asked, syllables, entry.firstSet, entry.lastSet) &&
              ++disagreements <= 10) {
            ADD_FAILURE() << record.substr(0, record.size() - 10) << " for " << code << ": filters "
                          << (real ? "accept" : "refuse");
          }
        }
      }
    }
  }
  EXPECT_EQ(disagreements, 0u);
  EXPECT_EQ(codeMismatches, 0u);
  // Both judgements are common enough for the comparison to mean something.
  EXPECT_GT(accepted, 10000u);
  EXPECT_GT(refused, 10000u);
}

TEST_F(Acceptance, NoPhraseThatAQueryReturnsIsRefusedForItsEntrysSets) {
  const HeadAcceptance figures = Measure(model, *phrases);
  Print(std::cout, figures);
  std::size_t asked = 0, accepted = 0;
  for (std::size_t e = 0; e < figures.size(); ++e) {
    for (int k = 0; k < kKeyingKinds; ++k) {
      const lorvex004a::testing::Acceptance& a = figures[e][static_cast<std::size_t>(k)];
      EXPECT_EQ(a.refusedForSets, 0u) << "export " << e + 1 << ", keying " << k;
    }
    asked += figures[e][kFull].asked;
    accepted += figures[e][kFull].accepted;
    // Every head has phrases that are found in full.
    EXPECT_GT(figures[e][kFull].accepted, figures[e][kFull].asked / 2) << "export " << e + 1;
  }
  ASSERT_GT(asked, 9000u);
  // Asked in full, the phrases not found are those whose key groups have no
  // entry for them and those whose inner characters' readings add letters.
  EXPECT_GT(static_cast<double>(accepted) / static_cast<double>(asked), 0.86);
}

}  // namespace
