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
# Either may have ended already: a failed kill must not end this script
# (set -e), or a failed start would never be tried again.
stop_session_servers() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  wait 2>/dev/null
  wm=""
  xvfb=""
}
# The servers' logs, shown when one does not come up; removed with the
# session (and with its runtime directory, however this script ends).
logs="$(mktemp -d "${XDG_RUNTIME_DIR:-/tmp}/korvane-display-logs.XXXXXX")"
trap 'stop_session_servers; rm -rf "$logs"' EXIT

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

# A display number is free when no server holds it by any of the three ways
# an X server or a Wayland compositor's Xwayland claims one: the lock file,
# the socket file and the abstract socket. Compositors and `Xvfb -displayfd`
# count up from 0, and a compositor takes a lock file whose owner looks gone
# for stale and removes it: a random number far above theirs keeps the
# sessions that run at once on one machine apart.
display_free() {
  local n="$1" listening
  listening="$(ss -xl 2>/dev/null)" || return 1
  [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] &&
    [[ "$listening" != *"@/tmp/.X11-unix/X$n "* ]]
}
# The server listening on display n is our Xvfb: it holds the lock file and
# the abstract socket.
display_ours() {
  local n="$1" pid="$2" owner
  owner="$(ss -xlp 2>/dev/null | grep -F "@/tmp/.X11-unix/X$n " || true)"
  [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && [[ "$owner" == *"pid=$pid,"* ]]
}
# Openbox runs and is the window manager of this display.
wm_ours() {
  kill -0 "$wm" 2>/dev/null &&
    [ "$(xprop -root -notype _OPENBOX_PID 2>/dev/null | sed -n 's/^_OPENBOX_PID = //p')" = "$wm" ]
}

# Starts Xvfb and openbox on a free display number; false when either does
# not come up or the display turns out not to be ours.
start_session_servers() {
  local attempt="$1" n
  for _ in $(seq 1 50); do
    n=$((5000 + RANDOM % 25000))
    display_free "$n" && break
    n=""
  done
  if [ -z "$n" ]; then
    echo "with-display: no free display number found (attempt $attempt)" >&2
    return 1
  fi
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb=$!
  if ! wait_for xdpyinfo || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-display: the X server did not come up on $DISPLAY (attempt $attempt):" >&2
    tail -n 5 "$logs/xvfb.log" >&2 || true
    return 1
  fi
  if ! display_ours "$n" "$xvfb"; then
    echo "with-display: $DISPLAY is served by another X server (attempt $attempt)" >&2
    return 1
  fi
  openbox >"$logs/openbox.log" 2>&1 &
  wm=$!
  if ! wait_for wm_managing || ! wait_for wm_ours; then
    echo "with-display: openbox did not come up on $DISPLAY (attempt $attempt):" >&2
    cat "$logs/openbox.log" >&2 || true
    return 1
  fi
  # The server may have lost its files to another program meanwhile.
  if ! display_ours "$n" "$xvfb"; then
    echo "with-display: $DISPLAY lost its lock or socket (attempt $attempt)" >&2
    return 1
  fi
}

started=""
for attempt in 1 2 3 4 5; do
  if start_session_servers "$attempt"; then
    started=1
    break
  fi
  stop_session_servers
done
[ -n "$started" ] || { echo "with-display: no X server with a window manager" >&2; exit 1; }
# openbox announces itself before it manages new windows; give it a moment.
sleep 1
set +e
"$@"
exit $?
