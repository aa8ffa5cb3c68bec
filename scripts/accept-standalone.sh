#!/usr/bin/env bash
# The standalone as a player uses it, end to end, in nine steps. Every step runs in a home
# folder of its own (XDG_* unset) under a virtual display of its own with openbox, beside
# one JACK server of the run's own on the dummy driver (44100 Hz, 512-sample blocks), which
# every start with a window is told to use: the audio block runs, paced as by a sound card.
#  1. ./scripts/run.sh, the README's command, builds and starts it: one window "VESK BRASK"
#     appears (when the program under test is not the one run.sh builds, it is started
#     directly and the step says so);
#  2. the wire lamp (face 671, 131) goes from colour 3 to colour 9 on a click, back on
#     Ctrl+Z, on again on Ctrl+Shift+Z; key 3 selects kit row 3 (its name column lit),
#     Ctrl+1 selects nothing;
#  3. Space starts PLAY: the playhead stands on another step in two screenshots 250 ms
#     apart; Esc stops it;
#  4. the WXYZ, RANDOM, RESET, HISTORY and ZEDERA keys open their docks, one at a time, at
#     their places on the face, and Esc closes each; the editor's settings then hold
#     "random" = "60|STRIKER BODY|0";
#  5. the view menu, driven by keys: VESK turns face (2, 2) to VESK's colour 0 and stores
#     "skin" 0; 85 % makes the editor 1003 x 646 and stores "scale" 0.85; a restart opens
#     VESK at 1003 x 646;
#  6. a right-click on body A opens the BODY menu; SAVE THIS PART TO MY PARTS writes
#     Music/Quessel/VESK TOLVANE/Parts/CARDBOARD BOX.part, which reads back as a part; a
#     preset file put in Presets, chosen from MY PRESETS, is the saved "presetName" after
#     the quit; Music/Quessel/Controllers/Products/VESK TOLVANE.json parses;
#  7. with JACK: REC IN arms (its key lit) and Esc disarms it; the client "VESK BRASK" has
#     out_1 and out_2; recorded from them, nothing sounds before the first key, keys 1 to
#     8 sent every 0.5 s each give a strike above -30 dBFS starting within 30 ms of its
#     key; the factory preset MACHINE ROOM with PLAY lit gives a strike on every step that
#     plays for sure, the gaps between them its steps' times within 3 ms, swing included;
#     no sample is NaN and no quiet 0.25 s window of a channel (peak below -40 dBFS) has
#     a mean above -60 dBFS (a loud one's mean comes from the bodies' low modes and is
#     only told); a recording in which the JACK server lost cycles is made again, up to
#     three times;
#  8. SIGINT saves "filterState" as SIGTERM does, and the next start shows the state it
#     quit with (pad 3 selected, its wire on); the view menu's STATE items save that state
#     to a file and load it back;
#  9. with no display, under JACK: its ports appear, and SIGTERM ends it with status 0 and
#     "filterState" saved.
# Pixels are checked against the palette's colours (within 2 a channel), never against
# text. Every step goes on to the next when it fails; a failed step names itself, what it
# expected and what it found, and keeps its screenshots in accept-shots/ beside the
# program, where those of the passing steps are kept to be looked at too.
# Usage: accept-standalone.sh PATH-TO-APP TOOLS-FOLDER (where vesk_probe, vesk_jack_record
# and vesk_send_keys are: build/tests/tools)
set -uo pipefail

script_name=accept-standalone
here=$(dirname "$(realpath "$0")")
source "$here/lib/standalone-runs.sh"

app=$(realpath "$1")
tools=$(realpath "$2")
probe="$tools/vesk_probe" recorder="$tools/vesk_jack_record" send_keys="$tools/vesk_send_keys"
repo=$(realpath "$here/..")
# VESK_ACCEPT_SHOTS puts them elsewhere, for runs side by side.
shots=${VESK_ACCEPT_SHOTS:-"$(dirname "$app")/accept-shots"}
mkdir -p "$shots"
rm -f "$shots"/step-*
homes=$(mktemp -d /tmp/vesk-accept-XXXXXX)
trap 'stop_jack; rm -rf "$homes"' EXIT

