#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/) from the built programs
# on a fresh Xvfb display with openbox. Each part of the README adds a
# function below and its call at the end.
# Usage: scripts/screenshots.sh [build dir]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${KORVANE_SCREENSHOTS_ON_DISPLAY:-}" ]; then
  export KORVANE_SCREENSHOTS_ON_DISPLAY=1
  exec scripts/with-display.sh "$0" "$@"
fi
build="$(realpath "${1:-build}")"
out=docs/screenshots
mkdir -p "$out"

# wait_for_window <title> [seconds]: the window's id once it is shown.
wait_for_window() {
  local id=""
  for _ in $(seq 1 $((${2:-30} * 10))); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "screenshots: no window \"$1\"" >&2
  return 1
}

# shot_windows <file> <window id>...: the screen area of the windows with
# their window manager's frames.
shot_windows() {
  local file="$1"; shift
  local x0=100000 y0=100000 x1=0 y1=0
  for id in "$@"; do
    local info x y w h ext l r t b
    info="$(xwininfo -id "$id")"
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    h=$(awk '/Height:/ {print $NF}' <<<"$info")
    ext="$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
    IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
    (( x - l < x0 )) && x0=$((x - l))
    (( y - t < y0 )) && y0=$((y - t))
    (( x + w + r > x1 )) && x1=$((x + w + r))
    (( y + h + b > y1 )) && y1=$((y + h + b))
  done
  (( x0 < 0 )) && x0=0
  (( y0 < 0 )) && y0=0
  import -window root -crop "$((x1 - x0))x$((y1 - y0))+${x0}+${y0}" +repage "$out/$file"
  echo "screenshots: $out/$file"
}

# Pelmora: the start window and the browser with its start page, first run.
pelmora() {
  local config
  config="$(mktemp -d)"
  XDG_CONFIG_HOME="$config" "$build/quenda3/pelmora" 2>/dev/null &
  local pid=$!
  local main browser
  main="$(wait_for_window "股票与帮助")"
  browser="$(wait_for_window "Pelmora 起始页" 60)"
  sleep 1
  shot_windows pelmora.png "$main" "$browser"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$config"
}

pelmora
