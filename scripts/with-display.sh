#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display (1280x1024) with openbox, inside a D-Bus session.
set -euo pipefail
if [ -z "${KORVANE_IN_DBUS:-}" ]; then
  export KORVANE_IN_DBUS=1
  exec dbus-run-session -- "$0" "$@"
fi
# Xvfb picks a free display number itself and writes it to the pipe, so
# several of these can start at once.
fifo="$(mktemp -u /tmp/korvane-displayfd.XXXXXX)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/tmp/korvane-xvfb.$$.log 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/tmp/korvane-openbox.$$.log 2>&1 &
wm=$!
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# openbox announces itself before it manages new windows; give it a moment.
sleep 1
set +e
"$@"
rc=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
exit $rc