say() { echo "accept-standalone: $*"; }

# The program's two outputs on the JACK server, within 20 s each.
ports_up() {
  local port
  for port in out_1 out_2; do
    wait_for "jack_lsp | grep -qx 'VESK BRASK:$port'" 20 || nope "expected VESK BRASK:$port on the JACK server, found: $(jack_lsp | tr '\n' ' ')"
  done
}

#==============================================================================
# Helpers of one step. A step runs in a subshell of its own with step, home and HOME set;
# what it starts it ends, and nope ends the step with what it expected and found.

# Ends the step: says what went wrong and keeps a picture of the screen.
nope() {
  echo "accept-standalone: step $step: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$shots/step-$step-failed.png" 2>/dev/null \
      && echo "accept-standalone: step $step: the screen as it was: $shots/step-$step-failed.png" >&2
  fi
  for f in "$home"/*.out "$home"/*.log; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
  exit 1
}

# Each started in a process group of its own (./scripts/run.sh builds before it becomes
# the program): ended with the whole group, by its id.
started=()
end_started() {
  local pid
  for pid in "${started[@]}"; do
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_window_manager
  stop_displays
}

# A palette colour of the skin in $skin (brask unless set): colour ROLE, colour ROLE
# brighter AMOUNT, or colour ROLE over ROLE ALPHA.
colour() { "$probe" colour "${skin:-brask}" "$@"; }

# Settings written before a start: the audio setup on this run's JACK server (the
# framework would take ALSA first), and any further keys given as NAME VALUE pairs.
write_start_settings() {
  mkdir -p "$home/.config"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
    printf '  <VALUE name="audioSetup">\n'
    printf '    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="44100.0" audioDeviceBufferSize="512"/>\n'
    printf '  </VALUE>\n'
    while [ $# -ge 2 ]; do
      printf '  <VALUE name="%s" val="%s"/>\n' "$1" "$2"
      shift 2
    done
    printf '</PROPERTIES>\n'
  } >"$(settings)"
}

# Starts the program (the command given, else the one under test) with its output in
# $home/app.out and app.log, as app_pid. It reports where its editor stands
# (VESK_WINDOW_CHECK).
start_app() {
  local command=("$@")
  [ ${#command[@]} -gt 0 ] || command=("$app")
  VESK_WINDOW_CHECK=1 setsid "${command[@]}" >>"$home/app.out" 2>>"$home/app.log" &
  app_pid=$!
  started+=("$app_pid")
}

# The editor's screen rectangle in the program's last "VESK FIT" line, as X Y W H.
last_fit() { grep '^VESK FIT' "$home/app.out" | tail -n 1 | sed 's/.*  editor \([-0-9]* [-0-9]* [0-9]* [0-9]*\)  inside.*/\1/'; }

# The window, standing still at its place and active: wid, ox and oy (the editor's top
# left corner on the screen, which is the face's at full size). The editor's size is
# 1180 x 760 unless given.
window_up() {
  local found X Y size="${1:-1180} ${2:-760}"
  [ -n "${NO_AWAY:-}" ] || mouse_away # the pointer starts mid-screen, over a control that would show its tooltip
  found=$(the_window 2>&1) || nope "expected one window titled VESK BRASK, found: $found"
  eval "$found"
  eval "$(stable_origin "$wid")"
  ox=$X oy=$Y
  # The editor as the program last reported it: at full size, where the window shows it.
  wait_for "last_fit | grep -qx '$ox $oy $size'" 10 \
    || nope "expected the editor at $ox $oy $size, where the window's content stands, found it reported at $(last_fit)"
  wait_for "[ \"\$(xdotool getwindowfocus)\" = '$wid' ]" 10 || nope "expected the window to become active, found the focus on $(xdotool getwindowfocus)"
}

# A click at a point of the face ($3: the button, 1 unless given).
face_click() {
  xdotool mousemove $(( ox + $1 )) $(( oy + $2 )) click "${3:-1}"
  mouse_away
}

# The screen, kept as step-N-NAME.png; its path on stdout.
shot() {
  local file="$shots/step-$step-$1.png"
  import -window root "$file"
  echo "$file"
}

# Waits up to $5 seconds (3 unless given) for face point ($2, $3) to show colour $4.
expect_colour() {
  local what=$1 x=$2 y=$3 want=$4 found
  if ! wait_for "colour_near \"\$(pixel_now $(( ox + x )) $(( oy + y )))\" '$want'" "${5:-3}"; then
    found=$(pixel_now $(( ox + x )) $(( oy + y )))
    nope "$what: expected $want at face ($x, $y), found $found"
  fi
}

# The real close request, as the title bar's close button sends it: the program quits
# with status 0.
close_window() {
  wmctrl -i -c "$wid"
  local status=0
  wait_exit "$app_pid" 60 || status=$?
  [ "$status" -eq 0 ] || nope "expected exit status 0 after the close request, found $status"
}

# The key of the saved state's XML ($2) in a settings file ($1).
state_attribute() {
  HOME="$homes/probe" "$probe" state "$1" | grep -o " $2=\"[^\"]*\"" | head -n 1 | sed 's/.*="\(.*\)"/\1/'
}

# A top-row key's centre on the face.
key_x() {
  case $1 in
    random) echo 961 ;; undo) echo 987 ;; redo) echo 1013 ;; history) echo 1039 ;;
    reset) echo 1065 ;; wxyz) echo 1091 ;; midi) echo 1117 ;; skin) echo 1144 ;;
    zedera) echo 717 ;; play) echo 787 ;; next) echo 528 ;; preset) echo 409 ;;
  esac
}

