# Shared by the end-to-end tests: they start the real program in a display and look at
# it as a person would.

export WINEPREFIX=${VELMORA_WINEPREFIX:?set VELMORA_WINEPREFIX to the Wine prefix of the build}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The ids of the visible windows whose whole name is $1, after waiting up to $2 seconds
# for at least one.
wait_for_windows() {
  local name=$1 seconds=${2:-60} ids
  for _ in $(seq $((seconds * 5))); do
    ids=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null || true)
    if [ -n "$ids" ]; then
      echo "$ids"
      return 0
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

# Waits until the server is gone: a program that the next test starts would otherwise
# meet a server on its way out.
stop_program() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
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
