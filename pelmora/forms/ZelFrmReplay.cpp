// Re-segmentation: a click in the edit pad types the recorded strokes again
// by the replay rule of their kinds.
#include "pelmora/forms/ZelFrm.h"

#include <string_view>
#include <vector>

#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;

// --- re-segmentation ----------------------------------------------------------------

namespace {

// The replay rules: kind patterns (a bracket list "[c,l,z]" matches one of
// its letters) and the replay, a list of steps: T(x) a tap on key x, R(i)
// stroke i as it was made, X(x,y) a stroke from key x to key y; keys are
// Si and Ei, the start and end code of stroke i.
struct ReplayRule {
  // The patterns are alternatives: one match is enough to choose the rule.
  std::vector<const char*> patterns;
  // Text1Click walks this string by fixed widths, so steps are parted by exactly one space and
  // stroke numbers are single digits. An extra space elsewhere would shift the offsets it reads.
  const char* replay;
};

// The table is searched from the top and the first match wins. A rule may name only strokes that
// its patterns cover: "R(3)" needs patterns of at least three kinds.
const std::vector<ReplayRule>& ReplayRules() {
  static const std::vector<ReplayRule> rules = {
      {{"c"}, "X(E1,S1)"},
      {{"ss"}, "X(S1,E2)"},
      {{"sc"}, "X(S1,S2) T(E2)"},
      {{"cs"}, "T(S1) X(E1,E2)"},
      {{"sz"}, "X(S1,S2) T(S2)"},
      {{"zs"}, "T(S1) X(S1,E2)"},
      {{"ls"}, "T(S2) R(1)"},
      {{"sl"}, "R(2) T(S1)"},
      {{"cc", "cz", "cl"}, "T(S1) T(E1) R(2)"},
      {{"zc", "zz", "zl"}, "T(S1) T(S1) R(2)"},
      {{"sss", "zss", "css", "lss"}, "R(1) X(S2,E3)"},
      {{"ssc", "ssz", "ssl"}, "X(S1,E2) R(3)"},
      {{"scs"}, "X(S1,S2) X(E2,E3)"},
      {{"szs"}, "X(S1,S2) X(S2,E3)"},
      {{"ccs", "csc"}, "T(S1) X(E1,S2) X(E2,S3)"},
      {{"czs", "csz"}, "T(S1) X(E1,S2) X(S2,S3)"},
      {{"zcs", "zsc"}, "T(S1) X(S1,S2) X(E2,S3)"},
      {{"zzs", "zsz"}, "T(S1) X(S1,S2) X(S2,S3)"},
      {{"ssss"}, "X(S1,E2) X(S3,E4)"},
      {{"ss[c,l,z][c,l,z]"}, "X(S1,E2) R(3) R(4)"},
      {{"[c,l,s,z][c,l,z]ss", "lsss"}, "R(1) R(2) X(S3,E4)"},
      {{"[c,l,s,z]ss[c,l,z]"}, "R(1) X(S2,E3) R(4)"},
      {{"csss"}, "T(S1) X(E1,E2) X(S3,E4)"},
      {{"zsss"}, "T(S1) X(S1,E2) X(S3,E4)"},
      {{"[c,l,s,z]ssss"}, "R(1) X(S2,E3) X(S4,E5)"},
      {{"ssss[c,l,z]"}, "X(S1,E2) X(S3,E4) R(5)"},
      {{"ss[l,c,z]ss"}, "X(S1,E2) R(3) X(S4,E5)"},
      {{"ssscs"}, "X(S1,E2) X(S3,S4) X(E4,S5)"},
      {{"ssszs"}, "X(S1,E2) X(S3,S4) X(S4,S5)"},
      {{"scsss"}, "X(S1,S2) X(E2,S3) X(S4,E5)"},
      {{"szsss"}, "X(S1,S2) X(S2,S3) X(S4,E5)"},
      {{"[c,l,z][c,l,z][c,l,z]ss"}, "R(1) R(2) R(3) X(S4,E5)"},
      {{"[c,l,z][c,l,z]ss[c,l,z]"}, "R(1) R(2) X(S3,E4) R(5)"},
      {{"[c,l,z]ss[l,c,z][c,l,z]"}, "R(1) X(S2,E3) R(4) R(5)"},
      {{"ssssss"}, "X(S1,E2) X(S3,E4) X(S5,E6)"},
      {{"ssss[c,l,z][c,l,s,z]"}, "X(S1,E2) X(S3,E4) R(5) R(6)"},
      {{"[c,l,s,z]ss[c,l,z]ss"}, "R(1) X(S2,E3) R(4) X(S5,E6)"},
      {{"[c,l,z]ssss[c,l,z]"}, "R(1) X(S2,E3) X(S4,E5) R(6)"},
      {{"ss[c,l,z]ss[c,l,z]"}, "X(S1,E2) R(3) X(S4,E5) R(6)"},
      {{"[c,l,s,z][c,l,z][c,l,s,z][c,l,z]ss", "[c,l,z][c,l,s,z][c,l,z][c,l,s,z]ss",
        "[c,l,s,z][c,l,z][c,l,z][c,l,s,z]ss"},
       "R(1) R(2) R(3) R(4) X(S5,E6)"},
      {{"[c,l,s,z][c,l,z][c,l,s,z]ss[c,l,z]"}, "R(1) R(2) R(3) X(S4,E5) R(6)"},
      {{"[c,l,s,z]ss[c,l,z][c,l,z][c,l,s,z]", "[c,l,s,z]ss[c,l,z][c,l,s,z][c,l,z]"},
       "R(1) X(S2,E3) R(4) R(5) R(6)"},
      {{"[c,l,s,z][c,l,z]ss[c,l,z][c,l,s,z]", "[c,l,z][c,l,s,z]ss[c,l,z][c,l,s,z]"},
       "R(1) R(2) X(S3,E4) R(5) R(6)"},
  };
  return rules;
}

}  // namespace

