#!/usr/bin/env bash
# Screenshots of quenda3's pages for the README: starts quenda3 on a fresh
# Xvfb display beside the receiving test program, writes with real pointer
# strokes, switches pages through the page menu and saves the window as
# docs/screenshots/<page>.png; last, Pelmora's windows as pelmora.png and
# its pinyin pad and shape-code pad as pinyin-pad.png and shape-code-pad.png,
# and the shape-code pad composing with a table input method as
# shape-code-hints.png.
#
#   scripts/screenshots.sh [build dir]      (default: build)
#   KORVANE_SHOTS="pinyin1 keypad" scripts/screenshots.sh   (only these)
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
  # The screen people have: full HD unless KORVANE_DISPLAY_SIZE says otherwise.
  exec env KORVANE_SCREENSHOT_DISPLAY=1 KORVANE_DISPLAY_SIZE="${KORVANE_DISPLAY_SIZE:-1920x1080}" \
    "$root/scripts/with-display.sh" "$0" "$build"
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
# quenda3 starts the companion program; a stand-in first on its PATH keeps
# pelmora's windows out of the pages' shots (pelmora has a shot of its own).
quiet="$(mktemp -d)"
printf '#!/bin/sh\nexit 0\n' >"$quiet/pelmora"
chmod +x "$quiet/pelmora"
KORVANE_PROGRAM_DIR="$quiet" PATH="$quiet:$PATH" "$build/quenda3/quenda3" >/tmp/korvane-screenshots-quenda3.$$.log 2>&1 &
quenda3=$!
trap 'kill $quenda3 $receiver 2>/dev/null || true; rm -rf "$quiet"' EXIT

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

geometry
home_x=$X
home_y=$Y
moves=0

# Moves the pointer onto client point (cx, cy) of quenda3 in one move. The
# window follows the pointer: it moves to its home position less half the
# client point, which the next move waits for.
move_to() {
  local cx=$1 cy=$2
  geometry
  local sx=$((X + border + cx)) sy=$((Y + border + caption + cy))
  # A point left of the screen is approached from its edge, one pixel in and
  # out in turn so that every move is a move.
  moves=$((moves + 1))
  xdotool mousemove -- $((sx < 0 ? moves % 2 : sx)) $((sy < 0 ? 0 : sy))
  local want="$((home_x - (cx >> 1))),$((home_y - (cy >> 1)))"
  for _ in $(seq 1 30); do
    geometry
    [ "$X,$Y" = "$want" ] && return 0
    sleep 0.01
  done
}
# Leaves the pointer resting on client point (cx, cy): after a move the
# window stands where that point stays under the pointer, and the next move
# puts the pointer on it (a few more when the screen edge was in the way).
# Presses and releases happen where it rests.
point_at() {
  for _ in $(seq 1 12); do
    move_to "$1" "$2"
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=' | sed 's/^/mouse_/')"
    geometry
    if [ $((mouse_X - X - border)) -eq "$1" ] && [ $((mouse_Y - Y - border - caption)) -eq "$2" ]; then
      return 0
    fi
  done
  echo "screenshots: the pointer does not settle on client point $1,$2" >&2
}

# The middle of cell (c, r) of a board of `columns` x `rows` equal cells.
cell_point() {  # c r columns rows -> "cx cy"
  geometry
  local w=$(((WIDTH - 2 * border) / $3)) h=$(((HEIGHT - 2 * border - caption) / $4))
  echo "$(($1 * w + w / 2)) $(($2 * h + h / 2))"
}

