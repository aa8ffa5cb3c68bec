#!/usr/bin/env bash
# Starts the standalone with hostile files where the framework reads its settings, each
# in a home folder of its own, once with no display and once under a virtual display:
# every damaged settings file of tests/editor/settings/fixtures/ (and a pipe) in the
# places of both settings files at once, and a pipe for ~/.config/user-dirs.dirs. Each
# run must start within 2 s (the line saying it runs without a window, or its window
# shown), have moved both files aside as "VESK TOLVANE (unreadable).settings" unchanged,
# with one line on stderr for each, and quit on SIGTERM within 2 s with status 0, having
# written fresh settings of its own.
# Usage: smoke-hostile-settings.sh PATH-TO-APP FIXTURE-FOLDER
set -euo pipefail

script_name=smoke-hostile-settings
source "$(dirname "$(realpath "$0")")/lib/standalone-runs.sh"

now_ms() { date +%s%3N; }

# Puts the hostile input $2 ("pipe" for a pipe) in the place $1.
plant() {
  mkdir -p "$(dirname "$1")"
  if [ "$2" = pipe ]; then mkfifo "$1"; else cp "$2" "$1"; fi
}

# The place $1 must hold what was planted ($2) aside, unchanged.
check_aside() {
  local aside
  aside="$(dirname "$1")/VESK TOLVANE (unreadable).settings"
  if [ "$2" = pipe ]; then
    [ -p "$aside" ] || fail "$case: $aside is not the pipe"
  else
    cmp -s "$aside" "$2" || fail "$case: $aside is not the file that was there"
  fi
}

# One start: $1 "windowless" or "window", $2 the hostile input for both settings files,
# $3 "pipe" for a pipe at user-dirs.dirs.
run_once() {
  local mode=$1 input=$2 dirs=${3:-}
  home=$(mktemp -d "$homes/home-XXXXXX")
  plant "$(settings)" "$input"
  plant "$(editor_settings)" "$input"
  [ "$dirs" = pipe ] && mkfifo "$home/.config/user-dirs.dirs"

  local started ready
  started=$(now_ms)
  if [ "$mode" = windowless ]; then
    HOME="$home" env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$home/out.log" 2>"$home/err.log" &
    pid=$!
    ready="grep -q 'RUNNING WITHOUT A WINDOW' '$home/err.log'"
  else
    HOME="$home" "$app" >"$home/out.log" 2>"$home/err.log" &
    pid=$!
    ready="xdotool search --onlyvisible --name '^VESK BRASK\$'"
  fi
  if ! wait_for "$ready" 10; then
    kill -KILL "$pid" 2>/dev/null || true
    cat "$home/err.log" >&2
    fail "$case: it did not start"
  fi
  local took=$(( $(now_ms) - started ))
  [ "$took" -le 2000 ] || { kill -KILL "$pid"; fail "$case: started after $took ms"; }

  check_aside "$(settings)" "$input"
  check_aside "$(editor_settings)" "$input"
  local said
  said=$(grep -c 'MOVED IT ASIDE' "$home/err.log" || true)
  [ "$said" -eq 2 ] || { cat "$home/err.log" >&2; fail "$case: $said lines about moved files, expected one for each"; }

  # Up for a moment, then a clean quit that writes settings of its own: the message
  # loop runs (a start stuck past its first line would never take the quit).
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || { cat "$home/err.log" >&2; fail "$case: it did not stay up"; }
  kill -TERM "$pid"
  local status=0
  wait_exit "$pid" 2 || status=$?
  [ "$status" -eq 0 ] || { cat "$home/err.log" >&2; fail "$case: exit status $status within 2 s of SIGTERM"; }
  has_key filterState || fail "$case: no state saved in fresh settings"
  echo "smoke-hostile-settings: $case started in $took ms"
}

runs() {
  local mode=$1
  for input in "$fixtures"/*.settings pipe; do
    case="$mode, $(basename "$input")"
    run_once "$mode" "$input"
  done
  case="$mode, a pipe for user-dirs.dirs"
  run_once "$mode" pipe pipe
}

app=$(realpath "$1")
fixtures=$(realpath "$2")
homes=$(mktemp -d /tmp/vesk-hostile-XXXXXX)
pid="" zero=""
# A run that gives up leaves nothing running: its program, the server on ":0" and the
# virtual display, each by its process id.
finish() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$zero" ] || { kill "$zero" 2>/dev/null || true; wait "$zero" 2>/dev/null || true; }
  stop_displays
  rm -rf "$homes"
}
trap finish EXIT

# Without DISPLAY the framework would look for a server at ":0" and put the window
# there: with one holding ":0" (started here when none does), the windowless starts
# must still stay windowless.
if [ ! -e /tmp/.X11-unix/X0 ]; then
  Xvfb :0 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
  zero=$!
  wait_for '[ -e /tmp/.X11-unix/X0 ]' 10 || true
fi
runs windowless
if [ -n "$zero" ]; then kill "$zero" 2>/dev/null || true; wait "$zero" 2>/dev/null || true; zero=""; fi
in_display runs window
echo "smoke-hostile-settings: every hostile start ran with defaults"
