#!/usr/bin/env bash
# Instruction counts of painting page 拼1 as the main window paints it,
# measured with callgrind on an off-screen image (QT_QPA_PLATFORM=offscreen),
# with the window at its default size on screens of 1280x1024, 1920x1080,
# 3840x2160 and 2560x1440 at scale 2 (Xft.dpi 192), or those given (WxH, or
# WxH@N at N device pixels to the painters' pixel), from the window's start:
# its first paint, its idle work (counted apart: its steps, their total and
# the largest), the first bar after start, the bar of ZoG-guo (a repaint
# with the new bar, one with nothing changed, one with nothing kept), then
# every stroke of the benchmark compositions and of the common words of
# bench/lookup/common_words.tsv: the paint with the stroke's new bar, and
# the paint after the pointer lit another key with the bar unchanged.
# Outside valgrind the same run gives the process's PSS at the first paint
# and after 500 strokes (and of it, the pages of the dictionary libraries'
# data the lookups have read), and the CPU time of the idle work.
#   scripts/paint-instructions.sh [--cold] [--screens "WxH[@N] ..."] [build-dir]
# --cold: without the idle work (the strokes as they cost without it).
# Ends with the budgets of each screen; exits 1 when one is over.
set -euo pipefail
cold=()
screens="1280x1024 1920x1080 3840x2160 2560x1440@2"
while [ $# -gt 0 ]; do
  case "$1" in
    --cold) cold=(--cold); shift ;;
    --screens) screens=$2; shift 2 ;;
    *) break ;;
  esac
done
build=${1:-build}
driver="$build/bench/pages/paint_instructions"
[ -x "$driver" ] || { echo "paint-instructions: no $driver; build it first" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One screen: its table, idle figures, stroke figures and budgets, each line
# led by the screen's size. Returns 1 when a budget is over.
measure() {
  local screen=$1 dir="$out/$1"
  local size=${screen%@*} scale=1 over=0
  [ "$size" = "$screen" ] || scale=${screen#*@}
  mkdir -p "$dir"
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$dir/cg.%p" "$driver" "${cold[@]}" --screen="$size" --scale="$scale" \
    "$here/bench/lookup/common_words.tsv" >"$dir/stdout" 2>"$dir/log" || { cat "$dir/log" >&2; return 1; }
  sed -n 's/^screen /screen /p' "$dir/stdout"
  for name in $(ls "$dir" | grep '^cg\.[0-9]*\.[0-9]*$' | sort -t. -k3,3n); do
    f="$dir/$name"
    # (the label is near the top; the totals, at the end, are read from the end)
    label=$(sed -n '/^desc: Trigger: Client Request: /{s///p;q}' "$f")
    total=$(tail -n 5 "$f" | sed -n 's/^totals: //p' | awk '{print $1}')
    printf '%s\t%s\n' "$label" "${total:-0}"
    rm -f "$f"
  done >"$dir/all"
  # The paints of the bar of ZoG-guo, one line each.
  grep -v '#' "$dir/all" | awk -F'\t' '{ printf "%-40s %7.3f M\n", $1, $2 / 1e6 }' | tee "$dir/table"
  # The idle work: its steps, their total and the largest, and (outside
  # valgrind's count) its CPU time; the memory at the first paint and after
  # 500 strokes.
  { grep '^idle step#' "$dir/all" || true; } | awk -F'\t' '
    { n++; total += $2; if ($2 > most) most = $2 }
    END { if (n) printf "idle, readied: %d steps, %.3f M in all, largest step %.3f M\n", n, total / 1e6, most / 1e6 }'
  QT_QPA_PLATFORM=offscreen "$driver" "${cold[@]}" --screen="$size" --scale="$scale" \
    "$here/bench/lookup/common_words.tsv" | sed -n 's/^idle: /idle, natively: /p; s/^memory: /memory, natively: /p' |
    tee "$dir/native"
  # The paints after the strokes: the median, the worst and how many are
  # over the budget, for new bars and unchanged bars.
  grep -v '^idle step#' "$dir/all" | grep '#' | awk -F'\t' '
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
        printf "%s\t%s\n", kind, worst[kind] >> "'"$dir"'/worst"
      }
    }' | sort
  # The budgets: every paint at most 1.5 M (a full repaint with the bar, and
  # every paint after a stroke, new bar or unchanged), one with nothing
  # changed at most 0.3 M, the first bar after start at most 5 M; the PSS
  # after 500 strokes at most 4 MiB above that at the first paint, the idle
  # work's CPU at most 0.3 s.
  { cat "$dir/table"; awk -F'\t' '{ printf "worst paint after a stroke, %s %.6f M\n", $1, $2 / 1e6 }' "$dir/worst"; } | awk '
    function check(what, value, limit) {
      printf "budget %-40s %6.3f M of %4.2f M  %s\n", what, value, limit, value <= limit ? "ok" : "OVER"
      if (value > limit) over = 1
    }
    { value = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, ""); label = $0 }
    label == "full repaint (ZoG-guo, bar shown)" || label == "full repaint, nothing kept" { check(label, value, 1.5) }
    label ~ /^worst paint after a stroke/ { check(label, value, 1.5) }
    label == "no-change repaint" { check(label, value, 0.3) }
    label == "first bar after start" { check(label, value, 5) }
    END { exit over }' || over=1
  awk -v screen="$screen" '
    function check(what, value, limit, unit) {
      printf "budget %-40s %6.3f %s of %4.2f %s  %s\n", what, value, unit, limit, unit, value <= limit ? "ok" : "OVER"
      if (value > limit) over = 1
    }
    /^memory, natively:/ { match($0, /\(\+?-?[0-9.]+ MiB\)/); v = substr($0, RSTART + 1, RLENGTH - 6); check("PSS after 500 strokes less at first paint", v + 0, 4, "MiB")
      match($0, /after [0-9]+ strokes [0-9.]+ MiB/); split(substr($0, RSTART, RLENGTH), a, " ")
      if (screen == "1280x1024" || screen == "1920x1080") check("PSS after 500 strokes", a[4] + 0, 16, "MiB") }
    /^idle, natively:/ { match($0, /CPU [0-9.]+ s/); check("CPU of the idle work", substr($0, RSTART + 4, RLENGTH - 6) + 0, 0.3, "s") }
    END { exit over }' "$dir/native" || over=1
  return $over
}

