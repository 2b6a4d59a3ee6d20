// Building the pinyin candidates of a 4-syllable and a 12-syllable
// composition, every query included: the rules, the syllable check, twelve
// syllable lookups, the word lookups of 2 to 5 syllables, the merge. Budget:
// under 2 ms and 10 ms with the real libraries.
//
// Built twice: against the linked libraries (lookup_real_bench, when they are
// part of the build) and against fake libraries that answer every query with
// lists of a real library's size (lookup_bench), which times the lookups'
// own work.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/lookup/LookUp.h"
#include "tests/stroke/StrokeRecording.h"
#if KORVANE_REAL_LIBRARIES
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#else
#include <map>
#include <vector>

#include "common/ByteString.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "tests/lookup/FakeLibraries.h"
#include "tests/support/ComposerAccess.h"
#endif

namespace korvane {
namespace {

const std::string kFourSyllables = "lai-loG-qu-mai";
const std::string kTwelveSyllables = "ZoG-guo-reN-miN-goG-he-guo-Si-yi-ge-xiN-ma";

#if KORVANE_REAL_LIBRARIES

const ChineseLibrarySet* Libraries(CMainFrame&, const std::string&) {
  return &LinkedChineseLibraries();
}

#else

// Characters of the GB2312 hanzi rows, one after another.
std::string Hanzi(int index) {
  std::string c(2, '\0');
  c[0] = static_cast<char>(0xB0 + (index / 94) % 39);
  c[1] = static_cast<char>(0xA1 + index % 94);
  return c;
}

// An EntryCode that the two keys meet, as the libraries' rules decide.
std::string EntryCodeFor(const std::string& firstKey, const std::string& lastKey) {
  const std::string tail = lastKey.empty() ? Right(firstKey, 1) : Right(lastKey, 1);
  const std::string firstSet = firstKey.size() < 2 ? "" : firstKey.substr(1, 1);
  const std::string lastSet = lastKey.size() < 2 ? "" : lastKey.substr(0, 1);
  return firstKey.substr(0, 1) + "/" + tail + "^" + firstSet + "/" + lastSet;
}

// What a word's record needs to be an exact match: the letters of the
// filter code between its spelled head and tail.
std::string CodeLetters(const std::string& wordCode, const std::string& firstKey,
                        const std::string& lastKey) {
  CString filter = wordCode;
  lookup::SpellFilterCode(filter);
  CString head = firstKey.substr(0, 1);
  CString tail = Right(lastKey.empty() ? firstKey : lastKey, 1);
  pinyin::FromLibraryKey(head);
  pinyin::FromLibraryKey(tail);
  return Mid(filter, Len(head), Len(filter) - Len(head) - Len(tail));
}

// Lists of 80 characters per syllable and 40 words per word length, most of
// them fitting the code; every composition gets its own libraries.
const ChineseLibrarySet* Libraries(CMainFrame&, const std::string& composition) {
  static std::map<std::string, lookup_test::FakeLibraries*> made;
  lookup_test::FakeLibraries*& fakes = made[composition];
  if (fakes != nullptr) return fakes->Set();
  fakes = new lookup_test::FakeLibraries;
  SyllableStrings s;
  lookup::SplitSyllables(composition, s);
  const char kWeights[] = "abcdefghijLMNOz";
  const std::string kSymbol = "\xA3\xC1";  // no reading
  int serial = 0;
  for (int k = 0; k < 12 && !s[k].empty(); ++k) {
    CString first, last, firstKey, lastKey;
    lookup::SplitFirstLast(s[k], first, last);
    lookup::MakeLibraryKeys(first, last, firstKey, lastKey);
    std::vector<std::string> records;
    for (int i = 0; i < 80; ++i, ++serial)
      records.push_back(Hanzi(serial) + "\t" + kWeights[serial % 15]);
    fakes->Add(1, EntryCodeFor(firstKey, lastKey), records);
  }
  std::string word = s[0];
  for (int n = 2; n <= 5 && !s[n - 1].empty(); ++n) {
    word += "-" + s[n - 1];
    CString first, last, firstKey, lastKey;
    lookup::SplitFirstLast(word, first, last);
    lookup::MakeLibraryKeys(first, last, firstKey, lastKey);
    const std::string code = CodeLetters(word, firstKey, lastKey);
    std::vector<std::string> records;
    for (int i = 0; i < 40; ++i, ++serial) {
      std::string w = Hanzi(serial);
      for (int c = 1; c < n - 1; ++c) w += kSymbol;
      w += Hanzi(serial + 7);
      records.push_back((i % 4 == 3 ? "x" : "") + code + w + "\t" + kWeights[serial % 15]);
    }
    fakes->Add(n, EntryCodeFor(firstKey, lastKey), records);
  }
  return fakes->Set();
}

#endif

void BuildCandidates(benchmark::State& state, const std::string& composition) {
  stroke_test::TestFrame parts;
  CMainFrame& f = parts.frame;
  f.ShownPageId = PageId::Pinyin1;
  f.Composing().UseChineseLibraries(Libraries(f, composition));
  size_t merged = 0;
  for (auto _ : state) {
    // Every iteration asks afresh: a composition's kept lookups would
    // otherwise answer all but the first.
    LookupsOf(f).ForgetCachedKeys();
    lookup_test::LookUp(f, composition);
    merged = GatheredOf(f).Merged().size();
    benchmark::DoNotOptimize(GatheredOf(f).Merged());
  }
  state.counters["merged"] = static_cast<double>(merged);
  size_t words = 0;
  for (const CStringArray& list : GatheredOf(f).AllWords()) words += list.size();
  state.counters["words"] = static_cast<double>(words);
}

void BM_BuildCandidates4(benchmark::State& state) { BuildCandidates(state, kFourSyllables); }
BENCHMARK(BM_BuildCandidates4)->Unit(benchmark::kMicrosecond);

void BM_BuildCandidates12(benchmark::State& state) { BuildCandidates(state, kTwelveSyllables); }
BENCHMARK(BM_BuildCandidates12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
