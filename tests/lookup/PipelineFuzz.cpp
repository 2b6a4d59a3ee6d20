// Fuzz target for the stroke-to-candidate pipeline. Every input first goes
// through the stroke engine's own fuzz target; then a frame takes strokes
// made from the input (traces, codes, start keys, release rows, pages,
// Backspace edits, odd compositions) through BuildPinyinCandidates, with
// fake libraries or, in the second build, the linked ones. Odd records go
// through the record steps directly. Broken promises abort.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/WordCandidates.h"
#include "tests/lookup/FakeLibraries.h"
#include "tests/stroke/FuzzInput.h"
#include "tests/stroke/StrokeRecording.h"
#include "tests/support/ComposerAccess.h"
#if KORVANE_REAL_LIBRARIES
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "quenda3/stroke/StrokePath.h"
#endif

extern "C" int StrokeFuzzTestOneInput(const uint8_t* data, size_t size);

namespace korvane {
namespace {

using Input = stroke_test::FuzzInput;

constexpr std::string_view kRunLetters = "abcdefghijklmnopqrstuvwxyzCSZGNaeiouaeiou0";
constexpr std::string_view kMarks = "^*#";
constexpr std::string_view kCompositionLetters = "abcdefghijklmnopqrstuvwxyzCSZGNVAEIOU--";
// Compositions that the fake libraries answer with words.
constexpr std::string_view kKnownCompositions[] = {
    "ZoG-guo", "ba-ba", "ba-ba-ba", "ba-ba-ba-ba", "ba-ba-ba-ba-ba", "ba-ba-ba-ba-ba-ba-ni"};
constexpr std::string_view kStartKeys[] = {"a", "b", "n", "zh", "sh", "ch", "ng",
                                           "Z", "1", "",  ",",  "SH", "z"};

bool HasTab(const std::string& s) { return s.find('\t') != std::string::npos; }

// A stroke: runs of key letters with turn marks here and there.
std::string StrokeCode(Input& in) {
  std::string code;
  const size_t runs = in.Byte() % 9;
  for (size_t r = 0; r < runs && !in.empty(); ++r) {
    const char letter = kRunLetters[in.Byte() % kRunLetters.size()];
    const size_t length = 1 + in.Byte() % 12;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = in.Byte();
      code.push_back(b % 11 == 0 ? kMarks[b % kMarks.size()] : letter);
    }
  }
  return code;
}

void RecordTrace(CMainFrame& f, Input& in, size_t samples) {
  f.StrokeTraceX.clear();
  f.StrokeTraceY.clear();
  int x = in.Byte() % 100;
  int y = in.Byte() % 100;
  for (size_t i = 0; i < samples; ++i) {
    const uint8_t b = in.Byte();
    x += static_cast<int>(b % 5) - 2;
    y += static_cast<int>((b / 5) % 5) - 2;
    pinyin::AppendTraceSample(f, x, y);
  }
}

void Stroke(CMainFrame& f, Input& in) {
  const uint8_t page = in.Byte();
  f.ShownPageId =
      page % 7 == 0 ? PageId::PinyinPY3 : (page % 2 == 0 ? PageId::Pinyin2 : PageId::Pinyin1);
  f.HitRow = in.Byte() % 6;
  f.StartKey = kStartKeys[in.Byte() % std::size(kStartKeys)];
  f.StrokeCode = StrokeCode(in);
  f.PendingFinals = in.From("aeiou", 3);
  RecordTrace(f, in, f.StrokeCode.size());
  f.KeyRunLengths.clear();
  Carried(f).CompositionEdited = 0;

  const uint8_t odd = in.Byte();
  if (odd % 3 == 0)
    Composed(f).Composition = kKnownCompositions[in.Byte() % std::size(kKnownCompositions)];
  if (odd % 13 == 0) Composed(f).Composition = in.From(kCompositionLetters, 40);
  if (odd % 17 == 0) Composed(f).Composition = in.Bytes(24);
  if (odd % 19 == 0) Carried(f).MarkedSyllableString = in.Bytes(16);
  if (odd % 5 == 0 && !Composed(f).Composition.empty()) {
    StepsOf(f).BackspaceSyllable(Carried(f).RemovedSyllable);
    Carried(f).CompositionEdited = 1;
  }

  const size_t markerLettersBefore =
      Composed(f).Composition.empty() ? 0 : LookupsOf(f).MarkerLetters().size();
  f.BuildPinyinCandidates();

  // Every lookup adds at most the letters of the pairs of the marked string.
  FUZZ_REQUIRE(LookupsOf(f).MarkerLetters().size() <=
               markerLettersBefore + 16 * (Carried(f).MarkedSyllableString.size() / 2 + 1));
  if (f.IsPage(PageId::PinyinPY3)) {
    FUZZ_REQUIRE(Composed(f).Composition.empty());
    return;
  }
  FUZZ_REQUIRE(Carried(f).SyllableCount ==
               std::count(Composed(f).Composition.begin(), Composed(f).Composition.end(), '-'));
  FUZZ_REQUIRE(Composed(f).CandidateBarShown == (Composed(f).CandidateBar.empty() ? 0 : 1));
  for (const std::string& entry : GatheredOf(f).Merged()) FUZZ_REQUIRE(HasTab(entry));
  for (const CStringArray& list : GatheredOf(f).AllSyllables()) {
    for (const std::string& entry : list) FUZZ_REQUIRE(HasTab(entry));
  }
  for (const CStringArray& list : GatheredOf(f).AllWords()) {
    for (const std::string& entry : list) FUZZ_REQUIRE(HasTab(entry));
  }
}

// Odd records and weights through the record steps.
void Records(CMainFrame& /*f*/, Input& in) {
  const std::string record = in.Bytes(40);
  lookup::UnpackedRecord r;
  lookup::UnpackRecord(record, r);
  FUZZ_REQUIRE(r.pinyin.find_first_of("/|-^") == std::string::npos);
  FUZZ_REQUIRE(lookup::WeightWithCharWeights(in.Bytes(12), in.Bytes(8)) >= 0);
  CStringArray entries = {record, in.Bytes(12), r.word + '\t' + r.weight};
  lookup::SortByWeight(entries);
  FUZZ_REQUIRE(entries.size() == 3);
  int count = 0;
  int flag = 0;
  const std::string text = in.Bytes(30);
  lookup::CodeLettersInOrder(text, in.Bytes(40), count, flag);
  lookup::MarkerLettersInOrder(text, in.Bytes(40), count, flag);
  lookup::InnerLettersInOrder(in.Bytes(10), text);
  lookup::HasForeignLetter(text, in.Bytes(10));
}

// A few entries of every word length, so that records come back.
lookup_test::FakeLibraries* MakeFakes() {
  auto* fakes = new lookup_test::FakeLibraries;
  fakes->Add(1, "b/a^/", {"\xB0\xCB\tb", "\xB0\xC9\tz", "i\xB1\xC8\tL"});
  fakes->Add(1, "0/2^o/", {"\xD6\xD0\tb", "\xD6\xD3\tc"});
  fakes->Add(1, "n/i^/", {"\xC4\xE3\tb"});
  fakes->Add(2, "0/o^o/g", {"ngu\xD6\xD0\xB9\xFA\tL"});
  fakes->Add(2, "b/a^a/b", {"\xB0\xD6\xB0\xD6\tb", "x\xB0\xD6\xB0\xD6\tS"});
  fakes->Add(3, "b/a^a/b", {"ab\xB0\xD6\xB0\xD6\xB0\xD6\tb"});
  fakes->Add(4, "b/a^a/b", {"aba\xB0\xD6\xB0\xD6\xB0\xD6\xB0\xD6\tc"});
  fakes->Add(5, "b/a^a/b", {"abab\xB0\xD6\xB0\xD6\xB0\xD6\xB0\xD6\xB0\xD6\tc"});
  return fakes;
}

}  // namespace
}  // namespace korvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane;
  StrokeFuzzTestOneInput(data, size);

  // One frame for every input: its fakes keep short logs, so a long run
  // does not grow.
  static auto* shared = [] {
    auto* frame = new stroke_test::TestFrame;
    frame->keys.logLimit = 64;
    frame->host.logLimit = 64;
    frame->launcher.logLimit = 64;
    return frame;
  }();
  static lookup_test::FakeLibraries* fakes = MakeFakes();
  CMainFrame& f = shared->frame;
#if KORVANE_REAL_LIBRARIES
  f.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  (void)fakes;
#else
  f.Composing().UseChineseLibraries(fakes->Set());
#endif

  Input in(data, size);
  if (in.Byte() % 4 == 0) f.ResetComposition();
  const size_t strokes = 1 + in.Byte() % 4;
  for (size_t i = 0; i < strokes && !in.empty(); ++i) Stroke(f, in);
  Records(f, in);
  return 0;
}
