# Shared by the end-to-end tests: they start the real program on a desktop of their own
# (an X server and Debian's openbox managing its windows, as every user has one) and look
# at it as a person would. A script begins
#
#   root=$1 exe=$2                 # the source tree, the velmora.exe that CTest built
#   . "$root/tests/e2e/lib.sh"
#   start_desktop                  # the display and its window manager, $work and $scratch
#   start_editor                   # velmora.exe in $work, its output in $scratch/editor.log
#   find_main_window 120 || fail "no editor window"
#
# and everything it started goes when it exits: the program and the prefix's Wine server,
# openbox, the X server, $work and $scratch (add more with at_exit "command"). With
# VELMORA_TEST_ON_MY_DISPLAY=1 the scripts use the desktop DISPLAY names instead.

e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$e2e_lib/../win/test_prefix.sh"
. "$e2e_lib/../display.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The ids of the visible windows whose whole name is $1, after waiting up to $2 seconds
# for at least one. The wait ends early when the editor start_editor started has ended.
wait_for_windows() {
  local name=$1 seconds=${2:-60} ids
  for _ in $(seq $((seconds * 5))); do
    ids=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null || true)
    if [ -n "$ids" ]; then
      echo "$ids"
      return 0
    fi
    if [ -n "${editor_pid:-}" ] && ! kill -0 "$editor_pid" 2>/dev/null; then
      echo "the editor has ended: $(tail -n 5 "$scratch/editor.log" 2>/dev/null)" >&2
      return 1
    fi
    sleep 0.2
  done
  return 1
}

# "width height" of a window.
window_size() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}'
}

# The colour of pixel (x, y) of a window as "r,g,b".
pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# For a failure's report: the windows with a name, visible or not, and the Windows
# programs still running.
describe_windows() {
  local id
  echo "windows with a name:" >&2
  for id in $(xdotool search --name '.' 2>/dev/null); do
    echo "  $id \"$(xdotool getwindowname "$id" 2>/dev/null)\" $(window_size "$id" 2>/dev/null)" >&2
  done
  echo "Windows programs running:" >&2
  pgrep -af '\.exe' >&2 || echo "  none" >&2
}

# Waits for the editor's main window (client area 632 x 491, perhaps framed) and sets
# main to its id and frame_x, frame_y to where its client area begins. The browser window
# has the same caption and may show first: the wait goes on until a window of the main
# window's size is there.
find_main_window() {
  local seconds=${1:-120} ids id w h deadline
  deadline=$((SECONDS + seconds))
  main=""
  while [ -z "$main" ]; do
    ids=$(wait_for_windows "Velmora HTML - V1.1" $((deadline - SECONDS))) || {
      describe_windows
      return 1
    }
    for id in $ids; do
      read -r w h < <(window_size "$id")
      if [ "$h" -ge 491 ] && [ "$h" -lt 560 ]; then main=$id; fi
    done
    if [ -z "$main" ]; then
      [ "$SECONDS" -lt "$deadline" ] || {
        describe_windows
        return 1
      }
      sleep 0.2
    fi
  done
  read -r w h < <(window_size "$main")
  frame_x=$(( (w - 632) / 2 ))
  frame_y=$(( h - 491 - frame_x ))
}

# Runs a command until it succeeds, for at most $1 seconds.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# A file's inode number, or "none".
inode() {
  stat -c %i "$1" 2>/dev/null || echo none
}

# When a file was last written, to the nanosecond; a save writes it again.
modified_at() {
  stat -c %.9Y "$1" 2>/dev/null || echo none
}

modified_since() {  # $1 file, $2 when it was written before
  [ "$(modified_at "$1")" != "$2" ]
}

exit_steps=()
at_exit() {  # a command for the exit to run, before the desktop goes
  exit_steps+=("$1")
}

end_of_script() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step" || true; done
  stop_prefix_server
  [ -z "${wm_pid:-}" ] || { kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; } || true
  stop_private_display
  [ -z "${work:-}" ] || rm -rf "$work"
  [ -z "${scratch:-}" ] || rm -rf "$scratch"
}

