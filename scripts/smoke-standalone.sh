#!/usr/bin/env bash
# Starts the standalone several times, each in a home folder of its own, and checks what
# a player would see and what it leaves behind:
#  1. under a virtual display with a window manager and VESK_WINDOW_CHECK=1: exactly one
#     window "VESK BRASK", under the native title bar with all its buttons, the editor at
#     its full size inside it as the window's report says; the face's background and
#     the skin key's filled half in the BRASK colours; a click on PLAY lights it; a real
#     close request quits it with status 0 and the settings hold the state, the audio
#     setup, the input mute (off: the editor unmutes it) and the window's position;
#  2. the same with the VESK skin stored first and no VESK_WINDOW_CHECK: the background
#     in the VESK colours, and no report at all;
#  3. with the view menu open, SIGTERM still quits with status 0 and saves;
#  4. the view menu's "Reset to default state" rebuilds the processor and the editor
#     (PLAY, lit before, is dark again) and the program still quits cleanly;
#  5. with no display at all and a damaged saved state: it stays up, quits with status 0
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
  if [ "$scenario" = brask ]; then
    VESK_WINDOW_CHECK=1 "$app" >"$home/window.out" 2>"$home/window.log" &
  else
    "$app" >"$home/window.out" 2>"$home/window.log" &
  fi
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
  # The first paint, and the switch to the native title bar, which makes the window anew.
  sleep 1.5
  local windows
  windows=$(xdotool search --onlyvisible --name '^VESK BRASK$' | wc -l)
  [ "$windows" -eq 1 ] || { echo "$windows windows titled VESK BRASK" >&2; return 2; }
  local wid
  wid=$(xdotool search --onlyvisible --name '^VESK BRASK$')
  # The editor is the window's whole content; at full size the face fills it.
  local X Y
  eval "$(client_origin "$wid")"
  local ox=$X oy=$Y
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
        window_report "$ox" "$oy" || return 6
        play_lights "$ox" "$oy" "$shots/brask-playing.png" || return 7
      fi
      # The window manager's close request, as its close button sends it.
      wmctrl -i -c "$wid"
      wait_exit "$pid" 60
      ;;
    menu)
      open_view_menu "$ox" "$oy" "$shots/view-menu.png" || return 5
      kill -TERM "$pid"
      wait_exit "$pid" 60
      ;;
    reset)
      play_lights "$ox" "$oy" "$shots/reset-playing.png" || return 7
      open_view_menu "$ox" "$oy" "$shots/reset-menu.png" || return 5
      # From no item, Up goes to the last: "Reset to default state".
      xdotool key Up
      sleep 0.3
      import -window root "$shots/reset-chosen.png"
      xdotool key Return
      # The new editor's PLAY key, dark: the processor was made anew.
      wait_for "[ \"\$(pixel_now $(( ox + 770 )) $(( oy + 20 )))\" = '$field' ]" 10 || { echo "PLAY is still lit after the reset" >&2; return 8; }
      sleep 0.5
      import -window root "$shots/reset-done.png"
      local after=$(pixel "$shots/reset-done.png" $(( ox + 2 )) $(( oy + 2 )))
      [ "$after" = "#15140F" ] || { echo "after the reset the face background is $after" >&2; return 8; }
      wmctrl -i -c "$wid"
      wait_exit "$pid" 60
      ;;
  esac
}

# The top-left corner of a window's content on the screen, as X= and Y= lines. xwininfo
# reports it as the program sees it, where xdotool adds the frame once more.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "X=" $4 } /Absolute upper-left Y/ { print "Y=" $4 }'
}

# The colour of one pixel of the screen as it is now.
pixel_now() { pixel x:root "$1" "$2"; }

# The PLAY key's face beside its text: the dark field, or the ink of a lit key over it.
field="#0F0E0B"
lit="#C9C2AF"

# The report of VESK_WINDOW_CHECK: one line for the switch to the native title bar, and
# one placing the editor at its full size, where the window shows it, inside the window.
window_report() {
  local out="$home/window.out"
  local switched
  switched=$(grep -c '^VESK WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds [0-9]* 32 1180 760$' "$out" || true)
  [ "$switched" -eq 1 ] || { echo "$switched VESK WINDOW lines, expected one:" >&2; cat "$out" >&2; return 1; }
  # Written at the tick after the window manager has placed the window.
  wait_for "grep -q '^VESK FIT  window .*  editor $1 $2 1180 760  inside yes\$' '$out'" 10 \
    || { echo "no VESK FIT line with the editor at $1 $2 1180 760 inside the window:" >&2; cat "$out" >&2; return 1; }
}

# A click on PLAY (face 787, 29) lights it at the next tick.
play_lights() {
  local before=$(pixel_now $(( $1 + 770 )) $(( $2 + 20 )))
  [ "$before" = "$field" ] || { echo "PLAY is $before before the click, expected $field" >&2; return 1; }
  xdotool mousemove $(( $1 + 787 )) $(( $2 + 29 )) click 1
  xdotool mousemove $(( $1 + 600 )) $(( $2 + 200 )) # off the key, so it shows no hover
  wait_for "[ \"\$(pixel_now $(( $1 + 770 )) $(( $2 + 20 )))\" = '$lit' ]" 10 || { echo "PLAY did not light" >&2; return 1; }
  import -window root "$3"
  local after=$(pixel "$3" $(( $1 + 770 )) $(( $2 + 20 )))
  [ "$after" = "$lit" ] || { echo "PLAY is $after in the screenshot, expected $lit" >&2; return 1; }
}

# The skin key (face 1144, 29) opens the view menu, a window of its own.
open_view_menu() {
  local before
  before=$(xdotool search --onlyvisible --name '' | wc -l)
  xdotool mousemove $(( $1 + 1144 )) $(( $2 + 29 )) click 1
  wait_for "[ \$(xdotool search --onlyvisible --name '' | wc -l) -gt $before ]" 10 || { echo "the view menu did not open" >&2; return 1; }
  sleep 0.3
  import -window root "$3"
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
  [ "$status" -eq 0 ] || { cat "$home/window.log" "$home/window.out" >&2; fail "$scenario: exit status $status"; }
  [ -f "$(settings)" ] || fail "$scenario: no settings file was written on quit"
  has_key filterState || fail "$scenario: no filterState saved"
}

# The window saved at the screen's top-left corner: the framework keeps it on the
# screen, and the fit moves its content below the native title bar's band.
fresh_home brask
mkdir -p "$home/.config"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="windowX" val="0"/>\n  <VALUE name="windowY" val="0"/>\n</PROPERTIES>\n' >"$(settings)"
run_with_display brask
for key in audioSetup windowX windowY; do
  has_key "$key" || fail "brask: no $key saved"
done
grep -q '<VALUE name="shouldMuteInput" val="0"/>' "$(settings)" || fail "brask: the input was left muted"

fresh_home vesk
write_settings "$home/.config/Quessel/VESK TOLVANE.settings" skin 0
run_with_display vesk
grep -q '^VESK ' "$home/window.out" && fail "vesk: a window report without VESK_WINDOW_CHECK"

fresh_home menu
run_with_display menu

fresh_home reset
run_with_display reset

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
