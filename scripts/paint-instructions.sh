#!/usr/bin/env bash
# Instruction counts of painting page 拼1 with the candidate bar of ZoG-guo,
# measured with callgrind on an off-screen image (QT_QPA_PLATFORM=offscreen).
#   scripts/paint-instructions.sh [build-dir]
# Ends with the budgets; exits 1 when one is over.
set -euo pipefail
build=${1:-build}
driver="$build/bench/pages/paint_instructions"
[ -x "$driver" ] || { echo "paint-instructions: no $driver; build it first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/cg.%p" "$driver" >/dev/null 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
for name in $(ls "$out" | grep '^cg\.[0-9]*\.[0-9]*$' | sort -t. -k3,3n); do
  f="$out/$name"
  label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f" | awk '{print $1}')
  printf '%s\t%s\n' "$label" "${total:-0}"
done | awk -F'\t' '{ printf "%-40s %7.3f M\n", $1, $2 / 1e6 }' | tee "$out/table"
# The budgets: a full repaint with the bar at most 1.5 M, one with nothing
# changed at most 0.3 M.
awk '
  function check(what, value, limit) {
    printf "budget %-40s %6.3f M of %4.2f M  %s\n", what, value, limit, value <= limit ? "ok" : "OVER"
    if (value > limit) over = 1
  }
  { value = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, ""); label = $0 }
  label == "full repaint (ZoG-guo, bar shown)" || label == "full repaint, nothing kept" { check(label, value, 1.5) }
  label == "no-change repaint" { check(label, value, 0.3) }
  END { exit over }' "$out/table"