# Kit row r's name column, and the top edge of step s in the kit's first row.
row_y() { echo $(( 558 + ($1 - 1) * 43 / 2 + 10 )); }
step_x() { awk -v s="$1" 'BEGIN { x = s * 31.875 + 158 + int(s / 4); printf "%d\n", 34 + int(x + 0.5) + 15 }'; }

# Which of the sixteen steps of the kit's first row the playhead stands on in a
# screenshot: the one whose top edge is not drawn in the line colour; -1 for none.
playhead_in() {
  local file=$1 line s found="" at edge
  line=$(colour 2)
  edge=$(convert "$file" -crop "1180x1+$ox+$(( oy + 558 ))" +repage -depth 8 txt:- | grep -o '^[0-9]*,0: .*#[0-9A-Fa-f]\{6\}' \
    | sed 's/^\([0-9]*\),0: .*\(#[0-9A-Fa-f]\{6\}\)$/\1 \2/')
  for s in $(seq 0 15); do
    at=$(echo "$edge" | awk -v x="$(step_x "$s")" '$1 == x { print toupper($2) }')
    colour_near "$at" "$line" || found="$found $s"
  done
  found=${found# }
  case $found in
    "") echo -1 ;;
    *" "*) echo "many:$found" ;;
    *) echo "$found" ;;
  esac
}

# Where on the face two screenshots differ (by more than 4 % in grey: a repaint may shade an
# edge a level or two otherwise), within the rectangle x y w h grown by 8 units
# on every side (and below the top row and the status strip): the box as X Y W H in face
# units, or "none".
changed_box() {
  local before=$1 after=$2 x=$3 y=$4 w=$5 h=$6
  local left=$(( x - 8 < 0 ? 0 : x - 8 )) top=$(( y - 8 < 64 ? 64 : y - 8 ))
  local right=$(( x + w + 8 > 1180 ? 1180 : x + w + 8 )) bottom=$(( y + h + 8 > 760 ? 760 : y + h + 8 ))
  local box
  # The kit panel's readout (voices sounding, the processor's load) changes by itself.
  box=$(convert "$before" "$after" -compose difference -composite \
    -fill black -draw "rectangle $(( ox + 415 )),$(( oy + 536 )) $(( ox + 637 )),$(( oy + 550 ))" \
    -crop "$(( right - left ))x$(( bottom - top ))+$(( ox + left ))+$(( oy + top ))" +repage \
    -colorspace gray -threshold 4% -format '%@' info: 2>/dev/null)
  # "WxH+X+Y" of the changed part; an unchanged crop trims to nothing.
  if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 1 ]; then
    echo "$(( left + BASH_REMATCH[3] )) $(( top + BASH_REMATCH[4] )) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
  else
    echo none
  fi
}

