#!/usr/bin/env bash
# How much of one core the standalone takes while it idles: under a virtual display with
# a window manager, in a fresh home (no settings: the face at its full size, no sound
# device), its window up and the mouse off the face, nothing playing and nothing moving.
# The program's own CPU (user + system, from /proc/<pid>/stat) over a span of seconds
# after it has settled, as a share of one core, then each of its threads that ran, and
# the X server's share (what the program's painting costs the display). The machine's
# load stands beside the figures: the machine is shared, and a busy one slows
# everything.
# Usage: idle-cpu.sh PATH-TO-APP [SECONDS]   (10 seconds by default)
set -euo pipefail

script_name=idle-cpu
source "$(dirname "$(realpath "$0")")/lib/standalone-runs.sh"

# user + system clock ticks of a process or a thread, from its stat file. The name in
# field 2 may hold blanks, so the fields are counted from its closing parenthesis.
ticks() { sed -E 's/^.*\) //' "$1" 2>/dev/null | awk '{ print $12 + $13 }'; }
name_of() { sed -E 's/^[0-9]+ \((.*)\) .*$/\1/' "$1"; }
# How often a thread has gone to sleep and been woken: on this virtual machine each
# wakeup costs far more than the little work an idle tick does.
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$1" 2>/dev/null; }

measure() {
  local pid=$1 xserver=$2 seconds=$3
  local hz
  hz=$(getconf CLK_TCK)
  declare -A before
  declare -A wakes_before
  for task in /proc/"$pid"/task/*; do
    before[$task]=$(ticks "$task/stat")
    wakes_before[$task]=$(wakes "$task/status")
  done
  local total0 x0=0 total1 x1=0
  total0=$(ticks /proc/"$pid"/stat)
  [ -n "$xserver" ] && x0=$(ticks /proc/"$xserver"/stat)
  sleep "$seconds"
  total1=$(ticks /proc/"$pid"/stat)
  [ -n "$xserver" ] && x1=$(ticks /proc/"$xserver"/stat)
  kill -0 "$pid" 2>/dev/null || fail "the program ended while it was measured"

  share() { awk -v d="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }'; }
  echo "idle-cpu: $(share $(( total1 - total0 ))) % of one core over $seconds s (the program, every thread)"
  for task in /proc/"$pid"/task/*; do
    local now
    now=$(ticks "$task/stat") || continue
    [ -n "$now" ] || continue
    local spent=$(( now - ${before[$task]:-0} ))
    local woken=$(( $(wakes "$task/status") - ${wakes_before[$task]:-0} ))
    [ "$spent" -gt 0 ] && echo "idle-cpu:   $(share "$spent") %  thread $(basename "$task") \"$(name_of "$task/stat")\", woken $(( woken / seconds )) times a second"
  done
  [ -n "$xserver" ] && echo "idle-cpu: the X server: $(share $(( x1 - x0 ))) % of one core"
  echo "idle-cpu: load: $(uptime)"
}

# Inside the virtual display: the window manager, the program, the measurement.
inside_display() {
  start_window_manager || return 3
  HOME="$home" "$app" >"$home/idle.out" 2>"$home/idle.log" &
  local pid=$!
  local status=0
  if wait_for 'xdotool search --onlyvisible --name "^VESK BRASK\$"' 60; then
    # The mouse off the face, so no key shows a hover and no tooltip waits; then time
    # for the first ticks (the switch to the native title bar makes the window anew)
    # and for the framework to let go of what the start needed.
    mouse_away
    sleep "$settle"
    import -window root "$home/idle.png"
    # in_display's own server, the last it started.
    measure "$pid" "${display_pids[-1]}" "$seconds" || status=$?
    cp "$home/idle.png" "$shots/idle.png"
  else
    echo "no window titled VESK BRASK appeared" >&2
    status=2
  fi
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_window_manager
  return "$status"
}

[ $# -ge 1 ] || fail "usage: idle-cpu.sh PATH-TO-APP [SECONDS]"
app=$(realpath "$1")
[ -x "$app" ] || fail "$app is not a program"
seconds=${2:-10}
settle=${VESK_IDLE_SETTLE:-5}
shots="$(dirname "$app")/smoke-shots"
mkdir -p "$shots"
home=$(mktemp -d /tmp/vesk-idle-XXXXXX)
trap 'stop_window_manager; stop_displays; rm -rf "$home"' EXIT

in_display inside_display
