// Fuzz target for the stroke engine: random traces (written through the
// sample writer or as raw bytes), random codes and syllable pieces go through
// the whole chain, from the path analysis to the library keys. Broken
// promises abort, so the sanitizer build and the random driver catch them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/SegmentReduction.h"
#include "quenda3/stroke/StrokePath.h"
#include "quenda3/stroke/SyllableComposer.h"
#include "quenda3/stroke/SyllableTables.h"
#include "tests/stroke/FuzzInput.h"
#include "tests/stroke/StrokeRecording.h"

namespace korvane {
namespace {

using Input = stroke_test::FuzzInput;

constexpr std::string_view kCodeLetters = "abcdefghijklmnopqrstuvwxyzCSZGNVH0^*#aeiou";
constexpr std::string_view kSegmentLetters = "abceghilnorsuzACEGHINOSUVZ$^*#";
constexpr std::string_view kSyllableLetters = "abcdefghijklmnopqrstuvwxyzCSZGNVHRAEIOU";

using Frame = stroke_test::TestFrame;

bool IsMark(char c) { return c == '^' || c == '*' || c == '#'; }

// The promises of the analysis: the traces are read only, the code keeps its
// length and only turn marks are written into it.
void AnalyseBoth(CMainFrame& f, const std::string& code) {
  for (int variant = 0; variant < 2; ++variant) {
    const std::string traceX = f.StrokeTraceX;
    const std::string traceY = f.StrokeTraceY;
    std::string marked = code;
    if (variant == 0) {
      pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, marked);
    } else {
      pinyin::AnalyseEnglishStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, marked);
    }
    FUZZ_REQUIRE(f.StrokeTraceX == traceX && f.StrokeTraceY == traceY);
    FUZZ_REQUIRE(marked.size() == code.size());
    for (size_t i = 0; i < code.size(); ++i) {
      FUZZ_REQUIRE(marked[i] == code[i] || IsMark(marked[i]));
    }
    FUZZ_REQUIRE(f.MoveDirections.size() <= f.StepDirections.size());
    FUZZ_REQUIRE(f.StepDirections.size() <= (traceY.size() + 1) / 2);
  }
}

void SplitRuns(CMainFrame& f, std::string& code) {
  std::vector<std::string> runs;
  std::vector<unsigned> lengths;
  int average = -1;
  int longest = -1;
  pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, average, longest, code, runs, lengths);
  FUZZ_REQUIRE(runs.size() == lengths.size());
  long long sum = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    FUZZ_REQUIRE(runs[i].size() == lengths[i] && lengths[i] >= 2 && runs[i][0] != '0');
    FUZZ_REQUIRE(static_cast<int>(lengths[i]) <= longest);
    sum += lengths[i];
  }
  FUZZ_REQUIRE(runs.empty()
                   ? average == 0 && longest == 0
                   : average == static_cast<int>(sum / static_cast<long long>(runs.size())));
}

void ReduceAndCompose(CMainFrame& /*f*/, Input& in) {
  const std::string original = in.From(kSegmentLetters, 24);
  std::string segment = original;
  std::string initial = original;
  pinyin::ReduceSegment(segment);
  pinyin::ReduceInitialSegment(initial);
  FUZZ_REQUIRE(segment.size() <= original.size() && initial.size() <= original.size());

  for (std::string syllable : {in.From(kSyllableLetters, 12), in.Bytes(12), segment, initial}) {
    const bool wasEmpty = syllable.empty();
    pinyin::ComposeSyllables(syllable);
    FUZZ_REQUIRE(syllable.empty() == wasEmpty);
    pinyin::CompactSyllable(syllable);
    std::string key = syllable.substr(0, 1);
    std::string rest = syllable.size() < 2 ? std::string() : syllable.substr(1);
    pinyin::ToLibraryKey(key, rest);
    std::string head = key.substr(0, 1);
    pinyin::FromLibraryKey(head);
    std::string expanded = in.Bytes(3);
    pinyin::SpellKeyCodeAllLowered(expanded);
    std::string again = expanded;
    pinyin::SpellKeyCodeAllLowered(again);
    FUZZ_REQUIRE(again == expanded);
  }
  std::string trial = in.Bytes(8);
  pinyin::CheckSyllableOther(trial);
}

void LongAlternatingStroke(CMainFrame& f) {
  f.FineUnitX = 1;
  std::string moves;
  for (int i = 0; i < 200; ++i) moves += "ud";
  stroke_test::RecordStroke(f, moves, 50, 50);
  std::string code(401, 'a');
  AnalyseBoth(f, code);
  pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
  FUZZ_REQUIRE(code == "aa" + std::string(399, '^'));
  SplitRuns(f, code);
}

}  // namespace
}  // namespace korvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane;
  static Frame* shared = [] {
    auto* fr = new Frame;
    LongAlternatingStroke(fr->frame);
    return fr;
  }();
  CMainFrame& f = shared->frame;
  Input in(data, size);

  f.FineUnitX = 1 + in.Byte() % 16;
  f.StrokeTraceX.clear();
  f.StrokeTraceY.clear();
  if (in.Byte() % 3 == 0) {
    // Raw trace strings: odd lengths, different lengths, any bytes.
    f.StrokeTraceX = in.Bytes(64);
    f.StrokeTraceY = in.Bytes(64);
  } else {
    // Samples through the writer, some of them out of range.
    size_t samples = in.Byte() % 120;
    int x = in.Byte() % 100;
    int y = in.Byte() % 100;
    for (size_t i = 0; i < samples && !in.empty(); ++i) {
      uint8_t b = in.Byte();
      if (b == 0xFF) {
        x = static_cast<int8_t>(in.Byte()) * 3;  // off the grid or past 99
      } else {
        x += static_cast<int>(b % 5) - 2;
        y += static_cast<int>((b / 5) % 5) - 2;
      }
      pinyin::AppendTraceSample(f, x, y);
    }
    FUZZ_REQUIRE(f.StrokeTraceX.size() == f.StrokeTraceY.size());
    FUZZ_REQUIRE(f.StrokeTraceX.size() % 2 == 0);
  }

  // A code of about one character per sample, sometimes shorter or longer.
  const long long slack = static_cast<long long>(in.Byte() % 7) - 3;
  const long long codeLength =
      std::max(0LL, static_cast<long long>(f.StrokeTraceY.size() / 2) + slack);
  std::string code;
  for (long long i = 0; i < codeLength; ++i) {
    code.push_back(kCodeLetters[in.Byte() % kCodeLetters.size()]);
  }

  AnalyseBoth(f, code);
  pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);

  f.StartKey = in.From(kCodeLetters, 2);
  f.PendingFinals = in.From("aeiou", 4);
  pinyin::IsCodePending(f.StartKey, code);
  SplitRuns(f, code);
  ReduceAndCompose(f, in);
  return 0;
}
