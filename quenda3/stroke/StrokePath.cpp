// Stroke path analysis. The trace holds the pointer's fine position at every
// mouse move (two decimal digits per axis and sample); the code holds the key
// letter under the pointer at every move. The analysis finds the direction of
// every step, looks for vertical and horizontal reversals and corners, and
// writes a turn mark over the code character of the sample where the turn
// happens, but only where the pointer slows down or pauses after it.
//
//   StepDirections  one character per step: ' ' (no movement) or a letter
//                   l r d u (right left down up), e f g h (down-right,
//                   up-right, down-left, up-left)
//   MoveDirections  the letters of StepDirections without the blanks; the
//                   passes write their marks into it before they reach the
//                   code
//   move samples    for each move, the length of StepDirections just after
//                   it: the sample the move reaches, where its mark goes
#include "quenda3/stroke/StrokePath.h"

#include <algorithm>
#include <string_view>

#include "common/ByteString.h"
#include "quenda3/stroke/CodeAlphabets.h"

namespace korvane::pinyin {

namespace {

constexpr size_t kNone = std::string_view::npos;

// The two-character piece of a trace string at position i; empty at or past
// the end, one character at the very end of an odd-length string.
std::string_view Piece(const CString& s, size_t i) {
  if (i >= s.size()) return {};
  return std::string_view(s).substr(i, 2);
}

// The decimal value of a piece as the C library's atoi reads it: leading
// blanks, an optional sign, digits; anything else ends the number. Empty
// gives 0.
int PieceValue(std::string_view p) {
  size_t i = 0;
  while (i < p.size() && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < p.size() && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  int value = 0;
  for (; i < p.size() && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
  return negative ? -value : value;
}

// Direction of the step from one sample to the next, or 0 when the step
// matches no direction (pieces that differ as text but not as numbers).
char StepDirection(std::string_view x0, std::string_view x1, std::string_view y0,
                   std::string_view y1) {
  const bool sameX = x0 == x1;
  const bool sameY = y0 == y1;
  if (sameX && sameY) return ' ';
  const int dx = PieceValue(x1) - PieceValue(x0);
  const int dy = PieceValue(y1) - PieceValue(y0);
  if (sameY && dx > 0) return 'l';
  if (sameY && dx < 0) return 'r';
  if (sameX && dy > 0) return 'd';
  if (sameX && dy < 0) return 'u';
  if (dx > 0 && dy > 0) return 'e';
  if (dx > 0 && dy < 0) return 'f';
  if (dx < 0 && dy > 0) return 'g';
  if (dx < 0 && dy < 0) return 'h';
  return 0;
}

struct Path {
  CString& steps;
  CString& moves;
  CUIntArray samples;
  long long unit;
};

void BuildDirections(const CString& traceX, const CString& traceY, Path& path) {
  path.steps.clear();
  path.moves.clear();
  path.samples.clear();
  for (size_t i = 0; i < traceY.size(); i += 2) {
    char d = StepDirection(Piece(traceX, i), Piece(traceX, i + 2), Piece(traceY, i),
                           Piece(traceY, i + 2));
    if (d == 0) continue;
    path.steps.push_back(d);
    if (d == ' ') continue;
    path.moves.push_back(d);
    path.samples.push_back(static_cast<unsigned>(path.steps.size()));
  }
}

// Alternation pass: marks the first move of B after A (or of A after B) when
// the last move of the earlier pattern's letter lies at most unit moves
// before it. Searches see the moves as they stood when the pass began.
void AlternationPass(Path& path, std::string_view a, std::string_view b, char mark) {
  const CString start = path.moves;
  std::string_view r(start);
  size_t offset = 0;
  while (r.size() > 1) {
    const size_t pa = r.find(a);
    const size_t pb = r.find(b);
    if (pa == kNone || pb == kNone) break;
    const size_t t = std::max(pa, pb);
    const char earlier = pa < pb ? a[0] : b[0];
    const size_t j = r.substr(0, t).rfind(earlier);
    if (static_cast<long long>(t - j) <= path.unit) path.moves[offset + t] = mark;
    r.remove_prefix(t);
    offset += t;
  }
}

// Transfer with the pause test: a mark reaches the code only when enough of
// the steps from its sample on (near the end: the last steps) are blanks.
void TransferMarks(const Path& path, char mark, bool endRule, CString& code) {
  const size_t window = static_cast<size_t>(2 * path.unit);
  const long long blanksNeeded = path.unit / 2;
  const size_t moveCount = path.moves.size();
  for (size_t k = 0; k < moveCount; ++k) {
    if (path.moves[k] != mark) continue;
    if (endRule && static_cast<long long>(moveCount - k) <= path.unit) continue;
    const size_t p = path.samples[k];
    const size_t end = std::min(path.steps.size(), p + window);
    const size_t begin = end > window ? end - window : 0;
    const long long blanks = std::count(path.steps.begin() + static_cast<std::ptrdiff_t>(begin),
                                        path.steps.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    // A sample without a code character of its own receives nothing.
    if (blanks >= blanksNeeded && p < code.size()) code[p] = mark;
  }
}

void ReversalAndCornerPasses(Path& path, CString& code) {
  AlternationPass(path, "u", "d", '^');
  TransferMarks(path, '^', false, code);
  AlternationPass(path, "l", "r", '*');
  TransferMarks(path, '*', false, code);
  AlternationPass(path, "uuuuu", "rrrrr", '#');
  AlternationPass(path, "uuuuu", "lllll", '#');
  AlternationPass(path, "ddddd", "lllll", '#');
  AlternationPass(path, "ddddd", "rrrrr", '#');
}

// Diagonal corner pass: looks at the diagonal and opposite moves just before
// and just after a run of five equal moves.
struct DiagonalPass {
  std::string_view run;
  std::string_view candidates;  // in test order
  bool backward;
  bool codeLetterTest;
  int needed;
};

constexpr DiagonalPass kDiagonalPasses[] = {
    {"uuuuu", "hgdef", true, false, 1},
    {"ddddd", "hguef", true, false, 2},
    {"lllll", "rhgef", false, true, 2},
    {"rrrrr", "lhgef", false, true, 2},
};

using Position = long long;  // -1 when absent

// Counts the accepted candidates and gives the position of the last one
// accepted in test order. found(letter) gives the letter's position or -1;
// afterOk(position) says whether the move after it is not the run's letter;
// inOrder(position, previous) says whether it keeps the order of the test
// against the position found for the candidate before it.
template <typename Found, typename InOrder, typename AfterOk>
int AcceptCandidates(std::string_view candidates, Found found, InOrder inOrder, AfterOk afterOk,
                     Position& last) {
  int accepted = 0;
  Position previous = -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Position pos = found(candidates[i]);
    if (pos >= 0 && afterOk(pos) && (i == 0 || inOrder(pos, previous))) {
      ++accepted;
      last = pos;
    }
    previous = pos;
  }
  return accepted;
}

void DiagonalCornerPass(Path& path, const CString& code, const DiagonalPass& pass) {
  const char q = pass.run[0];
  const CString start = path.moves;
  std::string_view r(start);
  size_t offset = 0;
  while (r.size() > 1) {
    const size_t a = r.find(pass.run);
    if (a == kNone) break;

    if (pass.codeLetterTest) {
      const size_t p = path.samples[offset + a];
      const CString letter = p < code.size() ? CString(1, code[p]) : CString();
      if (!IsVowelLetter(letter)) break;
    }

    if (pass.backward) {
      const std::string_view before = r.substr(0, a);
      Position v = -1;
      const int accepted = AcceptCandidates(
          pass.candidates,
          [&](char c) {
            size_t at = before.rfind(c);
            return at == kNone ? -1 : Position(at);
          },
          [](Position pos, Position previous) { return pos < previous; },
          [&](Position pos) {
            return size_t(pos) + 1 >= before.size() || before[size_t(pos) + 1] != q;
          },
          v);
      if (accepted < pass.needed) break;
      if (v > 0 && Position(a) - v <= path.unit) path.moves[offset + size_t(v)] = '#';
    }

    Position w = -1;
    const int accepted = AcceptCandidates(
        pass.candidates,
        [&](char c) {
          size_t at = r.find(c, a);
          return at == kNone ? -1 : Position(at);
        },
        [](Position pos, Position previous) { return pos > previous; },
        [&](Position pos) { return size_t(pos) + 1 >= r.size() || r[size_t(pos) + 1] != q; }, w);
    if (accepted < pass.needed) break;
    // The run starts at a and no candidate is the run's letter, so w > a and
    // a q lies before w.
    const size_t j = r.substr(0, size_t(w)).rfind(q);
    if (w - Position(j) <= path.unit) path.moves[offset + size_t(w)] = '#';
    r.remove_prefix(size_t(w));
    offset += size_t(w);
  }
}

// The fine unit serves as a count of pointer moves in every rule (at least
// 1). A hand makes about as many moves over a key whatever its width in
// pixels: on a large screen the pointer crosses a wide key in larger steps,
// not in more of them. So the count grows with the key only up to the unit
// of a key of the full-width window on a 1920-pixel screen (191 pixels);
// past it the reversal and corner distances and the pause window would take
// in the whole stroke, and turns such as the one that makes ong would never
// be marked.
constexpr long long kMaxMoveCount = 23;

long long AnalysisUnit(int fineUnitX) {
  return std::clamp<long long>(fineUnitX, 1, kMaxMoveCount);
}

}  // namespace

void AppendTraceSample(StrokeState& stroke, int fineX, int fineY) {
  auto append = [](CString& trace, int value) {
    value = std::clamp(value, 0, 99);
    trace.push_back(static_cast<char>('0' + value / 10));
    trace.push_back(static_cast<char>('0' + value % 10));
  };
  append(stroke.StrokeTraceX, fineX);
  append(stroke.StrokeTraceY, fineY);
}

void AnalyseStrokePath(StrokeResultState& result, int fineUnitX, const CString& traceX,
                       const CString& traceY, CString& code) {
  Path path{result.StepDirections, result.MoveDirections, {}, AnalysisUnit(fineUnitX)};
  BuildDirections(traceX, traceY, path);
  ReversalAndCornerPasses(path, code);
  for (const DiagonalPass& pass : kDiagonalPasses) DiagonalCornerPass(path, code, pass);
  TransferMarks(path, '#', true, code);
}

void AnalyseEnglishStrokePath(StrokeResultState& result, int fineUnitX, const CString& traceX,
                              const CString& traceY, CString& code) {
  Path path{result.StepDirections, result.MoveDirections, {}, AnalysisUnit(fineUnitX)};
  BuildDirections(traceX, traceY, path);
  ReversalAndCornerPasses(path, code);
  TransferMarks(path, '#', false, code);
}

}  // namespace korvane::pinyin