# Whether the changed box "X Y W H" ($1) is the dock's place ($2): the edges named in $3
# (l, t, r, b) within 2 units; the others may lie up to 10 units inside, where the dock's
# edge falls on a panel's edge beneath it and changes nothing there.
box_is_place() {
  local a=($1) b=($2) free=$3
  [ ${#a[@]} -eq 4 ] && [ ${#b[@]} -eq 4 ] || return 1
  local inward=(
    $(( a[0] - b[0] ))                                 # left, positive inside
    $(( a[1] - b[1] ))                                 # top
    $(( (b[0] + b[2]) - (a[0] + a[2]) ))               # right
    $(( (b[1] + b[3]) - (a[1] + a[3]) ))               # bottom
  )
  local names=(l t r b) i
  for i in 0 1 2 3; do
    local d=${inward[i]}
    if [[ "$free" == *"${names[i]}"* ]]; then
      [ "${d#-}" -le 2 ] || return 1
    else
      [ "$d" -ge -2 ] && [ "$d" -le 10 ] || return 1
    fi
  done
}

# The view menu, open from the skin key; then the keys given, one by one.
view_menu_keys() {
  local before
  before=$(xdotool search --onlyvisible --name '' | wc -l)
  face_click "$(key_x skin)" 29
  wait_for "[ \$(xdotool search --onlyvisible --name '' | wc -l) -gt $before ]" 10 || nope "expected the view menu to open, found no new window"
  sleep 0.3
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.1
  done
}

# A popup menu opened by a click ($1 x, $2 y, $3 button), kept as a screenshot named $4.
menu_from_click() {
  local before
  before=$(xdotool search --onlyvisible --name '' | sort)
  # Off the window at once, so the menu opens with no item under the pointer: the keys
  # then go from no item.
  face_click "$1" "$2" "$3"
  wait_for "[ \"\$(xdotool search --onlyvisible --name '' | sort)\" != \"$before\" ]" 10 || nope "expected a menu to open at face ($1, $2), found no new window"
  sleep 0.4
  shot "$4" >/dev/null
}

#==============================================================================
# The steps.

step_1_run_sh() {
  write_start_settings
  in_display step_1_window
}
step_1_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  local built="$repo/build/editor/VESK BRASK"
  if [ "$(realpath "$built" 2>/dev/null)" = "$app" ]; then
    # It sets up, configures and builds (nothing to do after the build) and then becomes
    # the program.
    start_app "$repo/scripts/run.sh"
  else
    say "step 1: the program under test is not the one ./scripts/run.sh builds ($built): started directly"
    start_app
  fi
  window_up
  shot face >/dev/null
  close_window
}

step_2_lamp_and_keys() {
  write_start_settings
  in_display step_2_window
}
step_2_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  local dark lit
  dark=$(colour 3) lit=$(colour 9)
  shot face >/dev/null
  expect_colour "the wire lamp before the click" 671 131 "$dark"
  face_click 671 131
  expect_colour "the wire lamp after a click" 671 131 "$lit"
  shot wire-on >/dev/null
  xdotool key ctrl+z
  expect_colour "the wire lamp after Ctrl+Z" 671 131 "$dark"
  xdotool key ctrl+shift+z
  expect_colour "the wire lamp after Ctrl+Shift+Z" 671 131 "$lit"

  local chosen plain
  chosen=$(colour 4 brighter 0.15) plain=$(colour 3)
  expect_colour "kit row 1's name column, selected at the start" 179 "$(row_y 1)" "$chosen"
  xdotool key 3
  expect_colour "kit row 3's name column after key 3" 179 "$(row_y 3)" "$chosen"
  expect_colour "kit row 1's name column after key 3" 179 "$(row_y 1)" "$plain"
  xdotool key ctrl+1
  sleep 0.5
  expect_colour "kit row 1's name column after Ctrl+1" 179 "$(row_y 1)" "$plain" 1
  expect_colour "kit row 3's name column after Ctrl+1" 179 "$(row_y 3)" "$chosen" 1
  shot row-3 >/dev/null
  close_window
}

