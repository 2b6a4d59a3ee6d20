#!/bin/bash
# Types "zhongguo hello 7350000" through Korvane's key output (the test
# typist, build/tests/support/korvane_typist, which types as quenda3 does)
# into a text area of firefox-esr, under fcitx5 and under IBus, RUNS times
# each, and counts the runs in which the text arrived exactly. Run it on a
# display of its own:
#
#   scripts/with-display.sh scripts/firefox-typing.sh [RUNS] [TYPIST]
#
# TYPIST names another typing program to compare (one that types its first
# argument and is stopped when it is done). Needs firefox-esr (apt-get
# install firefox-esr), fcitx5 with its GTK module and ibus with its GTK
# module (scripts/install-deps.sh). Exit status 1 when a run was not exact.
set -u
cd "$(dirname "$0")/.."
runs=${1:-5}
typist=${2:-$PWD/build/tests/support/korvane_typist}
text="zhongguo hello 7350000"

for need in firefox-esr fcitx5 fcitx5-remote ibus-daemon ibus xdotool xprop; do
  if ! command -v "$need" >/dev/null; then
    echo "firefox-typing: $need is not installed" >&2
    exit 2
  fi
done
if [ ! -x "$typist" ]; then
  echo "firefox-typing: no typist at $typist (build with -DKORVANE_TESTS=ON)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "firefox-typing: run it under scripts/with-display.sh" >&2
  exit 2
fi

work=$(mktemp -d /tmp/korvane-firefox-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The page names what its text area holds in its title: "[text]".
cat >"$work/page.html" <<'EOF'
<!DOCTYPE html><html><head><meta charset="utf-8"><title>EMPTY</title></head>
<body><textarea autofocus oninput="document.title='['+this.value+']'"></textarea></body></html>
EOF

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
  local end=$((SECONDS + $2))
  until eval "$1" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.2
  done
}

title() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\[\(.*\)\] — .*/\1/p'; }

# One framework: fcitx5 or ibus. Writes its count of exact runs to $work/$1.exact.
run_under() {
  local framework=$1
  export XDG_CONFIG_HOME="$work/$framework-config"
  mkdir -p "$XDG_CONFIG_HOME"
  if [ "$framework" = fcitx5 ]; then
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n' \
      >"$XDG_CONFIG_HOME/fcitx5/profile"
    export GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    fcitx5 --disable=wayland,waylandim >"$work/fcitx5.log" 2>&1 &
    local im=$!
    wait_for '[ "$(fcitx5-remote)" -ge 0 ]' 20 || { echo "fcitx5 did not come up" >&2; return; }
  else
    export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    ibus-daemon --xim --panel=disable --replace >"$work/ibus.log" 2>&1 &
    local im=$!
    # The US keyboard engine: IBus hands every key to it and back.
    wait_for 'ibus engine xkb:us::eng' 20 || { echo "ibus-daemon did not come up" >&2; return; }
  fi
  pids+=("$im")
  local profile="$work/$framework-profile"
  mkdir -p "$profile"
  cat >"$profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.aboutwelcome.enabled", false);
EOF
  firefox-esr --no-remote --profile "$profile" "file://$work/page.html" >"$work/firefox.log" 2>&1 &
  local browser=$!
  pids+=("$browser")
  local window=""
  wait_for 'window=$(xdotool search --name "^EMPTY" | head -1); [ -n "$window" ]' 90 ||
    { echo "firefox-esr shows no window" >&2; return; }
  xdotool windowactivate --sync "$window" 2>/dev/null
  local exact=0 i
  for i in $(seq "$runs"); do
    # Empties the text area (its title then reads "[]").
    xdotool key ctrl+a BackSpace
    wait_for '[ -z "$(title "$window")" ]' 10
    "$typist" "$text" &
    local typing=$!
    # Done when the text is all there, or when it has stopped changing.
    local got="" last="" still=0
    while :; do
      got=$(title "$window")
      [ "$got" = "$text" ] && break
      if [ "$got" = "$last" ] && [ -n "$got" ]; then
        still=$((still + 1))
        [ $still -ge 15 ] && break
      else
        still=0
      fi
      last=$got
      sleep 0.2
    done
    kill "$typing" 2>/dev/null
    wait "$typing" 2>/dev/null
    [ "$got" = "$text" ] && exact=$((exact + 1))
    echo "$framework run $i: \"$got\"" >&2
  done
  kill "$browser" "$im" 2>/dev/null
  wait "$browser" "$im" 2>/dev/null
  echo "$exact" >"$work/$framework.exact"
}

status=0
for framework in fcitx5 ibus; do
  echo 0 >"$work/$framework.exact"
  (run_under $framework)
  exact=$(cat "$work/$framework.exact")
  echo "$framework: ${exact:-0} of $runs runs exact"
  [ "${exact:-0}" = "$runs" ] || status=1
done
exit $status
