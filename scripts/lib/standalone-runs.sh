# Sourced by the scripts that start the standalone (smoke-standalone.sh,
# smoke-hostile-settings.sh, accept-standalone.sh, idle-cpu.sh): waiting, exit statuses,
# screen pixels, the window, the settings files, a virtual display of one's own and a
# JACK server of one's own.
# Every helper that starts something ends it by its process id.

fail() { echo "${script_name:-standalone}: $*" >&2; exit 1; }

# Every run finds its folders under the HOME it is given, never where the XDG
# variables of whoever started the test would put them.
unset XDG_MUSIC_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# The pointer off the face, so no key shows a hover and no tooltip waits.
mouse_away() { xdotool mousemove 1279 1023; }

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

# The colour of one pixel of the screen as it is now.
pixel_now() { pixel x:root "$1" "$2"; }

# Whether two #RRGGBB colours agree within $3 (default 2) on every channel.
colour_near() {
  local a=${1#\#} b=${2#\#} within=${3:-2} i
  [ ${#a} -eq 6 ] && [ ${#b} -eq 6 ] || return 1
  for i in 0 2 4; do
    local d=$(( 16#${a:$i:2} - 16#${b:$i:2} ))
    [ "${d#-}" -le "$within" ] || return 1
  done
}

# The application's and the editor's settings files in $home.
settings() { echo "$home/.config/VESK TOLVANE.settings"; }
editor_settings() { echo "$home/.config/Quessel/VESK TOLVANE.settings"; }

has_key() { grep -q "<VALUE name=\"$1\"" "$(settings)"; }

# The value of a key of a settings file ($1 the file, $2 the key), as written.
setting_of() { grep -o "<VALUE name=\"$2\" val=\"[^\"]*\"" "$1" | head -n 1 | sed 's/.* val="\(.*\)"/\1/'; }

# A settings file ($1) holding the keys and values that follow it in pairs, as the
# framework writes them.
write_settings() {
  local file=$1
  shift
  mkdir -p "$(dirname "$file")"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
    while [ $# -ge 2 ]; do
      printf '  <VALUE name="%s" val="%s"/>\n' "$1" "$2"
      shift 2
    done
    printf '</PROPERTIES>\n'
  } >"$file"
}

# The one window titled VESK BRASK, once it has been painted and has switched to the
# native title bar (which makes the window anew), as wid=.
the_window() {
  wait_for 'xdotool search --onlyvisible --name "^VESK BRASK\$"' 60 || { echo "no window titled VESK BRASK appeared" >&2; return 2; }
  sleep 1.5
  local windows
  windows=$(xdotool search --onlyvisible --name '^VESK BRASK$' | wc -l)
  [ "$windows" -eq 1 ] || { echo "$windows windows titled VESK BRASK" >&2; return 2; }
  echo "wid=$(xdotool search --onlyvisible --name '^VESK BRASK$')"
}

# The top-left corner of a window's content on the screen, as X= and Y= lines. xwininfo
# reports it as the program sees it, where xdotool adds the frame once more.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "X=" $4 } /Absolute upper-left Y/ { print "Y=" $4 }'
}

# client_origin once the window has stood still for three readings a quarter second
# apart (the window manager frames it, and the program puts it back in its place), or
# as it is after five seconds.
stable_origin() {
  local last="" now same=0
  for _ in $(seq 20); do
    now=$(client_origin "$1")
    if [ "$now" = "$last" ]; then
      same=$(( same + 1 ))
      [ "$same" -ge 2 ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.25
  done
  echo "$now"
}

# Runs a command under a virtual display of its own, 1280 x 1024 x 24, with DISPLAY set.
# The number is tried from one of this process's own upwards (never below 10: a program
# with DISPLAY unset may look for :0): a number another server holds makes the new one
# give up at once, and only a server that says it is ready is used (xvfb-run -a picks a
# number first and starts the server after, so two runs started at once can pick the
# same). Every server is ended by its process id, by the time in_display returns or by
# stop_displays from a trap of a shell that exits early.
display_pids=()
in_display() {
  local number_file status=0 number xvfb=""
  number_file=$(mktemp /tmp/vesk-display-XXXXXX)
  for number in $(seq $(( 10 + $$ % 500 )) $(( 60 + $$ % 500 ))); do
    : >"$number_file"
    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    xvfb=$!
    display_pids+=("$xvfb")
    if wait_for "[ -s '$number_file' ] || ! kill -0 $xvfb" 30 && [ -s "$number_file" ]; then
      break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
  done
  rm -f "$number_file"
  [ -n "$xvfb" ] || { echo "the virtual display did not start" >&2; return 3; }
  DISPLAY=":$number" "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return "$status"
}

stop_displays() {
  local pid
  for pid in "${display_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  display_pids=()
}

# Inside a display: starts openbox and waits until it manages windows (a window mapped
# before the window manager runs may never be managed), as wm_pid. What it says goes to
# $home/openbox.log (when home is set). One that ends or does not manage windows within
# 15 s is ended and started once more.
start_window_manager() {
  local log=/dev/null attempt
  [ -n "${home:-}" ] && log="$home/openbox.log"
  for attempt in 1 2; do
    openbox >>"$log" 2>&1 &
    wm_pid=$!
    wait_for "wmctrl -m || ! kill -0 $wm_pid" 15
    if kill -0 "$wm_pid" 2>/dev/null && wmctrl -m >/dev/null 2>&1; then
      return 0
    fi
    echo "openbox (attempt $attempt) $(kill -0 "$wm_pid" 2>/dev/null && echo "did not manage windows within 15 s" || echo ended)" >>"$log"
    stop_window_manager
  done
  echo "the window manager did not start" >&2
  return 3
}

stop_window_manager() {
  [ -n "${wm_pid:-}" ] || return 0
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
}

# A JACK server of this run's own on the dummy driver, a paced sound device, at rate $2,
# named $1: every client finds it through JACK_DEFAULT_SERVER, which this exports. Its
# output goes to $3. As jackd_pid; stop_jack ends it.
start_jack() {
  export JACK_DEFAULT_SERVER="$1"
  jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r "$2" -p 512 >"$3" 2>&1 &
  jackd_pid=$!
  jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 15 >/dev/null 2>&1 || { cat "$3" >&2; echo "the JACK server did not start" >&2; return 1; }
}

stop_jack() {
  [ -n "${jackd_pid:-}" ] || return 0
  kill "$jackd_pid" 2>/dev/null || true
  wait "$jackd_pid" 2>/dev/null || true
  jackd_pid=""
  unset JACK_DEFAULT_SERVER
}