step_3_play() {
  write_start_settings
  in_display step_3_window
}
step_3_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  local still first second
  still=$(playhead_in "$(shot stopped)")
  [ "$still" = -1 ] || nope "expected no playhead before PLAY, found it on step $still"
  xdotool key space
  wait_for "[ \"\$(playhead_in \"\$(shot playing)\")\" != -1 ]" 5 || nope "expected the playhead on a step after Space, found none"
  # Both pictures first, then where the playhead is in each.
  local one two
  one=$(shot playing-1)
  sleep 0.25
  two=$(shot playing-2)
  first=$(playhead_in "$one")
  second=$(playhead_in "$two")
  [[ "$first" =~ ^[0-9]+$ && "$second" =~ ^[0-9]+$ ]] || nope "expected the playhead on one step in each screenshot, found $first and $second"
  [ "$first" != "$second" ] || nope "expected the playhead to move in 250 ms, found it on step $first in both screenshots"
  say "step 3: the playhead went from step $first to step $second"
  xdotool key Escape
  wait_for "[ \"\$(playhead_in \"\$(shot stopped-again)\")\" = -1 ]" 5 \
    || nope "expected Esc to stop PLAY (no playhead), found it on step $(playhead_in "$shots/step-$step-stopped-again.png")"
  close_window
}

step_4_docks() {
  write_start_settings
  in_display step_4_window
  local stored
  stored=$(setting_of "$(editor_settings)" random)
  [ "$stored" = "60|STRIKER BODY|0" ] || nope "expected the editor's settings to hold random = 60|STRIKER BODY|0, found '$stored'"
}
step_4_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  local dock before
  before=$(shot closed)
  # Each with the edges that fall on no panel's edge.
  for dock in "wxyz 240 436 700 300 ltrb" "random 24 530 688 206 t" "reset 24 530 688 206 t" \
              "history 836 64 320 400 lb" "zedera 24 468 688 268 t"; do
    set -- $dock
    local name=$1 want="$2 $3 $4 $5" free=$6 box after
    face_click "$(key_x "$name")" 29
    wait_for "[ \"\$(changed_box '$before' \"\$(shot $name)\" $want)\" != none ]" 5 || nope "expected the $name key to open its dock at ($want), found nothing changed there"
    sleep 0.5
    after=$(shot "$name")
    box=$(changed_box "$before" "$after" $want)
    box_is_place "$box" "$want" "$free" || nope "expected the $name dock at ($want), found the face changed at ($box)"
    xdotool key Escape
    wait_for "[ \"\$(changed_box '$before' \"\$(shot $name-closed)\" $want)\" = none ]" 5 \
      || nope "expected Esc to close the $name dock, found the face still changed at ($(changed_box "$before" "$shots/step-$step-$name-closed.png" $want))"
    say "step 4: the $name dock opened at ($box) and closed"
  done
  close_window
}

step_5_view_menu() {
  write_start_settings
  in_display step_5_window
}
step_5_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  skin=vesk
  # From no item, Down goes to the first: BRASK, then VESK.
  view_menu_keys Down Down Return
  expect_colour "the face's background after VESK" 2 2 "$(colour 0)"
  shot vesk >/dev/null
  local stored
  wait_for "[ \"\$(setting_of '$(editor_settings)' skin)\" = 0 ]" 5 || nope "expected the editor's settings to hold skin = 0, found '$(setting_of "$(editor_settings)" skin)'"
  # BRASK, VESK, 50, 60, 70, 85 %.
  view_menu_keys Down Down Down Down Down Down Return
  wait_for "grep -q '^VESK FIT  window .*  editor [0-9-]* [0-9-]* 1003 646  inside yes\$' '$home/app.out'" 5 \
    || nope "expected a VESK FIT line with the editor at 1003 646, found: $(grep '^VESK FIT' "$home/app.out" | tail -n 1)"
  stored=$(setting_of "$(editor_settings)" scale)
  awk -v s="$stored" 'BEGIN { d = s - 0.85; exit !(s != "" && d < 1e-6 && d > -1e-6) }' || nope "expected scale = 0.85 (within 1e-6), found '$stored'"
  shot vesk-85 >/dev/null
  close_window

  : >"$home/app.out"
  start_app
  window_up 1003 646
  wait_for "grep -q '^VESK FIT  window .*  editor [0-9-]* [0-9-]* 1003 646  inside yes\$' '$home/app.out'" 10 \
    || nope "expected the restart at 1003 x 646, found: $(grep '^VESK FIT' "$home/app.out" | tail -n 1)"
  expect_colour "the face's background after the restart" 2 2 "$(colour 0)"
  shot restarted >/dev/null
  close_window
}

