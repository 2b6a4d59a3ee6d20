#!/usr/bin/env bash
# The CPU time Pelmora and quenda3 use while nobody touches them: each is
# started alone on a fresh Xvfb display with openbox (1920x1080 unless
# KORVANE_DISPLAY_SIZE names another size), its windows are waited for
# (Pelmora: the start window, and the browser showing its start page), and
# from two seconds later (--settle S: S seconds), with the focus placed as
# the case says, the CPU
# time of the process over the next N seconds (40 by default) is read from
# /proc, with the threads that used the most, and that of its helper
# processes (Qt WebEngine's). Then its memory: PSS and anonymous PSS
# (/proc/PID/smaps_rollup).
#
#   scripts/idle-cpu.sh [--seconds N] [--settle S] [--cases "CASE ..."] [build-dir]
#
# Cases (all by default):
#   pelmora-start    Pelmora, its start window focused
#   pelmora-browser  Pelmora, its browser focused (the address box has the caret)
#   pelmora-away     Pelmora, another window (an xterm) focused
#   quenda3          quenda3 alone (its companion program replaced by a quiet stand-in)
#
# Each program runs with settings of its own (a fresh XDG_CONFIG_HOME). The
# figures depend on the machine's load: run it on a quiet machine, or compare
# runs made side by side.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${KORVANE_IDLE_ON_DISPLAY:-}" ]; then
  export KORVANE_IDLE_ON_DISPLAY=1
  export KORVANE_DISPLAY_SIZE=${KORVANE_DISPLAY_SIZE:-1920x1080}
  exec "$here/scripts/with-display.sh" "$0" "$@"
fi

seconds=40
settle=2
cases="pelmora-start pelmora-browser pelmora-away quenda3"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
  esac
done
build=$(cd "${1:-$here/build}" && pwd)
quenda3=$build/quenda3/quenda3
pelmora=$build/quenda3/pelmora
for program in "$quenda3" "$pelmora"; do
  [ -x "$program" ] || { echo "idle-cpu: no $program; build it first" >&2; exit 1; }
done
work=$(mktemp -d)
started=()
end_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  started=()
}
trap 'end_started; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

# Waits up to a deadline (seconds) for a command to succeed.
wait_for() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# The first window of a process with exactly this title.
window_titled() { xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1; }
has_window_titled() { [ -n "$(window_titled "$1" "$2")" ]; }
has_visible_window() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" ]; }

# The process and its descendants, one pid a line.
family() {
  local pid=$1 child
  echo "$pid"
  for child in $(pgrep -P "$pid" 2>/dev/null); do family "$child"; done
}
# CPU ticks (user and system) of a process, its threads included.
process_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }' || echo 0; }
# Every thread of a process: "name nanoseconds" (its run time so far); the
# main thread is "main" (threads that Qt or a library leave unnamed carry the
# program's name).
thread_times() {
  local task name
  for task in /proc/"$1"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    [ "${task##*/}" = "$1" ] && name=main
    printf '%s\t%s\n' "${name// /_}" "$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)"
  done
}
# The helpers' CPU ticks: "pid ticks" a line.
helper_ticks() {
  local pid
  for pid in $(family "$1" | tail -n +2); do echo "$pid $(process_ticks "$pid")"; done
}
smaps() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

