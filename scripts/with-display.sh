#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox, inside a D-Bus session.
# The screen is 1280x1024 unless KORVANE_DISPLAY_SIZE names another size
# (WIDTHxHEIGHT in pixels, for example 1920x1080).
# On a busy machine the server and the window manager may take long to come up:
# each is waited for (up to a minute) and started again when it fails to come up.
#
# Each session gets a runtime directory of its own (XDG_RUNTIME_DIR). Services
# the session bus starts on demand (the accessibility bus that GTK and Qt
# programs ask for, dconf) keep their sockets there and are ended with the
# session. Without it they share ~/.cache with every earlier session, outlive
# it, and a later program can wait 25 s per call on a service that no longer
# answers.
set -euo pipefail

# Ends every process that still runs with the given runtime directory.
end_session_processes() {
  local runtime="$1" pids=() pid environ
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    pids=()
    for environ in /proc/[0-9]*/environ; do
      pid="${environ#/proc/}"
      pid="${pid%/environ}"
      [ "$pid" = "$$" ] && continue
      if grep -qszxF "XDG_RUNTIME_DIR=$runtime" "$environ"; then
        pids+=("$pid")
      fi
    done
    [ "${#pids[@]}" -eq 0 ] && return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 0.2
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
}

if [ -z "${KORVANE_IN_DBUS:-}" ]; then
  export KORVANE_IN_DBUS=1
  XDG_RUNTIME_DIR="$(mktemp -d /tmp/korvane-runtime.XXXXXX)"
  export XDG_RUNTIME_DIR
  session_end() {
    end_session_processes "$XDG_RUNTIME_DIR"
    rm -rf "$XDG_RUNTIME_DIR"
  }
  trap session_end EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  rc=0
  dbus-run-session -- "$0" "$@" || rc=$?
  exit "$rc"
fi

size="${KORVANE_DISPLAY_SIZE:-1280x1024}"
if ! [[ "$size" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]]; then
  echo "with-display: KORVANE_DISPLAY_SIZE is '$size', not WIDTHxHEIGHT (such as 1920x1080)" >&2
  exit 2
fi

wm=""
xvfb=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Waits up to a minute for a condition (a command), false when it never holds.
wait_for() {
  for _ in $(seq 1 600); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
# The window manager manages windows: it keeps the list of them on the root.
wm_managing() { xprop -root _NET_CLIENT_LIST >/dev/null 2>&1 && wm_announced; }

# Xvfb picks a free display number itself and writes it to the pipe, so
# several of these can start at once.
started=""
for attempt in 1 2 3; do
  fifo="$(mktemp -u /tmp/korvane-displayfd.XXXXXX)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/tmp/korvane-xvfb.$$.log 2>&1 &
  xvfb=$!
  read -r display <"$fifo" || display=""
  rm -f "$fifo"
  if [ -n "$display" ]; then
    export DISPLAY=":$display"
    if wait_for xdpyinfo; then
      started=1
      break
    fi
  fi
  echo "with-display: the X server did not come up (attempt $attempt)" >&2
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$started" ] || { echo "with-display: no X server" >&2; exit 1; }

started=""
for attempt in 1 2 3; do
  openbox >/tmp/korvane-openbox.$$.log 2>&1 &
  wm=$!
  if wait_for wm_managing; then
    started=1
    break
  fi
  echo "with-display: openbox did not come up (attempt $attempt):" >&2
  cat /tmp/korvane-openbox.$$.log >&2 || true
  kill "$wm" 2>/dev/null || true
  wm=""
done
[ -n "$started" ] || { echo "with-display: no window manager" >&2; exit 1; }
# openbox announces itself before it manages new windows; give it a moment.
sleep 1
set +e
"$@"
exit $?
