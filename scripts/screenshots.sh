#!/usr/bin/env bash
# Takes the README's screenshots of quenda3's pages and of Pelmora into
# docs/screenshots/, on a fresh Xvfb display (1280x1024) with openbox. Needs a built tree and
# ImageMagick's `import`.
#
#   scripts/screenshots.sh [build dir]     (default: build)
#
# Each shot starts quenda3 on a page (KORVANE_START_PAGE), may hold a stroke
# with xdotool, and captures the window; Pelmora's shot starts pelmora. A
# page adds itself with a function shot_<name> and a line in SHOTS below.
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

# The x of the middle of key `column` of the standard keyboard's row `row`,
# from the page's stagger: rows 1 to 3 begin a half, three quarters and one
# and a quarter key further right; Tab, Caps and the left Shift are wide.
standard_key_x() {  # column row
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local w=$((WIDTH / 17))
  [ "$w" -ge 30 ] && w=$((w - 1))
  local stagger=(0 $((w / 2)) $((w / 2 + w / 4)) $((w + w / 4)) 0)
  echo $(($1 * w + ${stagger[$2]} + w / 2))
}

shot_standard_keyboard() {
  start_page 0
  visit_caption
  point_at "$(standard_key_x 0 2)" 5 2; xdotool click 1      # Caps: upper case, Caps lit
  point_at "$(standard_key_x 3 4)" 5 4; xdotool mousedown 1  # a stroke from the space bar ...
  point_at $MIDDLE 5 3                                       # ... held over row 3: the page menu
  capture standard-keyboard.png
  stop
  xdotool key Caps_Lock                                      # Caps Lock off again
}

# wait_for_window <title> <seconds>: the id of the shown window of that title.
wait_for_window() {
  local id=""
  for _ in $(seq 1 $(($2 * 10))); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "screenshots.sh: no window \"$1\"" >&2
  return 1
}

# capture_frames <file> <window id>...: the screen area of the windows with
# the window manager's frames around them.
capture_frames() {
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
  echo "wrote docs/screenshots/$file"
}

# Pelmora on its first run: the start window and the browser on its start page.
shot_pelmora() {
  local config pelmora_pid main browser
  config="$(mktemp -d)"
  xdotool mousemove 1270 1000
  XDG_CONFIG_HOME="$config" "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora_pid=$!
  main="$(wait_for_window "股票与帮助" 30)"
  browser="$(wait_for_window "Pelmora 起始页" 60)"
  sleep 1
  capture_frames pelmora.png "$main" "$browser"
  kill "$pelmora_pid" 2>/dev/null || true
  wait "$pelmora_pid" 2>/dev/null || true
  rm -rf "$config"
}

# Pelmora's pinyin pad over fcitx5's pinyin engine: "ni" typed, a stroke
# from h held over the vowel block's a key, the composition and its
# candidates below the edit pad. Without fcitx5 the pad is shown alone.
shot_pinyin_pad() {
  local config pelmora_pid fcitx_pid="" pad info x y
  config="$(mktemp -d)"
  mkdir -p "$config/fcitx5"
  printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=pinyin' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=pinyin' \
    'Layout=' '' '[GroupOrder]' '0=Default' >"$config/fcitx5/profile"
  if command -v fcitx5 >/dev/null; then
    XDG_CONFIG_HOME="$config" fcitx5 --disable=wayland,waylandim >/dev/null 2>&1 &
    fcitx_pid=$!
    sleep 2
  else
    echo "screenshots.sh: fcitx5 is missing; the pinyin pad is shown without it" >&2
  fi
  xdotool mousemove 1270 1000
  XDG_CONFIG_HOME="$config" KORVANE_PELMORA_PAD=pinyin QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx \
    "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora_pid=$!
  pad="$(wait_for_window "Korvane 拼音板 · 笔划设计 Korvane" 60)"
  sleep 1.5
  # Client twips to screen pixels: 15 to a pixel; while a stroke is held the
  # window slides, so the pointer goes half the way.
  info="$(xwininfo -id "$pad")"
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  xdotool mousemove $((x + 113)) $((y + 100)) mousedown 1        # n
  for i in 1 2 3 4 5 6; do xdotool mousemove $((x + 130 + i % 2)) $((y + 72)); sleep 0.05; done
  xdotool mouseup 1                                              # ... over i: "ni"
  sleep 0.5
  xdotool mousemove $((x + 226)) $((y + 66)) mousedown 1         # h
  for i in 1 2 3 4 5 6; do xdotool mousemove $((x + 229 + i % 2)) $((y + 54)); sleep 0.05; done
  sleep 0.5
  # The pad with its frame, and the candidates of the composition below it.
  info="$(xwininfo -id "$pad")"
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  import -window root -crop "446x$((186 + 26 + 44))+$((x - 4))+$((y - 26))" +repage "$out/pinyin-pad.png"
  echo "wrote docs/screenshots/pinyin-pad.png"
  xdotool mouseup 1
  kill "$pelmora_pid" 2>/dev/null || true
  wait "$pelmora_pid" 2>/dev/null || true
  if [ -n "$fcitx_pid" ]; then kill "$fcitx_pid" 2>/dev/null || true; wait "$fcitx_pid" 2>/dev/null || true; fi
  rm -rf "$config"
}

SHOTS=(standard_keyboard pelmora pinyin_pad)
for shot in "${SHOTS[@]}"; do "shot_$shot"; done
