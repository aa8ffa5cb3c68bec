#!/usr/bin/env bash
# Starts the standalone twice and expects a clean exit each time:
#  1. under a virtual display with a window manager: finds the window titled
#     "VESK BRASK", asks it to close as a window manager's close button does;
#  2. with no display at all: waits until it says it runs without a window, then
#     sends SIGTERM.
# Usage: smoke-standalone.sh PATH-TO-APP
set -euo pipefail

fail() { echo "smoke-standalone: $*" >&2; exit 1; }

# Waits up to $2 seconds for the command in $1 to succeed.
wait_for() {
  local tries=$(( $2 * 10 ))
  for _ in $(seq "$tries"); do
    if eval "$1" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Exit status of pid $1, or 124 when it has not ended within $2 seconds.
wait_exit() {
  local pid=$1
  if ! wait_for "! kill -0 $pid" "$2"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  local status=0
  wait "$pid" || status=$?
  return "$status"
}

with_display() {
  openbox >/dev/null 2>&1 &
  local wm=$!
  # A window mapped before the window manager runs may never be managed.
  wait_for 'wmctrl -m' 30 || { echo "the window manager did not start" >&2; return 3; }
  "$app" >"$home/window.log" 2>&1 &
  local pid=$!
  local status=0
  if ! wait_for 'xdotool search --onlyvisible --name "^VESK BRASK\$"' 60; then
    echo "no window titled VESK BRASK appeared" >&2
    status=2
  else
    # The window manager's close request, as its close button sends it.
    wmctrl -i -c "$(xdotool search --onlyvisible --name '^VESK BRASK$' | head -n 1)"
    wait_exit "$pid" 60 || status=$?
  fi
  kill "$pid" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
  return "$status"
}

# xvfb-run runs this script again inside the virtual display (its shell would drop
# exported functions).
if [ "${1:-}" = "--inside-display" ]; then
  app=$2 home=$3
  with_display
  exit
fi

app=$(realpath "$1")
home=$(mktemp -d /tmp/vesk-smoke-XXXXXX)
trap 'rm -rf "$home"' EXIT
# A home of its own, so the run never reads or writes the user's settings or Music.
export HOME="$home"
unset XDG_MUSIC_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

status=0
xvfb-run -a -s "-screen 0 1280x800x24" "$(realpath "$0")" --inside-display "$app" "$home" || status=$?
[ "$status" -eq 0 ] || { cat "$home/window.log" >&2; fail "with a display: exit status $status"; }

env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$home/headless.log" 2>&1 &
pid=$!
wait_for "grep -q 'RUNNING WITHOUT A WINDOW' '$home/headless.log'" 60 || { kill -KILL $pid; cat "$home/headless.log" >&2; fail "without a display: it never said so"; }
kill -TERM "$pid"
status=0
wait_exit "$pid" 60 || status=$?
[ "$status" -eq 0 ] || { cat "$home/headless.log" >&2; fail "without a display: exit status $status after SIGTERM"; }

[ -f "$home/.config/VESK TOLVANE.settings" ] || fail "no settings file was written on quit"
echo "smoke-standalone: both runs ended cleanly"