# The prefix's Wine server stopped, and with it the programs: for a script that starts more
# than one program in turn.
stop_program() { stop_prefix_server; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The display with openbox on it (with its own settings, not the user's), an empty working
# folder $work and a folder $scratch for what the script keeps aside. A Wine server left
# from another program of the prefix goes first: its windows could be on another display.
start_desktop() {
  work=$(mktemp -d)
  scratch=$(mktemp -d)
  trap end_of_script EXIT
  # A desktop of its own also under test.sh, whose one display has no window manager.
  if [ "${VELMORA_TEST_ON_MY_DISPLAY:-}" = 1 ]; then
    use_test_display || fail "no display for the test"
  else
    start_private_display || fail "no display for the test"
  fi
  stop_prefix_server
  prepare_test_prefix
  if [ -n "$private_display_pid" ]; then
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    within 15 wm_running || fail "openbox did not take the display: $(cat "$scratch/openbox.log")"
  fi
}

# The program that CTest built ($exe), started in $work with the arguments given.
start_editor() {
  local program
  program=$(realpath "${exe:?the script sets exe to velmora.exe}")
  (cd "$work" && exec wine "$program" "$@") >"$scratch/editor.log" 2>&1 &
  editor_pid=$!
}

# What the screen shows, kept as $VELMORA_E2E_SHOTS/<script>_$1.png when that is set.
shot() {
  [ -z "${VELMORA_E2E_SHOTS:-}" ] ||
    import -window root "$VELMORA_E2E_SHOTS/$(basename "$0" .sh)_$1.png"
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Keys for window $1, which must be the active one (the window manager gave it the keys):
# the rest are xdotool's arguments, "key ..." or "type ...".
keys_to() {
  local window=$1
  shift
  within 10 active_is "$window" || {
    describe_windows
    fail "keys for window $window, but $(xdotool getactivewindow 2>/dev/null) is active"
  }
  xdotool "$@"
}

# Window $1 made the active one, then keys for it as with keys_to.
activate_and_keys() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  keys_to "$@"
}

# Window $1 is in front of window $2: the window manager lists its windows from the
# bottom up.
in_front() {  # $1 window, $2 the window it must be in front of
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -s ', ' '\n\n' | grep -i '^0x' |
    grep -i -x -e "$(printf '0x%x' "$1")" -e "$(printf '0x%x' "$2")")
  [ "$(wc -l <<<"$order")" -eq 2 ] && [ "${order##*$'\n'}" = "$(printf '0x%x' "$1")" ]
}

gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# The window's pixels as a capture shows them twice in a row, 0.2 s apart: what it draws
# has settled. For waits on a window whose look the test then reads as a whole.
settled() {  # $1 window
  local before now
  before=$(import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum)
  sleep 0.2
  now=$(import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum)
  [ "$before" = "$now" ]
}

pixel_is() {  # $1 window, $2 x, $3 y, $4 "r,g,b"
  [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# Counts the pixels of each key colour in the memo of the main window $main, whose
# top-left is at memo_x, memo_y: blue, green, purple and red. The text is
# drawn smoothed, so a pixel counts for a colour when it is that colour blended with the
# white background (half of the way to white at most), each channel within 8.
memo_colours() {
  import -window "$main" -crop "540x280+$((memo_x + 2))+$((memo_y + 2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk 'function near(a, b) { return a - b <= 8 && b - a <= 8 }
      function blend(cr, cg, cb, t) {
        return near($1, cr + t * (255 - cr)) && near($2, cg + t * (255 - cg)) &&
          near($3, cb + t * (255 - cb))
      }
      # The share of white is read from a channel that is 0 in the colour.
      function of(cr, cg, cb,   t) {
        t = (cr == 0 ? $1 : (cg == 0 ? $2 : $3)) / 255
        return t <= 0.5 && blend(cr, cg, cb, t)
      }
      of(0, 0, 255) { b++ } of(0, 128, 0) { g++ } of(128, 0, 128) { p++ } of(255, 0, 0) { r++ }
      END { printf "blue=%d green=%d purple=%d red=%d\n", b, g, p, r }'
}

has_colours() {  # the names of the colours that must show
  local counts colour
  counts=$(memo_colours)
  for colour in "$@"; do
    [ "$(sed -n "s/.*$colour=\([0-9]*\).*/\1/p" <<<"$counts")" -gt 10 ] || return 1
  done
}