# The screens measured side by side (each run is one process of its own).
status=0
for screen in $screens; do
  # (the subshell must not remove the shared folder on its way out)
  ( trap - EXIT; if measure "$screen" >"$out/$screen.report" 2>&1; then echo 0; else echo 1; fi >"$out/$screen.status" ) &
done
wait
for screen in $screens; do
  sed "s/^/[$screen] /" "$out/$screen.report"
  [ "$(cat "$out/$screen.status")" = 0 ] || status=1
done
# Screen by screen: the memory and the idle work; the first bar after
# start; the paints after the strokes: new bar, unchanged bar and the worst
# of both.
echo "memory and idle work (natively):"
for screen in $screens; do
  sed -n 's/^memory, natively: /  '"$screen"' /p; s/^idle, natively: /  '"$screen"' idle: /p' "$out/$screen.report" |
    sed 's/; kept:[^;]*;/;/'
done
echo "first bar after start:"
for screen in $screens; do
  sed -n 's/^first bar after start  */  '"$screen"' /p' "$out/$screen.report"
done
echo "paints after a stroke (median, worst, count over 1.5 M):"
for screen in $screens; do
  awk -v screen="$screen" '
    /^after each stroke, / {
      kind = $4 == "new" ? "new bar" : "unchanged bar"
      line = line sprintf("  %s %s M, %s M, %d over;", kind, $9, $12, $(NF - 3))
      if ($12 + 0 > worst) worst = $12 + 0
    }
    END { printf "  %-12s%s  worst %.3f M\n", screen, line, worst }' "$out/$screen.report"
done
exit $status