// Walks both texts together, a bracket list using up one kind. For "ss[c,l,z]" against "ssl" the
// list starts at i = 2, holds the l, and i jumps to the bracket at 8, so both texts end together
// and the match holds.
bool KindsMatch(std::string_view pattern, std::string_view kinds) {
  size_t k = 0;
  for (size_t i = 0; i < pattern.size(); ++i, ++k) {
    if (k >= kinds.size()) return false;
    if (pattern[i] == '[') {
      size_t close = pattern.find(']', i);
      // A list without its closing bracket matches nothing.
      if (close == std::string_view::npos) return false;
      std::string_view list = pattern.substr(i + 1, close - i - 1);
      // The commas belong to the list's text, so a comma among the kinds has to be refused before
      // the search.
      if (kinds[k] == ',' || list.find(kinds[k]) == std::string_view::npos) return false;
      // Leaves i on the closing bracket; the loop's own step then passes it.
      i = close;
    } else if (pattern[i] != kinds[k]) {
      return false;
    }
  }
  // Kinds left over mean that the pattern covers only the beginning, which is no match.
  return k == kinds.size();
}

// Returns null when no rule covers the kinds, as for "s" or "ll"; the caller then replays nothing.
const char* ReplayFor(std::string_view kinds) {
  for (const ReplayRule& rule : ReplayRules())
    for (const char* pattern : rule.patterns)
      if (KindsMatch(pattern, kinds)) return rule.replay;
  return nullptr;
}

// If either code names no key, the token stays empty: ReplayTokens is unchanged, though
// SendComposition is still called.
void ZelFrm::ReplayCellStroke(const std::string& a, const std::string& b) {
  std::string token;
  std::optional<sc::Key> from = sc::KeyFromRowFirstName(a), to = sc::KeyFromRowFirstName(b);
  if (from && to) token = sc::StrokeToken(*from, *to);
  SendComposition(token);
  ReplayTokens += token;
}

// The two keys may come from different strokes, so they can coincide. Then there is no stroke to
// draw, and the key goes out as a composition with its two characters swapped, "12" as "21".
void ZelFrm::ReplayStroke(const std::string& a, const std::string& b) {
  if (a != b) {
    ReplayCellStroke(a, b);
    EchoStrokeInCaption(a, b);
  } else {
    std::string named = a.size() == 2 ? std::string{a[1], a[0]} : a;
    ReplayComposition(named);
    EchoStrokeInCaption(a, named);
  }
}

// Unlike ReplayStroke, this swaps nothing. An end code equal to the start, or to the start
// reversed ("23" and "32"), counts as a tap and is sent as it stands; other pairs go out as a cell
// stroke.
void ZelFrm::ReplayAsRecorded(const std::string& a, const std::string& b) {
  if (a == b)
    ReplayComposition(a);
  else if (a.size() == 2 && b == std::string{a[1], a[0]})
    ReplayComposition(b);
  else
    ReplayCellStroke(a, b);
  EchoStrokeInCaption(a, b);
}

void ZelFrm::Text1Click() {
  ResetKeyColours();
  // Codes take two characters, so 2 to 12 means one to six strokes, the longest patterns in the
  // table.
  if (EndCells.size() >= 2 && EndCells.size() <= 12) {
    // The strokes are typed again from their records, which stay.
    ResetEcho();
    ResetCode();
    ReplayTokens.clear();
    // Goes out before the first replayed stroke, so that the new keys do not join a composition
    // still open.
    SendKeystrokes("{ESC}");
    Guarded("the replay", [&] {
      const char* replay = ReplayFor(StrokeKinds);
      // A record out of step (it cannot be, but a replay from it would type
      // strokes that were never made) is not replayed.
      if (!replay || StrokeKinds.size() * 2 != EndCells.size() ||
          StartCells.size() != EndCells.size())
        return;
      // Turns a key such as S2 into its code: digit '2' gives offset 2, and two characters are
      // taken from there. A stroke past the end gives an empty code.
      auto code = [&](char which, char digit) {
        const std::string& cells = which == 'S' ? StartCells : EndCells;
        size_t at = 2 * static_cast<size_t>(digit - '1');
        return at + 2 <= cells.size() ? cells.substr(at, 2) : std::string();
      };
      std::string_view steps = replay;
      // A step's width includes the space after it: 6 for T, 5 for R, 9 for X. In "T(S1) X(E1,E2)"
      // the steps start at 0 and 6, and i ends at 15, past the 14 characters, which ends the loop.
      for (size_t i = 0; i < steps.size();) {
        char op = steps[i];
        if (op == 'T') {
          std::string x = code(steps[i + 2], steps[i + 3]);
          ReplayAsRecorded(x, x);
          i += 6;
        } else if (op == 'R') {
          char n = steps[i + 2];
          ReplayAsRecorded(code('S', n), code('E', n));
          i += 5;
        } else if (op == 'X') {
          ReplayStroke(code(steps[i + 2], steps[i + 3]), code(steps[i + 5], steps[i + 6]));
          i += 9;
        } else {
          ++i;
        }
      }
    });
  }
  // Runs after a refused replay too, since the return above leaves only the lambda. The tokens are
  // then empty; with a record outside 2 to 12 they are whatever ReplayTokens already held.
  LookupHints(ReplayTokens);
}

}  // namespace korvane::pelmora