step_6_files() {
  write_start_settings
  local presets="$home/Music/Quessel/VESK TOLVANE/Presets"
  mkdir -p "$presets"
  HOME="$homes/probe" "$probe" preset-file "$presets/ACCEPTANCE.tolvane" 7 || nope "expected the probe to write a preset file, found it could not"
  in_display step_6_window
  local part="$home/Music/Quessel/VESK TOLVANE/Parts/CARDBOARD BOX.part" read name
  [ -f "$part" ] || nope "expected SAVE THIS PART TO MY PARTS to write $part, found: $(ls "$home/Music/Quessel/VESK TOLVANE/Parts" 2>&1)"
  read=$(HOME="$homes/probe" "$probe" part "$part") || nope "expected $part to read back as a part, found it does not"
  say "step 6: the saved part reads back: $read"
  name=$(state_attribute "$(settings)" presetName)
  [ "$name" = ACCEPTANCE ] || nope "expected the saved presetName ACCEPTANCE, found '$name'"
  local product="$home/Music/Quessel/Controllers/Products/VESK TOLVANE.json"
  HOME="$homes/probe" "$probe" json "$product" >/dev/null || nope "expected $product to parse as JSON, found it does not"
}
step_6_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  local part="$home/Music/Quessel/VESK TOLVANE/Parts/CARDBOARD BOX.part"
  menu_from_click 285 220 3 body-menu
  # From no item, Up goes to the last, COPY A ONTO B; once more, SAVE THIS PART.
  xdotool key Up Up Return
  wait_for "[ -f '$part' ]" 5 || nope "expected $part after SAVE THIS PART TO MY PARTS, found no such file"
  menu_from_click "$(key_x preset)" 29 1 preset-menu
  # The last item is the MY PRESETS submenu; Right opens it on its first file.
  xdotool key Up
  sleep 0.2
  xdotool key Right
  sleep 0.4
  shot my-presets >/dev/null
  xdotool key Return
  sleep 1
  shot chosen >/dev/null
  close_window
}

step_7_jack() {
  write_start_settings
  in_display step_7_window
  local keys_checked pattern_checked
  keys_checked=$("$probe" keys "$home/keys.wav" "$home/keys.txt" 2>&1)
  local keys_status=$?
  echo "$keys_checked" | sed 's/^/accept-standalone: step 7: keys: /'
  pattern_checked=$(HOME="$homes/probe" "$probe" pattern "$home/pattern.wav" "$(settings)" "$home/pattern-keys.txt" 2>&1)
  local pattern_status=$?
  echo "$pattern_checked" | sed 's/^/accept-standalone: step 7: pattern: /'
  local f
  for f in keys.wav keys.wav.blocks keys.txt pattern.wav pattern.wav.blocks pattern-keys.txt; do
    cp "$home/$f" "$shots/step-7-$f" 2>/dev/null
  done
  [ "$keys_status" -eq 0 ] || nope "expected every key to give a strike within 30 ms and a clean recording, found the FAILED lines above"
  [ "$pattern_status" -eq 0 ] || nope "expected a strike on every sure step of MACHINE ROOM within 3 ms of its time, found the FAILED lines above"
}
step_7_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  ports_up

  # REC IN (face 942, 184): armed, its key lit (the ink, at 0xD9 over the panel); Esc
  # disarms it. A spot of its face beside the text.
  local field
  field=$(pixel_now $(( ox + 918 )) $(( oy + 184 )))
  face_click 942 184
  expect_colour "REC IN once armed" 918 184 "$(colour 8 over 1 217)"
  shot rec-in >/dev/null
  xdotool key Escape
  expect_colour "REC IN after Esc" 918 184 "$field"

  # Keys 1 to 8, one every 0.5 s, after a second of silence.
  record keys 6.5 1 500 1 2 3 4 5 6 7 8

  # MACHINE ROOM, seven presets after INIT, played from its first step for about three
  # seconds, then stopped, and its tail.
  local k
  for k in 1 2 3 4 5 6 7; do
    face_click "$(key_x next)" 29
    sleep 0.15
  done
  sleep 0.5
  shot machine-room >/dev/null
  record pattern 5 0.3 3000 space Escape
  shot machine-room-stopped >/dev/null
  close_window
}

