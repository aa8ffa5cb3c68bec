#!/usr/bin/env bash
# Starts the standalone several times, each in a home folder of its own, and checks what
# a player would see and what it leaves behind:
#  1. under a virtual display with a window manager and VESK_WINDOW_CHECK=1: exactly one
#     window "VESK BRASK", under the native title bar with all its buttons, the editor at
#     its full size inside it as the window's report says; the face's background and
#     the skin key's filled half in the BRASK colours; a click on PLAY lights it; the WXYZ
#     key opens its dock at (240, 436) and Esc closes it again; a real
#     close request quits it with status 0 and the settings hold the state, the audio
#     setup, the input mute (off: the editor unmutes it) and the window's position;
#  2. the same with the VESK skin stored first and no VESK_WINDOW_CHECK: the background
#     in the VESK colours, and no report at all;
#  3. with the view menu open, SIGTERM still quits with status 0 and saves;
#  4. the view menu's "Reset to default state" rebuilds the processor and the editor
#     (PLAY, lit before, is dark again) and the program still quits cleanly;
#  5. with no display at all and a damaged saved state: it stays up, quits with status 0
#     on SIGTERM and has saved a sound state in place of the damaged one;
#  6. five starts in a row in one home and one display, from a first start with no
#     settings: each window comes back where the last was left, the whole face on the
#     screen, and takes key 3 (pad 3 selected) as soon as it is active, before any click;
#     with no sound device each says so once on stderr, and JACK's probe says nothing;
#     on the first, a knob held down shows its value bubble inside the face, with the
#     plate around it (a bubble of its own on the desktop has black around it);
#  7. under a JACK server of its own on the dummy driver: the client "VESK BRASK" with
#     out_1 and out_2, nothing said of a missing device, and a BOW stroke on pad 1, made
#     as long as it goes and recorded from the client's outputs, carries no offset: no
#     quarter second of its steady part (from 1.25 s after its start, when the ECHO's
#     repeats of its onset have died away, for two seconds) has a mean above -60 dBFS.
# Screenshots go to smoke-shots/ beside the application, to be looked at.
# Usage: smoke-standalone.sh PATH-TO-APP
set -euo pipefail

script_name=smoke-standalone
source "$(dirname "$(realpath "$0")")/lib/standalone-runs.sh"

# Inside the virtual display: runs one scenario against the window.
inside_display() {
  start_window_manager || return 3
  if [ "$scenario" = starts ]; then
    local status=0
    five_starts || status=$?
    stop_window_manager
    return "$status"
  fi
  if [ "$scenario" = brask ]; then
    VESK_WINDOW_CHECK=1 "$app" >"$home/window.out" 2>"$home/window.log" &
  else
    "$app" >"$home/window.out" 2>"$home/window.log" &
  fi
  local pid=$!
  local status=0
  scenario_in_window "$pid" || status=$?
  kill -KILL "$pid" 2>/dev/null || true
  stop_window_manager
  return "$status"
}

scenario_in_window() {
  local pid=$1
  local wid found
  found=$(the_window) || return 2
  eval "$found"
  # The editor is the window's whole content; at full size the face fills it.
  local X Y
  eval "$(stable_origin "$wid")"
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
        wxyz_opens "$ox" "$oy" "$shots/brask-wxyz.png" || return 11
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
    jack)
      jack_client || return 9
      bow_without_offset "$ox" "$oy" || return 10
      wmctrl -i -c "$wid"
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

# The pad's fill in the BRASK colours.
pad_fill="#0F0E0B"

