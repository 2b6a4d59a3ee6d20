#!/usr/bin/env bash
# Instruction counts of painting page 拼1 as the main window paints it,
# measured with callgrind on an off-screen image (QT_QPA_PLATFORM=offscreen):
# the bar of ZoG-guo (a full repaint, one with nothing changed, one with
# nothing kept), then every stroke of the benchmark compositions and of the
# common words of bench/lookup/common_words.tsv: the paint with the stroke's
# new bar, and the paint after the pointer lit another key with the bar
# unchanged. Before the strokes the window's idle work, the bar's characters
# readied step by step, is counted apart: its steps, their total and the
# largest, and a stroke painted halfway through it.
#   scripts/paint-instructions.sh [--cold] [build-dir]
# --cold: without the idle work (the strokes as they cost without it).
# Ends with the budgets; exits 1 when one is over.
set -euo pipefail
cold=()
if [ "${1:-}" = --cold ]; then cold=(--cold); shift; fi
build=${1:-build}
driver="$build/bench/pages/paint_instructions"
[ -x "$driver" ] || { echo "paint-instructions: no $driver; build it first" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/cg.%p" "$driver" "${cold[@]}" "$here/bench/lookup/common_words.tsv" \
  >"$out/stdout" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
for name in $(ls "$out" | grep '^cg\.[0-9]*\.[0-9]*$' | sort -t. -k3,3n); do
  f="$out/$name"
  label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f" | awk '{print $1}')
  printf '%s\t%s\n' "$label" "${total:-0}"
  rm -f "$f"
done >"$out/all"
# The paints of the bar of ZoG-guo, one line each.
grep -v '#' "$out/all" | awk -F'\t' '{ printf "%-40s %7.3f M\n", $1, $2 / 1e6 }' | tee "$out/table"
# The idle work: its steps, their total and the largest, the stroke that came
# during it, and (outside valgrind's count) its time and memory.
{ grep '^idle step#' "$out/all" || true; } | awk -F'\t' '
  { n++; total += $2; if ($2 > most) most = $2 }
  END { if (n) printf "idle, characters readied: %d steps, %.3f M in all, largest step %.3f M\n", n, total / 1e6, most / 1e6 }'
{ grep '^during idle#' "$out/all" || true; } | awk -F'\t' '{ printf "paint of a stroke during the idle work (%s): %.3f M\n", $1, $2 / 1e6 }'
if [ ${#cold[@]} -eq 0 ]; then
  QT_QPA_PLATFORM=offscreen "$driver" "$here/bench/lookup/common_words.tsv" | sed -n 's/^idle: /idle, natively: /p'
fi
# The paints after the strokes: the median, the worst and how many are over
# the budget, for new bars and unchanged bars.
grep -v '^idle step#\|^during idle#' "$out/all" | grep '#' | awk -F'\t' '
  { split($1, p, "#"); kind = p[1]; n[kind]++; v[kind, n[kind]] = $2
    if ($2 > worst[kind]) { worst[kind] = $2; where[kind] = p[2] "#" p[3] }
    if ($2 > 1.5e6) over[kind]++ }
  END {
    for (kind in n) {
      m = n[kind]
      for (i = 1; i <= m; i++) s[i] = v[kind, i]
      for (i = 2; i <= m; i++) { x = s[i]; for (j = i - 1; j >= 1 && s[j] > x; j--) s[j + 1] = s[j]; s[j + 1] = x }
      printf "after each stroke, %-13s %4d paints: median %6.3f M, worst %6.3f M (%s), %d over 1.5 M\n",
        kind, m, s[int((m + 1) / 2)] / 1e6, worst[kind] / 1e6, where[kind], over[kind] + 0
      printf "%s\t%s\n", kind, worst[kind] >> "'"$out"'/worst"
    }
  }' | sort
# The budgets: every paint at most 1.5 M (a full repaint with the bar, and
# every paint after a stroke, new bar or unchanged), one with nothing changed
# at most 0.3 M.
{ cat "$out/table"; awk -F'\t' '{ printf "worst paint after a stroke, %s %.6f M\n", $1, $2 / 1e6 }' "$out/worst"; } | awk '
  function check(what, value, limit) {
    printf "budget %-40s %6.3f M of %4.2f M  %s\n", what, value, limit, value <= limit ? "ok" : "OVER"
    if (value > limit) over = 1
  }
  { value = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, ""); label = $0 }
  label == "full repaint (ZoG-guo, bar shown)" || label == "full repaint, nothing kept" { check(label, value, 1.5) }
  label ~ /^worst paint after a stroke/ { check(label, value, 1.5) }
  label == "no-change repaint" { check(label, value, 0.3) }
  END { exit over }'