# Records the program's outputs for $2 seconds into $home/$1.wav while, after $3 seconds,
# the keys from $5 on are sent $4 ms apart (what was sent and when in $1-keys.txt, "keys"
# for the first). A busy machine may make the JACK server lose cycles while it records:
# such a recording measures the machine, not the program, so it is made again, up to
# three times, after a pause in which what it played rings down.
record() {
  local name=$1 seconds=$2 after=$3 apart=$4 attempt recording status
  shift 4
  local sent="$home/$name-keys.txt"
  [ "$name" = keys ] && sent="$home/keys.txt"
  for attempt in 1 2 3; do
    "$recorder" "$home/$name.wav" "$seconds" 'VESK BRASK:out_1' 'VESK BRASK:out_2' >"$home/record-$name.log" 2>&1 &
    recording=$!
    started+=("$recording")
    sleep "$after"
    "$send_keys" "$apart" "$@" >"$sent" || nope "expected the keys $* sent, found: $(cat "$sent")"
    status=0
    wait "$recording" || status=$?
    [ "$status" -ne 3 ] || { say "step $step: recording $name again: $(tail -n 1 "$home/record-$name.log")"; sleep 3; continue; }
    [ "$status" -eq 0 ] || nope "expected the recorder to record $seconds s, found: $(cat "$home/record-$name.log")"
    return 0
  done
  nope "expected a recording of $name in which the JACK server lost no cycles, found cycles lost in three attempts: $(tail -n 1 "$home/record-$name.log")"
}