# The WXYZ key (face 1091, 29) opens the pad's dock at (240, 436): a bare spot of its pad
# (face 580, 515), on the WIRE plate before, shows the pad's fill. Esc closes it again.
wxyz_opens() {
  local x=$(( $1 + 580 )) y=$(( $2 + 515 ))
  local before
  before=$(pixel_now "$x" "$y")
  [ "$before" != "$pad_fill" ] || { echo "the spot shows the pad's fill before the WXYZ key was clicked" >&2; return 1; }
  xdotool mousemove $(( $1 + 1091 )) $(( $2 + 29 )) click 1
  xdotool mousemove $(( $1 + 600 )) $(( $2 + 200 )) # off the key
  wait_for "[ \"\$(pixel_now $x $y)\" = '$pad_fill' ]" 10 || { echo "the WXYZ dock did not open at (240, 436)" >&2; return 1; }
  import -window root "$3"
  xdotool key Escape
  wait_for "[ \"\$(pixel_now $x $y)\" = '$before' ]" 10 || { echo "Esc did not close the WXYZ dock" >&2; return 1; }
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

# A checksum of the pixels of one part of a screenshot ($1) in ImageMagick's geometry ($2).
crop_sum() { convert "$1" -crop "$2" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# The PAD plate's heading names the selected pad ("PAD 1" .. "PAD 8"): its pixels, as a
# checksum, in a screenshot and on the screen as it is now.
heading() { crop_sum "$1" "60x18+$(( $2 + 1098 ))+$(( $3 + 71 ))"; }
heading_now() { import -window root "$home/now.png" && heading "$home/now.png" "$1" "$2"; }

# As soon as the window manager has made the window active, key 3 selects pad 3 (no
# click first), and key 1 pad 1 again.
keys_at_once() {
  local wid=$1 ox=$2 oy=$3
  wait_for "[ \"\$(xdotool getwindowfocus)\" = '$wid' ]" 10 || { echo "the window never became active" >&2; return 1; }
  import -window root "$home/pad1.png"
  local pad1
  pad1=$(heading "$home/pad1.png" "$ox" "$oy")
  xdotool key 3
  wait_for "[ \"\$(heading_now $ox $oy)\" != '$pad1' ]" 3 || { echo "key 3 selected no pad before a click" >&2; return 1; }
  cp "$home/now.png" "$shots/starts-key-3.png"
  xdotool key 1
  wait_for "[ \"\$(heading_now $ox $oy)\" = '$pad1' ]" 3 || { echo "key 1 did not select pad 1 again" >&2; return 1; }
}

# PAD's LEVEL knob (face 816, 111) held down shows its value bubble; around the knob
# nothing is black, as a bubble on the desktop of a server without a compositor is.
bubble_inside() {
  local ox=$1 oy=$2
  local around="140x56+$(( ox + 720 ))+$(( oy + 86 ))"
  import -window root "$home/no-bubble.png"
  xdotool mousemove $(( ox + 816 )) $(( oy + 111 )) mousedown 1
  sleep 0.6
  import -window root "$shots/knob-bubble.png"
  xdotool mouseup 1
  xdotool mousemove $(( ox + 600 )) $(( oy + 250 ))
  local shown black
  shown=$(crop_sum "$shots/knob-bubble.png" "$around")
  [ "$shown" != "$(crop_sum "$home/no-bubble.png" "$around")" ] \
    || { echo "no value bubble at the held knob" >&2; return 1; }
  black=$(convert "$shots/knob-bubble.png" -crop "$around" -depth 8 txt:- | grep -c '#000000' || true)
  [ "$black" -eq 0 ] || { echo "$black black pixels around the knob's value bubble" >&2; return 1; }
}

# Five starts in a row in this home, each quit by the window manager's close request:
# the same place every time, the one the settings keep, the face on the screen.
five_starts() {
  local place=""
  for start in 1 2 3 4 5; do
    "$app" >"$home/start-$start.out" 2>"$home/start-$start.log" &
    local pid=$! found wid X Y
    found=$(the_window) || { kill -KILL "$pid"; return 2; }
    eval "$found"
    eval "$(stable_origin "$wid")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $(( X + 1180 )) -le 1280 ] && [ $(( Y + 760 )) -le 1024 ] \
      || { echo "start $start: the face at $X $Y runs off the screen" >&2; kill -KILL "$pid"; return 2; }
    [ -z "$place" ] || [ "$place" = "$X $Y" ] || { echo "start $start: the window at $X $Y, the last at $place" >&2; kill -KILL "$pid"; return 2; }
    place="$X $Y"
    keys_at_once "$wid" "$X" "$Y" || { echo "start $start" >&2; kill -KILL "$pid"; return 5; }
    if [ "$start" -eq 1 ]; then
      bubble_inside "$X" "$Y" || { kill -KILL "$pid"; return 6; }
    fi
    wmctrl -i -c "$wid"
    local status=0
    wait_exit "$pid" 60 || status=$?
    [ "$status" -eq 0 ] || { echo "start $start: exit status $status" >&2; return 7; }
    grep -q "<VALUE name=\"windowX\" val=\"$X\"/>" "$(settings)" && grep -q "<VALUE name=\"windowY\" val=\"$Y\"/>" "$(settings)" \
      || { echo "start $start: the window stood at $X $Y, the settings keep:" >&2; grep window "$(settings)" >&2; return 7; }
    local said
    said=$(grep -c "^VESK BRASK: AUDIO  |  NO OUTPUT DEVICE  |  MIDI > PORTS CHOOSES ONE\$" "$home/start-$start.log" || true)
    [ "$said" -eq 1 ] || { echo "start $start: the missing sound device said $said times:" >&2; cat "$home/start-$start.log" >&2; return 8; }
    if grep -qi 'jack server\|connect to server' "$home/start-$start.log"; then
      echo "start $start: JACK's probe wrote to stderr:" >&2; cat "$home/start-$start.log" >&2; return 8
    fi
  done
}

# The program's JACK client, named after its title, with both outputs; and no word of a
# missing sound device, since JACK is one.
jack_client() {
  wait_for "jack_lsp -s '$JACK_DEFAULT_SERVER' | grep -qx 'VESK BRASK:out_1'" 20 \
    || { echo "no VESK BRASK:out_1 on the JACK server:" >&2; jack_lsp -s "$JACK_DEFAULT_SERVER" >&2; return 1; }
  jack_lsp -s "$JACK_DEFAULT_SERVER" | grep -qx 'VESK BRASK:out_2' || { echo "no VESK BRASK:out_2" >&2; return 1; }
  if grep -q 'NO OUTPUT DEVICE' "$home/window.log"; then
    echo "it said there was no output device while JACK plays:" >&2; cat "$home/window.log" >&2; return 1
  fi
}

# The STRIKER choice (face 113, 386) set to BOW, its fourth item, and TIME (face 91, 426)
# turned all the way up; key 1 bows pad 1 for four seconds while jack_capture records the
# client's outputs; no quarter second of the steady stroke may carry a mean above -60 dBFS,
# and the stroke holds its level through it, as a bow does and a hit does not.
bow_without_offset() {
  local ox=$1 oy=$2
  local choice="70x18+$(( ox + 78 ))+$(( oy + 377 ))"
  import -window root "$home/hit.png"
  local before
  before=$(xdotool search --onlyvisible --name '' | sort)
  xdotool mousemove $(( ox + 113 )) $(( oy + 386 )) click 1
  wait_for "[ \"\$(xdotool search --onlyvisible --name '' | sort)\" != \"$before\" ]" 10 || { echo "the STRIKER menu did not open" >&2; return 1; }
  sleep 0.3
  local menu MX MY MH
  menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' | sort) | tail -n 1)
  eval "$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ { print "MX=" $4 } /Absolute upper-left Y/ { print "MY=" $4 } /Height:/ { print "MH=" $2 }')"
  import -window root "$shots/jack-striker-menu.png"
  xdotool mousemove $(( MX + 30 )) $(( MY + MH * 7 / 14 )) click 1
  sleep 0.3
  xdotool mousemove $(( ox + 91 )) $(( oy + 426 )) mousedown 1 mousemove $(( ox + 91 )) $(( oy + 126 )) mouseup 1
  xdotool mousemove $(( ox + 600 )) $(( oy + 250 ))
  sleep 0.3
  import -window root "$shots/jack-bow.png"
  [ "$(crop_sum "$shots/jack-bow.png" "$choice")" != "$(crop_sum "$home/hit.png" "$choice")" ] \
    || { echo "the STRIKER choice still shows HIT" >&2; return 1; }

  jack_capture -d 5 -ns -as -b 32 -p 'VESK BRASK:out_1' -p 'VESK BRASK:out_2' "$home/bow.wav" >"$home/capture.log" 2>&1 &
  local capture=$!
  sleep 0.7
  xdotool key 1
  wait "$capture" || { echo "jack_capture failed:" >&2; cat "$home/capture.log" >&2; return 1; }
  cp "$home/bow.wav" "$shots/jack-bow.wav"
  python3 - "$home/bow.wav" <<'PY' || return 1
import math, struct, sys, wave
with wave.open(sys.argv[1]) as w:
    rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
    raw = w.readframes(frames)
assert width == 4, width
samples = struct.unpack("<%di" % (len(raw) // 4), raw)
worst, loudness = -400.0, []
for c in range(channels):
    x = [s / 2147483648.0 for s in samples[c::channels]]
    start = next((n for n, v in enumerate(x) if abs(v) > 1e-3), None)
    if start is None:
        sys.exit("channel %d: the bow made no sound" % (c + 1))
    quarter = rate // 4
    steady = x[start + 5 * quarter : start + 13 * quarter]
    if len(steady) < 8 * quarter:
        sys.exit("channel %d: the recording ends before the stroke's steady part does" % (c + 1))
    levels = []
    for k in range(8):
        window = steady[k * quarter : (k + 1) * quarter]
        worst = max(worst, 20 * math.log10(max(abs(sum(window) / quarter), 1e-20)))
        levels.append(10 * math.log10(max(sum(v * v for v in window) / quarter, 1e-40)))
    loudness.append(levels)
print("smoke-standalone: the bow's steady stroke: worst quarter-second mean %.1f dBFS, level %s dBFS"
      % (worst, " / ".join("%.1f to %.1f" % (min(l), max(l)) for l in loudness)))
if any(max(l) - min(l) > 6 or min(l) < -90 for l in loudness):
    sys.exit("the stroke does not hold its level: not a bow")
if worst > -60:
    sys.exit("the bow carries an offset")
PY
}

# The script runs itself again inside its virtual display, with the scenario's
# arguments.
if [ "${1:-}" = "--inside-display" ]; then
  scenario=$2 app=$3 home=$4 shots=$5
  export HOME="$home"
  inside_display
  exit
fi

app=$(realpath "$1")
# VESK_SMOKE_SHOTS puts them elsewhere, for runs side by side.
shots=${VESK_SMOKE_SHOTS:-"$(dirname "$app")/smoke-shots"}
mkdir -p "$shots"
homes=$(mktemp -d /tmp/vesk-smoke-XXXXXX)
trap 'rm -rf "$homes"' EXIT

# A home of its own for each run, so no run reads the user's settings or another run's.
fresh_home() {
  home="$homes/$1"
  mkdir -p "$home"
}

run_with_display() {
  scenario=$1
  local status=0
  in_display "$(realpath "$0")" --inside-display "$scenario" "$app" "$home" "$shots" || status=$?
  [ "$status" -eq 0 ] || { cat "$home"/*.log "$home"/*.out >&2 2>/dev/null; fail "$scenario: exit status $status"; }
  [ -f "$(settings)" ] || fail "$scenario: no settings file was written on quit"
  has_key filterState || fail "$scenario: no filterState saved"
}

# The window saved at the screen's top-left corner: the framework keeps it on the
# screen, and the fit moves its content below the native title bar's band.
fresh_home brask
write_settings "$(settings)" windowX 0 windowY 0
run_with_display brask
for key in audioSetup windowX windowY; do
  has_key "$key" || fail "brask: no $key saved"
done
grep -q '<VALUE name="shouldMuteInput" val="0"/>' "$(settings)" || fail "brask: the input was left muted"

fresh_home vesk
write_settings "$(editor_settings)" skin 0
run_with_display vesk
grep -q '^VESK ' "$home/window.out" && fail "vesk: a window report without VESK_WINDOW_CHECK"

fresh_home menu
run_with_display menu

fresh_home reset
run_with_display reset

# No JACK server by that name: with no sound card either, there is no sound device.
fresh_home starts
JACK_DEFAULT_SERVER="vesk-smoke-none-$$" run_with_display starts

# A JACK server of this run's own on the dummy driver, a paced sound device; the
# program and jack_capture find it by its name. Ended by its process id.
fresh_home jack
export JACK_DEFAULT_SERVER="vesk-smoke-$$"
trap 'stop_jack; rm -rf "$homes"' EXIT
start_jack "$JACK_DEFAULT_SERVER" 48000 "$home/jackd.log" || fail "jack: the JACK server did not start"
run_with_display jack
stop_jack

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