# A stroke over the cells of a board: press on the first cell, travel to
# each next one in four steps and rest there with three small moves,
# release on the last.
#   stroke columns rows c0 r0 c1 r1 ...
stroke() {
  local columns=$1 rows=$2
  shift 2
  local p q
  read -r -a p <<<"$(cell_point "$1" "$2" "$columns" "$rows")"
  shift 2
  point_at "${p[0]}" "${p[1]}"
  xdotool mousedown 1
  sleep 0.03
  while [ $# -ge 2 ]; do
    read -r -a q <<<"$(cell_point "$1" "$2" "$columns" "$rows")"
    for s in 1 2 3 4; do
      p=($((p[0] + (q[0] - p[0]) / (5 - s))) $((p[1] + (q[1] - p[1]) / (5 - s))))
      move_to "${p[0]}" "${p[1]}"
    done
    for d in 2 4 6; do move_to $((q[0] + d)) "${q[1]}"; done
    p=($((q[0] + 6)) "${q[1]}")
    shift 2
  done
  point_at "${p[0]}" "${p[1]}"
  xdotool mouseup 1
  sleep 0.2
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

# Rests the pointer on the left end of row 5, where no key lies on these
# pages once a stroke has moved the anchor column right of 2: the window
# then stands at its home column and no key is lit.
park() {
  geometry
  point_at 1 $(((HEIGHT - 2 * border - caption) - 16))
}

# Ends the composition: a stroke from Backspace to the cell above its left
# neighbour sends Esc and clears it.
cancel() { ten 9 3 8 2; }

shot_pinyin1() {
  menu_to 7 3
  cancel  # a composition left by the pages before
  ten 1 4 0 4 0 5 3 5 0 5  # zhong: z, the zh mark left of it, the finals ng, o, ng
  ten 4 3 4 4 4 5 5 5      # guo: g, down over the finals u and o
  park
  save pinyin1
  cancel
}

# The README's first word, one picture in two parts: the page after the
# stroke for zhong, with that stroke drawn over it, then the page after the
# stroke for guo (the finals row has moved under g) with that stroke and the
# tap on the bar. ImageMagick's convert draws the marks.
shot_first_word() {
  menu_to 7 3
  cancel
  ten 1 4 0 4 0 5 3 5 0 5  # zhong
  # The pointer rests at the left end of the bar, where it lights no key.
  point_at 1 8
  save first-word-zhong
  ten 4 3 4 4 4 5 5 5      # guo
  point_at 1 8
  save first-word-guo
  cancel
  geometry
  local w=$(((WIDTH - 2 * border) / 10)) h=$(((HEIGHT - 2 * border - caption) / 6))
  # The middle of cell (c, r) in a picture of the window, nudged by (dx, dy).
  at() { echo "$((border + $1 * w + w / 2 + ${3:-0})),$((border + caption + $2 * h + h / 2 + ${4:-0}))"; }
  # A path as one line per leg (convert's polyline misdraws straight runs).
  legs() {
    local out="" last=""
    for p in "$@"; do
      [ -n "$last" ] && out="$out line $last $p"
      last=$p
    done
    echo "$out"
  }
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  local red='#d00000' blue='#0030e0' green='#008000'
  local zhong
  zhong="$(legs "$(at 1 4)" "$(at 0 4)" "$(at 0 5 0 -8)" "$(at 3 5 0 -8)" "$(at 3 5 0 8)" "$(at 0 5 0 8)")"
  convert "$out/first-word-zhong.png" \
    -fill none -strokewidth 5 -stroke "$red" -draw "$zhong" \
    -strokewidth 3 -fill "$red" -draw "circle $(at 1 4) $(at 1 4 10)" -fill none \
    -draw "circle $(at 0 5 0 -8) $(at 0 5 18 -8)" -draw "circle $(at 3 5 0 -8) $(at 3 5 18 -8)" \
    -draw "rectangle $(at 0 5 -26 -26) $(at 0 5 26 26)" \
    -stroke none -font "$font" -pointsize 24 -fill "$red" \
    -annotate +$((border + w + 24))+$((border + caption + 4 * h + 30)) '1' \
    "/tmp/korvane-first-word-1.$$.png"
  local guo
  guo="$(legs "$(at 4 3)" "$(at 4 4)" "$(at 4 5)" "$(at 5 5)")"
  convert "$out/first-word-guo.png" \
    -fill none -strokewidth 5 -stroke "$blue" -draw "$guo" \
    -strokewidth 3 -fill "$blue" -draw "circle $(at 4 3) $(at 4 3 10)" -fill none \
    -draw "circle $(at 5 5) $(at 5 5 18)" -draw "rectangle $(at 5 5 -26 -26) $(at 5 5 26 26)" \
    -stroke "$green" -draw "rectangle $((border + 2)),$((border + caption + 2)) $((border + 2 * w - 8)),$((border + caption + h - 4))" \
    -stroke none -font "$font" -pointsize 24 -fill "$blue" \
    -annotate +$((border + 4 * w + 24))+$((border + caption + 3 * h + 30)) '2' \
    -fill "$green" -annotate +$((border + 2 * w))+$((border + caption + h / 2 + 10)) '3' \
    "/tmp/korvane-first-word-2.$$.png"
  convert "/tmp/korvane-first-word-1.$$.png" "/tmp/korvane-first-word-2.$$.png" \
    -background white -append -gravity south -splice 0x100 -gravity northwest \
    -font "$font" -pointsize 19 -fill black \
    -annotate +12+$((2 * HEIGHT + 8)) '1  zhong: press on z (dot), slide onto the key left of it (zh), down to ng and rest (ring), right to o and rest, back to ng, let go (square).' \
    -annotate +12+$((2 * HEIGHT + 38)) '2  guo: the finals now stand under g. Press on g, slide down over u to o, rest on o, let go.' \
    -annotate +12+$((2 * HEIGHT + 68)) '3  tap 中国 at the left of the top row: it is typed into the program you were using.' \
    "$out/first-word.png"
  rm -f "$out/first-word-zhong.png" "$out/first-word-guo.png" /tmp/korvane-first-word-[12].$$.png
  echo "screenshots: $out/first-word.png (annotated)"
}

# 中国 picked from the bar of 拼1 and typed into the receiving window (both
# characters go out on spare keycodes, the second behind Shift).
shot_typed() {
  # quenda3 stays at its home across the lower half of the screen (it rises
  # by half the pointer's height in it while it follows the pointer); the
  # receiving window goes to the top of the screen, out from under it.
  xdotool windowmove "$receiver_window" 60 60
  # On 拼1 whatever page the shot before left: the strokes below are 拼1's.
  restart_on_page 9
  cancel
  # The receiver empty: a shot before may have typed into it.
  xdotool key ctrl+a BackSpace
  ten 1 4 0 4 0 5 3 5 0 5  # zhong
  ten 4 3 4 4 4 5 5 5      # guo
  point_at 20 $(cell_point 0 0 10 6 | cut -d' ' -f2)  # the first item of the bar
  xdotool mousedown 1
  sleep 0.03
  xdotool mouseup 1
  park
  sleep 1
  # The receiving window's own picture: its geometry as xdotool gives it
  # leaves out the window manager's title bar, and a crop of the screen
  # there would take a strip below the window.
  import -window "$receiver_window" "$out/typed.png"
  echo "screenshots: $out/typed.png"
}

shot_english1() {
  menu_to 7 5
  for key in "5 3" "2 2" "8 3" "8 3" "8 2"; do  # h e l l o, one tap each
    # shellcheck disable=SC2086
    ten $key
  done
  park
  save english1
  cancel
}

shot_py3() {
  menu_to 7 4
  park
  save py3
  menu_to 7 3
}

# settle_at: puts the pointer over client point (cx, cy), as the
# eleven-column shots were made with. The window follows the
# pointer (it moves by half the pointer's client position), so the pointer
# is placed again until the window stays where it is. Where the point would
# lie left of or above the screen, the pointer waits at the screen's edge,
# stepping by a pixel so that every placement moves it and the window goes on
# following.
settle_at() {
  local cx=$1 cy=$2 last=""
  for _ in $(seq 1 30); do
    geometry
    local sx=$((X + border + cx)) sy=$((Y + border + caption + cy)) clipped=0
    [ $sx -lt 0 ] && { sx=0; clipped=1; }
    [ $sy -lt 0 ] && { sy=0; clipped=1; }
    if [ "$sx,$sy" = "$last" ]; then
      [ $clipped = 0 ] && return 0
      if [ $sx = 0 ]; then sx=1; else sy=1; fi
    fi
    last="$sx,$sy"
    xdotool mousemove -- $sx $sy
    sleep 0.08
  done
}

# A stroke over the cells of a board: press on the first, dwell on every
# cell with a few pointer moves, release on the last.
#   stroke_resting columns rows c0 r0 c1 r1 ...
stroke_resting() {
  local columns=$1 rows=$2
  shift 2
  # shellcheck disable=SC2046
  settle_at $(cell_point "$1" "$2" "$columns" "$rows")
  xdotool mousedown 1
  sleep 0.05
  while [ $# -ge 2 ]; do
    local p
    p=($(cell_point "$1" "$2" "$columns" "$rows"))
    for dx in -6 -2 2 6; do
      settle_at $((p[0] + dx)) "${p[1]}"
    done
    shift 2
  done
  xdotool mouseup 1
  sleep 0.3
}

# Eleven-column pages (拼2, 英2): 11 x 5 cells.
eleven() { stroke_resting 11 5 "$@"; }

# expect_title <name> <title>: the page shot as <name>.png is the one its
# caption in the README names: quenda3's window title is the composition
# that page spelled from the strokes (another page spells them otherwise).
# Ends the script when it is not.
expect_title() {
  local shown
  shown="$(xdotool getwindowname "$window" 2>/dev/null || true)"
  if [ "$shown" != "$2" ]; then
    echo "screenshots: $1.png shows the title \"$shown\", not \"$2\": not the page its caption names" >&2
    exit 1
  fi
}

# Brings the window back next to its home position (the pointer on the top
# left corner of the client area, where a bar covers the key it lights),
# then moves the pointer off the window without crossing it.
home_and_park() {
  settle_at 1 1
  geometry
  xdotool mousemove -- $((X + WIDTH / 2 < 0 ? 0 : X + WIDTH / 2)) $((Y + HEIGHT + 40))
  sleep 0.3
}

shot_pinyin2() {
  restart_on_page 6
  # A stroke held from x down into the finals of row 4 shows the finals
  # around the anchor column.
  # shellcheck disable=SC2046
  settle_at $(cell_point 1 3 11 5)
  xdotool mousedown 1
  sleep 0.05
  local p
  p=($(cell_point 1 4 11 5))
  for dx in -6 -2 2 6; do settle_at $((p[0] + dx)) "${p[1]}"; done
  save pinyin2-stroke
  xdotool mouseup 1
  sleep 0.3
  # A fresh page: the composition that stroke began is gone (the title
  # check below is made on the page of the same number).
  restart_on_page 6
  # ni: n, up to the final i; the candidates fill row 0.
  eleven 8 2 8 1
  home_and_park
  save pinyin2
  expect_title pinyin2 "ni"
}

shot_english2() {
  restart_on_page 7
  # he: h, over t, up to the final e.
  eleven 5 3 5 2 5 1
  home_and_park
  save english2
  expect_title english2 "hte"
}

# wait_titled <title> <seconds>: the id of the shown window of that title.
wait_titled() {
  local w=""
  for _ in $(seq 1 $(($2 * 10))); do
    w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "screenshots: no window \"$1\"" >&2
  return 1
}

# save_frames <name> <window id>...: the screen area of the windows with the
# window manager's frames around them, as docs/screenshots/<name>.png.
save_frames() {
  local name="$1"; shift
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
  import -window root -crop "$((x1 - x0))x$((y1 - y0))+${x0}+${y0}" +repage "$out/$name.png"
  echo "wrote docs/screenshots/$name.png"
}

# Pelmora on its first run: the start window and the browser on its start
# page, with quenda3 and the receiver gone from the screen.
shot_pelmora() {
  kill $quenda3 $receiver 2>/dev/null || true
  wait $quenda3 $receiver 2>/dev/null || true
  local config pelmora main browser
  config="$(mktemp -d)"
  xdotool mousemove 1270 1000
  XDG_CONFIG_HOME="$config" "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora=$!
  main="$(wait_titled "股票与帮助" 30)"
  browser="$(wait_titled "Pelmora 起始页" 60)"
  sleep 1
  save_frames pelmora "$main" "$browser"
  kill $pelmora 2>/dev/null || true
  wait $pelmora 2>/dev/null || true
  rm -rf "$config"
}

# Starts quenda3 afresh on page $1 (KORVANE_START_PAGE).
restart_on_page() {
  kill $quenda3 2>/dev/null || true
  wait $quenda3 2>/dev/null || true
  KORVANE_START_PAGE=$1 KORVANE_PROGRAM_DIR="$quiet" PATH="$quiet:$PATH" "$build/quenda3/quenda3" >>/tmp/korvane-screenshots-quenda3.$$.log 2>&1 &
  quenda3=$!
  window="$(wait_window $quenda3)"
  sleep 0.5
}

# Once the pointer has been over the caption, the window follows it a
# quarter of the screen width further right: with the pointer then in the
# middle of the client area, a window as wide as the screen lies wholly on it.
visit_caption() {
  geometry
  xdotool mousemove -- $((X + 300)) $((Y + border + 10))
  sleep 0.2
}
middle_of_row() {  # r rows -> "cx cy"
  geometry
  echo "$((WIDTH / 2)) $(( $1 * ((HEIGHT - 2 * border - caption) / $2) + (HEIGHT - 2 * border - caption) / $2 / 2 ))"
}

shot_keypad() {
  restart_on_page 1
  # shellcheck disable=SC2046
  point_at $(cell_point 0 0 5 4)  # Num: the digit face
  xdotool click 1
  visit_caption
  # A digit held shows the amount units in the outer columns.
  # shellcheck disable=SC2046
  point_at $(cell_point 1 0 5 4)
  xdotool mousedown 1
  # shellcheck disable=SC2046
  point_at $(middle_of_row 1 4)
  save keypad
  xdotool mouseup 1
  sleep 0.3
}

shot_stock_keypad() {
  restart_on_page 1
  # shellcheck disable=SC2046
  point_at $(cell_point 4 1 5 4)  # 股 on the navigation face
  xdotool click 1
  sleep 0.3
  visit_caption
  # shellcheck disable=SC2046
  point_at $(middle_of_row 1 3)
  save stock-keypad
}

shot_radical_page() {
  restart_on_page 3
  visit_caption
  # A stroke held from a radical key shows the mirror keys in the outer columns.
  # shellcheck disable=SC2046
  point_at $(cell_point 2 0 10 3)
  xdotool mousedown 1
  # shellcheck disable=SC2046
  point_at $(middle_of_row 1 3)
  save radical-page
  xdotool mouseup 1
  sleep 0.3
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
    echo "screenshots: fcitx5 is missing; the pinyin pad is shown without it" >&2
  fi
  xdotool mousemove 1270 1000
  XDG_CONFIG_HOME="$config" KORVANE_PELMORA_PAD=pinyin QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx \
    "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora_pid=$!
  pad="$(wait_titled "Korvane 拼音板 · 笔划设计 Korvane" 60)"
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

# Pelmora's shape-code pad, opened at start: a tap on o1, then a stroke
# held from a2 towards i2 (the right panel mirrors columns e and i over the
# candidate pad). The pad is small: shown at twice its size.
shot_shape_code_pad() {
  local config pelmora pad px py
  config="$(mktemp -d)"
  XDG_CONFIG_HOME="$config" KORVANE_PELMORA_PAD=shapecode "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora=$!
  pad="$(wait_titled "形码笔画输入板 — 字根笔画设计" 30)"
  sleep 1
  # The client area's corner on the screen; the grid begins 48 pixels in.
  corner() {
    px=$(xwininfo -id "$pad" | awk '/Absolute upper-left X/ {print $NF}')
    py=$(xwininfo -id "$pad" | awk '/Absolute upper-left Y/ {print $NF}')
  }
  corner
  xdotool mousemove $((px + 48 + 67)) $((py + 13)) click 1  # o1
  sleep 0.5
  xdotool mousemove $((px + 48 + 121)) $((py + 40)) mousedown 1  # a2
  for d in 4 8 12 16 20 24; do
    sleep 0.05
    xdotool mousemove $((px + 48 + 121 - d)) $((py + 40))
  done
  sleep 0.5
  save_frames shape-code-pad "$pad"
  convert "$out/shape-code-pad.png" -scale 200% "$out/shape-code-pad.png"
  xdotool mouseup 1
  kill $pelmora 2>/dev/null || true
  wait $pelmora 2>/dev/null || true
  rm -rf "$config"
}

# Pelmora's shape-code pad over fcitx5's Cangjie table, made current by the
# pad's setting: taps on a1 and a1, then a stroke from v1 to i2; the
# composition is pending in the input method (its letters below the pad's
# edit line) and the hints of the code 1a1ahv5 fill cells 1 and 4. Shown at
# twice its size; without fcitx5 the shot is left out.
shot_shape_code_hints() {
  if ! command -v fcitx5 >/dev/null || [ ! -e /usr/share/fcitx5/inputmethod/cangjie.conf ]; then
    echo "screenshots: fcitx5 with its table input methods is missing; no shape-code-hints.png" >&2
    return 0
  fi
  local config fcitx_pid pelmora pad px py
  config="$(mktemp -d)"
  mkdir -p "$config/fcitx5" "$config/korvane"
  printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=keyboard-us' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=cangjie' \
    'Layout=' '' '[GroupOrder]' '0=Default' >"$config/fcitx5/profile"
  printf '[InputMethods]\nE0200804=cangjie\n' >"$config/korvane/Pelmora.ini"
  XDG_CONFIG_HOME="$config" fcitx5 --disable=wayland,waylandim >/dev/null 2>&1 &
  fcitx_pid=$!
  sleep 2
  XDG_CONFIG_HOME="$config" KORVANE_PELMORA_PAD=shapecode QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx \
    "$build/quenda3/pelmora" >/dev/null 2>&1 &
  pelmora=$!
  pad="$(wait_titled "形码笔画输入板 — 字根笔画设计" 30)"
  sleep 2  # the pad makes its input method current
  px=$(xwininfo -id "$pad" | awk '/Absolute upper-left X/ {print $NF}')
  py=$(xwininfo -id "$pad" | awk '/Absolute upper-left Y/ {print $NF}')
  # Grid keys: 48 pixels in, 27 pixels a key; a1 is column 4, row 0.
  xdotool mousemove $((px + 48 + 121)) $((py + 13)) click 1
  sleep 0.5
  xdotool mousemove $((px + 48 + 121)) $((py + 13)) click 1
  sleep 0.5
  # v1 to i2: the pad slides, so the pointer goes half the way.
  xdotool mousemove $((px + 48 + 94)) $((py + 13)) mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
    sleep 0.04
    xdotool mousemove $((px + 48 + 94 - 27 * i / 14)) $((py + 13 + 13 * i / 14))
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 1
  # The pad with its frame.
  local info x y
  info="$(xwininfo -id "$pad")"
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  import -window root -crop "$((291 + 8))x$((127 + 26 + 4))+$((x - 4))+$((y - 26))" +repage \
    "$out/shape-code-hints.png"
  convert "$out/shape-code-hints.png" -scale 200% "$out/shape-code-hints.png"
  echo "wrote docs/screenshots/shape-code-hints.png"
  kill $pelmora 2>/dev/null || true
  wait $pelmora 2>/dev/null || true
  kill "$fcitx_pid" 2>/dev/null || true
  wait "$fcitx_pid" 2>/dev/null || true
  rm -rf "$config"
}

# The middle of key `column` of the standard keyboard's row `row`: 17 x 5
# cells, rows 1 to 3 begin a half, three quarters and one and a quarter key
# further right.
standard_key_point() {  # column row -> "cx cy"
  geometry
  local w=$(((WIDTH - 2 * border) / 17))
  [ "$w" -ge 30 ] && w=$((w - 1))
  local h=$(((HEIGHT - 2 * border - caption) / 5))
  local stagger=(0 $((w / 2)) $((w / 2 + w / 4)) $((w + w / 4)) 0)
  echo "$(($1 * w + ${stagger[$2]} + w / 2)) $(($2 * h + h / 2))"
}

shot_standard_keyboard() {
  restart_on_page 0
  visit_caption
  # shellcheck disable=SC2046
  point_at $(standard_key_point 0 2)  # Caps: upper case, Caps lit
  xdotool click 1
  # A stroke from the space bar held over row 3 shows the page menu.
  # shellcheck disable=SC2046
  point_at $(standard_key_point 3 4)
  xdotool mousedown 1
  # shellcheck disable=SC2046
  point_at $(middle_of_row 3 5)
  save standard-keyboard
  xdotool mouseup 1
  sleep 0.3
  xdotool key Caps_Lock  # off again
}

# KORVANE_SHOTS names the shots to take (default: all).
for shot in ${KORVANE_SHOTS:-first_word pinyin1 english1 py3 pinyin2 english2 standard_keyboard keypad stock_keypad \
    radical_page typed pelmora pinyin_pad shape_code_pad shape_code_hints}; do
  "shot_$shot"
done