step_8_quit_and_state_files() {
  write_start_settings
  in_display step_8_window
}
step_8_window() {
  start_window_manager || nope "expected openbox to manage windows, found it did not (openbox.log below)"
  start_app
  window_up
  local chosen dark lit
  chosen=$(colour 4 brighter 0.15) dark=$(colour 3) lit=$(colour 9)
  xdotool key 3
  expect_colour "kit row 3 after key 3" 179 "$(row_y 3)" "$chosen"
  face_click 671 131
  expect_colour "pad 3's wire lamp after a click" 671 131 "$lit"
  sleep 0.4 # the click's undo step named
  kill -INT "$app_pid"
  local status=0
  wait_exit "$app_pid" 60 || status=$?
  [ "$status" -eq 0 ] || nope "expected exit status 0 after SIGINT, found $status"
  has_key filterState || nope "expected filterState saved after SIGINT, found none"
  local pad
  pad=$(state_attribute "$(settings)" selectedPad)
  [ "$pad" = 2 ] || nope "expected the saved state's selectedPad 2 (pad 3), found '$pad'"

  start_app
  window_up
  expect_colour "kit row 3 after the restart" 179 "$(row_y 3)" "$chosen" 5
  expect_colour "pad 3's wire lamp after the restart" 671 131 "$lit" 5
  shot restarted >/dev/null

  # STATE: Save current state... (from no item, Up goes to Reset, Load, then Save).
  local file="$home/state-with-the-wire.state"
  view_menu_keys Up Up Up Return
  state_dialog "$file" save "Save current state"
  wait_for "[ -s '$file' ]" 10 || nope "expected the state written to $file, found no such file"
  # Read whole before it is searched: a search that stops at its first match would end
  # the probe's writing with SIGPIPE, and the pipe's status with it.
  local saved
  saved=$(HOME="$homes/probe" "$probe" state-file "$file" 2>&1)
  [[ "$saved" == *'selectedPad="2"'* ]] \
    || nope "expected $file to hold a state with selectedPad 2, found: $(grep -o 'selectedPad="[^"]*"' <<<"$saved" || echo "${saved:0:300}")"
  face_click 671 131
  expect_colour "pad 3's wire lamp turned off again" 671 131 "$dark"
  view_menu_keys Up Up Return
  state_dialog "$file" load "Load a saved state"
  expect_colour "pad 3's wire lamp after loading the state back" 671 131 "$lit" 5
  shot loaded >/dev/null
  close_window
}

# The framework's own file dialog (no zenity or kdialog here), titled $3: a click into
# its file name box (a little above its bottom edge), the file's path typed there, Return
# to go to its folder, Return to choose it.
state_dialog() {
  local file=$1 what=$2 title=$3 dialog DX DY DW DH
  wait_for "xdotool search --onlyvisible --name '^$title\$' | grep -q ." 10 || nope "expected the $what dialog \"$title\" to open, found no such window"
  dialog=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
  sleep 0.8
  eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { print "DX=" $4 } /Absolute upper-left Y/ { print "DY=" $4 } /Width:/ { print "DW=" $2 } /Height:/ { print "DH=" $2 }')"
  shot "$what-dialog" >/dev/null
  xdotool mousemove $(( DX + DW / 2 )) $(( DY + DH - 62 )) click 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type --delay 10 "$file"
  xdotool key Return
  sleep 0.5
  shot "$what-typed" >/dev/null
  xdotool key Return
  wait_for "! xdotool search --onlyvisible --name '^$title\$' | grep -q ." 10 || nope "expected the $what dialog to close after Return, found it open"
  mouse_away
}

step_9_windowless() {
  write_start_settings
  start_app env -u DISPLAY -u WAYLAND_DISPLAY "$app"
  wait_for "grep -q 'RUNNING WITHOUT A WINDOW' '$home/app.log'" 60 || nope "expected it to say it runs without a window, found: $(cat "$home/app.log")"
  ports_up
  kill -TERM "$app_pid"
  local status=0
  wait_exit "$app_pid" 60 || status=$?
  [ "$status" -eq 0 ] || nope "expected exit status 0 after SIGTERM, found $status"
  has_key filterState || nope "expected filterState saved, found none"
}

#==============================================================================
# VESK_ACCEPT_STEPS="2 5" runs only those steps, while one is being worked on.
run_step() {
  local n=$1 title=$2 fn=$3 status=0 began=$SECONDS
  if [ -n "${VESK_ACCEPT_STEPS:-}" ] && [[ " $VESK_ACCEPT_STEPS " != *" $n "* ]]; then
    return 0
  fi
  say "step $n: $title"
  (
    step=$n
    home="$homes/step-$n"
    mkdir -p "$home"
    export HOME="$home"
    trap end_started EXIT
    "$fn"
  ) || status=$?
  if [ "$status" -eq 0 ]; then
    say "step $n passed in $(( SECONDS - began )) s"
  else
    say "step $n FAILED: $title" >&2
    failed+=("$n")
  fi
}

failed=()
start_jack "vesk-accept-$$" 44100 "$homes/jackd.log" || fail "the JACK server did not start"
began=$SECONDS
run_step 1 "./scripts/run.sh builds and starts it: a window titled VESK BRASK" step_1_run_sh
run_step 2 "the wire lamp, Ctrl+Z, Ctrl+Shift+Z, key 3 and Ctrl+1" step_2_lamp_and_keys
run_step 3 "Space starts PLAY, the playhead moves, Esc stops it" step_3_play
run_step 4 "the five docks at their places, each closed by Esc, and the RANDOM dock's state" step_4_docks
run_step 5 "the view menu: VESK, 85 %, and a restart at that size" step_5_view_menu
run_step 6 "the BODY menu saves the part, MY PRESETS loads a preset file, the product description" step_6_files
run_step 7 "with JACK: REC IN, the ports, strikes on keys and on a pattern, a clean recording" step_7_jack
run_step 8 "SIGINT saves, the next start shows that state, the STATE items save and load it" step_8_quit_and_state_files
run_step 9 "no display, with JACK: its ports, SIGTERM saves and ends it" step_9_windowless
stop_jack

if [ ${#failed[@]} -gt 0 ]; then
  fail "steps ${failed[*]} failed (in $(( SECONDS - began )) s); screenshots in $shots"
fi
say "all steps run passed in $(( SECONDS - began )) s; screenshots in $shots"
