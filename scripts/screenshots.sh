#!/usr/bin/env bash
# Takes the README's screenshots of quenda3's pages into docs/screenshots/,
# on a fresh Xvfb display (1280x1024) with openbox. Needs a built tree and
# ImageMagick's `import`.
#
#   scripts/screenshots.sh [build dir]     (default: build)
#
# Each shot starts quenda3 on a page (KORVANE_START_PAGE), may hold a stroke
# with xdotool, and captures the window. A page adds itself with a function
# shot_<name> and a line in SHOTS below.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
if [ -z "${KORVANE_SCREENSHOTS_DISPLAY:-}" ]; then
  export KORVANE_SCREENSHOTS_DISPLAY=1
  exec "$root/scripts/with-display.sh" "$0" "$build"
fi
command -v import >/dev/null || { echo "screenshots.sh: ImageMagick's import is missing (apt-get install imagemagick)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "screenshots.sh: xdotool is missing" >&2; exit 1; }
out="$root/docs/screenshots"
mkdir -p "$out"
quenda3="$build/quenda3/quenda3"
[ -x "$quenda3" ] || { echo "screenshots.sh: $quenda3 is not built" >&2; exit 1; }

# Window frame of quenda3 (FrameDecor): border and caption strip.
BORDER=4
CAPTION=31
pid=""
wid=""

start_page() {  # page index
  xdotool mousemove 640 3
  KORVANE_START_PAGE="$1" "$quenda3" >/dev/null 2>&1 &
  pid=$!
  wid="$(xdotool search --sync --pid "$pid" --onlyvisible 2>/dev/null | head -1)"
  sleep 0.5
}

stop() {
  xdotool mouseup 1 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Puts the pointer over client point (x, the middle of row `row` of a grid
# of `rows` rows). The window moves against the pointer, so the pointer is
# placed again, relative to the window, until the window stays.
point_at() {  # x rows row
  local h ch y
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  h=$((HEIGHT - 2 * BORDER - CAPTION))
  ch=$((h / $2))
  y=$((BORDER + CAPTION + $3 * ch + ch / 2))
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$wid" "$((BORDER + $1))" "$y"
    sleep 0.1
  done
}

# The x of the middle of column `column` of `columns`.
column_x() {  # columns column
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local cw=$((WIDTH / $1))
  echo $(($2 * cw + cw / 2))
}

# Once the pointer has been over the caption, the window follows it a
# quarter of the screen further right; with the pointer then at the client
# area's middle the full-width window lies wholly on the screen.
MIDDLE=640
visit_caption() {
  xdotool mousemove --window "$wid" 300 $((BORDER + 10))
  sleep 0.2
}

capture() {  # file name
  sleep 0.3
  import -window "$wid" "$out/$1"
  echo "wrote docs/screenshots/$1"
}

shot_keypad() {
  start_page 1
  point_at "$(column_x 5 0)" 4 0; xdotool click 1       # Num: the digit face
  visit_caption
  point_at "$(column_x 5 1)" 4 0; xdotool mousedown 1   # hold 7: the amount units show
  point_at $MIDDLE 4 1
  capture keypad.png
  stop
}

shot_stock_keypad() {
  start_page 2
  visit_caption
  point_at $MIDDLE 3 1
  capture stock-keypad.png
  stop
}

shot_radical_page() {
  start_page 3
  visit_caption
  point_at "$(column_x 10 2)" 3 0; xdotool mousedown 1  # a stroke from 勹肀 ...
  point_at $MIDDLE 3 1                                  # ... held over 口日: the mirror keys show
  capture radical-page.png
  stop
}

SHOTS=(keypad stock_keypad radical_page)
for shot in "${SHOTS[@]}"; do "shot_$shot"; done