# Measures a started program (pid $2) for the case $1 over $seconds.
measure() {
  local name=$1 pid=$2
  process_ticks "$pid" >"$work/ticks.before"
  thread_times "$pid" >"$work/threads.before"
  helper_ticks "$pid" >"$work/helpers.before"
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "idle-cpu: $name ended during the measurement; its output:" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
  process_ticks "$pid" >"$work/ticks.after"
  thread_times "$pid" >"$work/threads.after"
  helper_ticks "$pid" >"$work/helpers.after"
  local cpu helpers threads helper_pss=0 p
  cpu=$(awk -v t="$ticks" 'NR == FNR { b = $1; next } { printf "%.2f", ($1 - b) / t }' \
    "$work/ticks.before" "$work/ticks.after")
  helpers=$(awk -v t="$ticks" 'NR == FNR { b[$1] = $2; next } { s += $2 - b[$1] } END { printf "%.2f", s / t }' \
    "$work/helpers.before" "$work/helpers.after")
  # The threads by name (digits at the end left out: llvmpipe-0 .. -7 are one
  # entry), the five that used the most.
  threads=$(awk -F'\t' 'NR == FNR { b[$1] += $2; next } { a[$1] += $2 }
    END { for (n in a) { d = a[n] - b[n]; k = n; sub(/[-_:]?[0-9]+$/, "", k); s[k] += d }
          for (k in s) if (s[k] >= 5e6) printf "%s %.2f\n", k, s[k] / 1e9 }' \
    "$work/threads.before" "$work/threads.after" | sort -k2,2nr | head -n 5 | paste -sd, - | sed 's/,/, /g')
  for p in $(family "$pid" | tail -n +2); do helper_pss=$((helper_pss + $(smaps "$p" Pss))); done
  printf '%-16s %5.2f s CPU in %s s (%.1f %% of a core); threads: %s; helpers %s s\n' \
    "$name" "$cpu" "$seconds" "$(awk -v c="$cpu" -v s="$seconds" 'BEGIN { print 100 * c / s }')" \
    "${threads:-none over 5 ms}" "$helpers"
  printf '%-16s PSS %.1f MB, of it anonymous %.1f MB; helpers PSS %.1f MB\n' "" \
    "$(awk -v k="$(smaps "$pid" Pss)" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(smaps "$pid" Pss_Anon)" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$helper_pss" 'BEGIN { print k / 1024 }')"
}

run_pelmora() {
  local name=$1 focus=${1#pelmora-} config="$work/$1" pid main browser other
  mkdir -p "$config"
  env XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config" "$pelmora" >"$work/$name.log" 2>&1 &
  pid=$!
  started+=("$pid")
  if ! wait_for 120 has_window_titled "$pid" "股票与帮助" ||
    ! wait_for 180 has_window_titled "$pid" "Pelmora 起始页"; then
    echo "idle-cpu: $name: Pelmora's windows did not show; its output:" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
  main=$(window_titled "$pid" "股票与帮助")
  browser=$(window_titled "$pid" "Pelmora 起始页")
  case "$focus" in
    start) xdotool windowactivate --sync "$main" ;;
    browser) xdotool windowactivate --sync "$browser" ;;
    away)
      xterm -geometry 40x5+0+0 -title idle-cpu-away &
      other=$!
      started+=("$other")
      wait_for 30 xdotool search --limit 1 --name '^idle-cpu-away$' ||
        { echo "idle-cpu: the xterm to put the focus on did not show" >&2; return 1; }
      xdotool windowactivate --sync "$(xdotool search --limit 1 --name '^idle-cpu-away$')"
      ;;
  esac
  sleep "$settle"
  echo "$name: focus on $(xdotool getwindowfocus getwindowname 2>/dev/null || echo '?')" >&2
  measure "$name" "$pid"
  end_started
}

run_quenda3() {
  local config="$work/quenda3" pid quiet="$work/quiet"
  mkdir -p "$config" "$quiet"
  printf '#!/bin/sh\nexit 0\n' >"$quiet/pelmora"
  chmod +x "$quiet/pelmora"
  # (in the folder of its stock list)
  (cd "$config" && exec env XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config" \
    KORVANE_PROGRAM_DIR="$quiet" "$quenda3" >"$work/quenda3.log" 2>&1) &
  pid=$!
  started+=("$pid")
  if ! wait_for 120 has_visible_window "$pid"; then
    echo "idle-cpu: quenda3's window did not show; its output:" >&2
    cat "$work/quenda3.log" >&2
    return 1
  fi
  sleep "$settle"
  measure quenda3 "$pid"
  end_started
}

echo "idle-cpu: $(xdpyinfo | awk '/dimensions:/ { print $2 }'), $seconds s a case, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for c in $cases; do
  case "$c" in
    pelmora-start | pelmora-browser | pelmora-away) run_pelmora "$c" ;;
    quenda3) run_quenda3 ;;
    *) echo "idle-cpu: no case $c" >&2; exit 2 ;;
  esac
done
