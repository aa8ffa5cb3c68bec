#!/usr/bin/env bash
# Starts the standalone several times, each in a home folder of its own, and checks what
# a player would see and what it leaves behind:
#  1. under a virtual display with a window manager: exactly one window "VESK BRASK",
#     the face's background and the skin key's filled half in the BRASK colours; a real
#     close request quits it with status 0 and the settings hold the state, the audio
#     setup, the input mute (off: the editor unmutes it) and the window's position;
#  2. the same with the VESK skin stored first: the background in the VESK colours;
#  3. with the window's Options menu open, SIGTERM still quits with status 0 and saves;
#  4. with no display at all and a damaged saved state: it stays up, quits with status 0
#     on SIGTERM and has saved a sound state in place of the damaged one.
# Screenshots go to smoke-shots/ beside the application, to be looked at.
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

# The colour of one pixel of a screenshot, as #RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}

settings() { echo "$home/.config/VESK TOLVANE.settings"; }

# Inside the virtual display: runs one scenario against the window.
inside_display() {
  openbox >/dev/null 2>&1 &
  local wm=$!
  # A window mapped before the window manager runs may never be managed.
  wait_for 'wmctrl -m' 30 || { echo "the window manager did not start" >&2; return 3; }
  "$app" >"$home/window.log" 2>&1 &
  local pid=$!
  local status=0
  scenario_in_window "$pid" || status=$?
  kill -KILL "$pid" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
  return "$status"
}

scenario_in_window() {
  local pid=$1
  wait_for 'xdotool search --onlyvisible --name "^VESK BRASK\$"' 60 || { echo "no window titled VESK BRASK appeared" >&2; return 2; }
  local windows
  windows=$(xdotool search --onlyvisible --name '^VESK BRASK$' | wc -l)
  [ "$windows" -eq 1 ] || { echo "$windows windows titled VESK BRASK" >&2; return 2; }
  local wid
  wid=$(xdotool search --onlyvisible --name '^VESK BRASK$')
  sleep 1 # the first paint
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The face sits centred across the window and at its bottom, as far from the bottom
  # edge as from each side (the title bar takes the rest above it).
  local b=$(( (WIDTH - 1180) / 2 ))
  local ox=$(( X + b )) oy=$(( Y + HEIGHT - b - 760 ))
  local shot="$shots/$scenario.png"
  import -window root "$shot"

  case "$scenario" in
    brask|vesk)
      local ground=$(pixel "$shot" $(( ox + 2 )) $(( oy + 2 )))
      local want="#15140F"
      [ "$scenario" = vesk ] && want="#1A1917"
      [ "$ground" = "$want" ] || { echo "face background is $ground, expected $want" >&2; return 4; }
      if [ "$scenario" = brask ]; then
        local half=$(pixel "$shot" $(( ox + 1140 )) $(( oy + 29 )))
        [ "$half" = "#86806C" ] || { echo "skin key's filled half is $half, expected #86806C" >&2; return 4; }
      fi
      # The window manager's close request, as its close button sends it.
      wmctrl -i -c "$wid"
      wait_exit "$pid" 60
      ;;
    options)
      local before after
      before=$(xdotool search --onlyvisible --name '' | wc -l)
      # The framework's Options key, at the left of its title bar.
      xdotool mousemove $(( X + 30 )) $(( Y + 12 )) click 1
      wait_for "[ \$(xdotool search --onlyvisible --name '' | wc -l) -gt $before ]" 10 || { echo "the Options menu did not open" >&2; return 5; }
      import -window root "$shots/options-menu.png"
      kill -TERM "$pid"
      wait_exit "$pid" 60
      ;;
  esac
}

# xvfb-run runs this script again inside the virtual display (its shell would drop
# exported functions).
if [ "${1:-}" = "--inside-display" ]; then
  scenario=$2 app=$3 home=$4 shots=$5
  export HOME="$home"
  inside_display
  exit
fi

app=$(realpath "$1")
shots="$(dirname "$app")/smoke-shots"
mkdir -p "$shots"
homes=$(mktemp -d /tmp/vesk-smoke-XXXXXX)
trap 'rm -rf "$homes"' EXIT
unset XDG_MUSIC_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# A home of its own for each run, so no run reads the user's settings or another run's.
fresh_home() {
  home="$homes/$1"
  mkdir -p "$home"
}

has_key() { grep -q "<VALUE name=\"$1\"" "$(settings)"; }

# A settings file holding one key, as the framework writes it.
write_settings() {
  mkdir -p "$(dirname "$1")"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="%s" val="%s"/>\n</PROPERTIES>\n' "$2" "$3" >"$1"
}

run_with_display() {
  scenario=$1
  local status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$(realpath "$0")" --inside-display "$scenario" "$app" "$home" "$shots" || status=$?
  [ "$status" -eq 0 ] || { cat "$home/window.log" >&2; fail "$scenario: exit status $status"; }
  [ -f "$(settings)" ] || fail "$scenario: no settings file was written on quit"
  has_key filterState || fail "$scenario: no filterState saved"
}

fresh_home brask
run_with_display brask
for key in audioSetup windowX windowY; do
  has_key "$key" || fail "brask: no $key saved"
done
grep -q '<VALUE name="shouldMuteInput" val="0"/>' "$(settings)" || fail "brask: the input was left muted"

fresh_home vesk
write_settings "$home/.config/Quessel/VESK TOLVANE.settings" skin 0
run_with_display vesk

fresh_home options
run_with_display options

# No display at all, and a saved state whose byte count is negative: the framework's
# reader would try to allocate it before reading a character.
fresh_home windowless
write_settings "$(settings)" filterState "-4.ABCD"
HOME="$home" env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$home/headless.log" 2>&1 &
pid=$!
wait_for "grep -q 'RUNNING WITHOUT A WINDOW' '$home/headless.log'" 60 || { kill -KILL $pid; cat "$home/headless.log" >&2; fail "windowless: it never said so"; }
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$home/headless.log" >&2; fail "windowless: it did not stay up"; }
kill -TERM "$pid"
status=0
wait_exit "$pid" 60 || status=$?
[ "$status" -eq 0 ] || { cat "$home/headless.log" >&2; fail "windowless: exit status $status after SIGTERM"; }
has_key filterState || fail "windowless: no filterState saved"
grep -q 'val="-4.ABCD"' "$(settings)" && fail "windowless: the damaged state is still there"

echo "smoke-standalone: every run ended cleanly; screenshots in $shots"
