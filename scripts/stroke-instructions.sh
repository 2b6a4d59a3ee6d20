#!/usr/bin/env bash
# Instruction counts of every stroke of the benchmark compositions and of the
# common words of bench/lookup/common_words.tsv (or of the compositions
# given), measured with callgrind over the real libraries; then a stroke that
# changes nothing, the first and the one after 10,000 more. The compositions
# follow one another on one frame, as in the program; --fresh gives each a
# frame of its own.
#   scripts/stroke-instructions.sh [build-dir] [--fresh] [composition ... | --words FILE]
# Ends with the worst stroke and the budgets; exits 1 when one is over.
set -euo pipefail
build=${1:-build}
shift || true
fresh=()
if [ "${1:-}" = --fresh ]; then
  fresh=(--fresh)
  shift
fi
driver="$build/bench/lookup/stroke_instructions"
[ -x "$driver" ] || { echo "stroke-instructions: no $driver; build it first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$(cd "$(dirname "$0")/.." && pwd)
run() {
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.%p" "$driver" "$@" \
    >/dev/null 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
}
if [ $# -eq 0 ]; then
  run "${fresh[@]}" --words "$here/bench/lookup/common_words.tsv"
  run --idle 10000
else
  run "${fresh[@]}" "$@"
fi
# One dump per stroke, in order: its label and its total of instructions.
for name in $(ls "$out" | grep '^cg\.[0-9]*\.[0-9]*$' | sort -t. -k2,2n -k3,3n); do
  f="$out/$name"
  label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f" | awk '{print $1}')
  printf '%s\t%s\n' "$label" "${total:-0}"
done | awk -F'\t' '
  { split($1, p, "#"); c = p[1]; n = p[2]
    if (c != last && last != "") { printf "%-48s all %6.2f M  max %5.2f M\n", last, sum / 1e6, max / 1e6; sum = 0; max = 0 }
    last = c; sum += $2; if ($2 > max) max = $2
    printf "  %-46s stroke %2d %6.3f M\n", c, n, $2 / 1e6 }
  END { if (last != "") printf "%-48s all %6.2f M  max %5.2f M\n", last, sum / 1e6, max / 1e6 }' | tee "$out/table"
# The budgets: no stroke above 0.6 M, the 9-syllable composition in all at
# most 6 M, lai-loG-qu-mai 1.8 M, ZoG-guo 0.5 M; a stroke after 10,000 that
# change nothing within 10% of the first.
awk '
  function check(what, value, limit) {
    printf "budget %-52s %5.2f M of %4.2f M  %s\n", what, value, limit, value <= limit ? "ok" : "OVER"
    if (value > limit) over = 1
  }
  $1 != "idle" && $2 == "stroke" && $4 + 0 > worst { worst = $4 + 0; worstLabel = $1 " stroke " $3 }
  $1 == "idle" && $2 == "stroke" { if (first == "") first = $4 + 0; else { last = $4 + 0; lastN = $3 } }
  $1 !~ /^ / && $2 == "all" {
    if ($1 == "wo-meN-miG-tiaN-yi-qi-qu-bei-jiG-kaN-diaN-yiG") check($1 " (max)", $6, 0.6)
    if ($1 == "ZoG-hua-reN-miN-goG-he-guo-waN-sui") { check($1 " (max)", $6, 0.6); check($1 " (all)", $3, 6.0) }
    if ($1 == "lai-loG-qu-mai") check($1 " (all)", $3, 1.8)
    if ($1 == "ZoG-guo") check($1 " (all)", $3, 0.5)
  }
  END {
    printf "worst stroke: %s, %.3f M\n", worstLabel, worst
    check("every stroke (max)", worst, 0.6)
    if (last != "") check("stroke " lastN " past the last syllable (first x 1.1)", last, first * 1.1)
    exit over
  }' "$out/table"
