#!/usr/bin/env bash
# Screenshots of quenda3's pages for the README: starts quenda3 on a fresh
# Xvfb display beside the receiving test program, writes with real pointer
# strokes, switches pages through the page menu and saves the window as
# docs/screenshots/<page>.png.
#
#   scripts/screenshots.sh [build dir]      (default: build)
#
# Needs a built tree (quenda3 and tests/support/korvane_receiver), xdotool
# and ImageMagick's import (scripts/install-deps.sh installs both).
#
# To add a page: write a shot_<name> function below (reach the page with
# menu_to or with the page's own keys, draw what it should show, then call
# save <name>) and add it to the list at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$root/docs/screenshots"

if [ -z "${KORVANE_SCREENSHOT_DISPLAY:-}" ]; then
  exec env KORVANE_SCREENSHOT_DISPLAY=1 "$root/scripts/with-display.sh" "$0" "$build"
fi
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"

# The client area of quenda3 starts 4 pixels in and below its 31-pixel caption.
border=4
caption=31

"$build/tests/support/korvane_receiver" "/tmp/korvane-screenshots-receiver.$$.log" >/dev/null 2>&1 &
receiver=$!
"$build/quenda3/quenda3" >/tmp/korvane-screenshots-quenda3.$$.log 2>&1 &
quenda3=$!
trap 'kill $quenda3 $receiver 2>/dev/null || true' EXIT

wait_window() {  # pid -> window id
  local w=""
  for _ in $(seq 1 100); do
    w="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "screenshots: no window of process $1" >&2
  return 1
}
receiver_window="$(wait_window $receiver)"
window="$(wait_window $quenda3)"
xdotool windowactivate --sync "$receiver_window" 2>/dev/null || true
sleep 0.5

geometry() {  # sets X Y WIDTH HEIGHT of quenda3's window
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Puts the pointer over client point (cx, cy). The window follows the
# pointer (it moves by half the pointer's client position), so the pointer
# is placed again until the window stays where it is.
point_at() {
  local cx=$1 cy=$2 last=""
  for _ in $(seq 1 12); do
    geometry
    local now="$X,$Y,$WIDTH,$HEIGHT"
    [ "$now" = "$last" ] && return 0
    last=$now
    local sx=$((X + border + cx)) sy=$((Y + border + caption + cy))
    xdotool mousemove -- $((sx < 0 ? 0 : sx)) $((sy < 0 ? 0 : sy))
    sleep 0.06
  done
}

# The middle of cell (c, r) of a board of `columns` x `rows` equal cells.
cell_point() {  # c r columns rows -> "cx cy"
  geometry
  local w=$((WIDTH / $3)) h=$(((HEIGHT - 2 * border - caption) / $4))
  echo "$(($1 * w + w / 2)) $(($2 * h + h / 2))"
}

# A stroke over the cells of a board: press on the first, dwell on every
# cell with a few pointer moves, release on the last.
#   stroke columns rows c0 r0 c1 r1 ...
stroke() {
  local columns=$1 rows=$2
  shift 2
  # shellcheck disable=SC2046
  point_at $(cell_point "$1" "$2" "$columns" "$rows")
  xdotool mousedown 1
  sleep 0.05
  while [ $# -ge 2 ]; do
    local p
    p=($(cell_point "$1" "$2" "$columns" "$rows"))
    for dx in -6 -2 2 6; do
      point_at $((p[0] + dx)) "${p[1]}"
    done
    shift 2
  done
  xdotool mouseup 1
  sleep 0.3
}

# Ten-column pages (PY3, 英1, 拼1): 10 x 6 cells.
ten() { stroke 10 6 "$@"; }
# The page menu of the ten-column pages: a stroke from Space (8,4) to the
# cell of the page: 拼1 (7,3), 形 (8,3), 数 (9,3), PY3 (7,4), 英2 (9,4),
# 英1 (7,5), 拼2 (8,5), 标 (9,5).
menu_to() { ten 8 4 "$1" "$2"; }

save() {  # name
  sleep 0.4
  geometry
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
  echo "screenshots: $out/$1.png"
}

# Moves the pointer off the window so that no key is lit.
park() {
  geometry
  xdotool mousemove -- $((X + WIDTH / 2 < 0 ? 0 : X + WIDTH / 2)) $((Y + HEIGHT + 40))
  sleep 0.3
}

shot_pinyin1() {
  menu_to 7 3
  # zhong: z, over the zh mark left of it, up to the finals o and ng.
  ten 1 4 0 4 0 4 3 5 3 5 0 5 0 5
  # guo: g, up to the finals u and o.
  ten 4 3 4 2 4 1 3 1 3 1 3 0 3 0
  park
  save pinyin1
  ten 0 0  # Esc clears the composition
}

shot_english1() {
  menu_to 7 5
  ten 5 3 4 2 4 1 4 1 3 0 3 0
  park
  save english1
  ten 0 0
}

shot_py3() {
  menu_to 7 4
  park
  save py3
  menu_to 7 3
}

for shot in shot_pinyin1 shot_english1 shot_py3; do
  "$shot"
done
