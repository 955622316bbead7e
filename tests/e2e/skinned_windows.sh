#!/usr/bin/env bash
# In the editor, the main window has its skin's outline (the desktop
# shows where the skin has its key colour, the skin's picture everywhere else), dragging
# it by its picture moves it by the distance dragged, and the about window opens from the
# About button, closes on a double click on its picture and opens again.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

# The colour of pixel (x, y) of a screen capture as "r,g,b".
capture_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# "x y" of a window's top-left corner on the screen.
window_position() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X/{x=$2} /^Y/{y=$2} END{print x, y}'
}

# Points of the main window, in its own coordinates: outside the skin (above it, right of
# it, below its left end and a corner its outline cuts off) and on the picture. The
# browser window, centred too, lies behind none of the outside points.
outside=("3 3" "629 240" "1 480" "622 12")
inside=("300 40" "40 300" "300 476")

start_desktop
import -window root "$scratch/desktop.png"
start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
[ "$frame_x" -eq 0 ] && [ "$frame_y" -eq 0 ] || fail "the main window has a frame ($frame_x, $frame_y)"
read -r x y < <(window_position "$main")
# The screen once the skin is drawn: the picture at each point inside.
skin_shown() {
  local p px py
  import -window root "$scratch/shown.png"
  for p in "${inside[@]}"; do
    read -r px py <<<"$p"
    [ "$(capture_pixel "$scratch/desktop.png" $((x + px)) $((y + py)))" != \
      "$(capture_pixel "$scratch/shown.png" $((x + px)) $((y + py)))" ] || return 1
  done
}
within 20 skin_shown || true
for p in "${outside[@]}"; do
  read -r px py <<<"$p"
  was=$(capture_pixel "$scratch/desktop.png" $((x + px)) $((y + py)))
  now=$(capture_pixel "$scratch/shown.png" $((x + px)) $((y + py)))
  [ "$now" = "$was" ] || fail "at ($p) the window shows $now where the desktop shows $was"
done
for p in "${inside[@]}"; do
  read -r px py <<<"$p"
  was=$(capture_pixel "$scratch/desktop.png" $((x + px)) $((y + py)))
  now=$(capture_pixel "$scratch/shown.png" $((x + px)) $((y + py)))
  [ "$now" != "$was" ] || fail "at ($p) the desktop shows through the skin"
done
echo "outline: the desktop shows outside the skin, the skin inside"

# A drag by the caption area, in steps as a hand moves; the window follows the pointer
# while the button is down.
read -r x0 y0 < <(window_position "$main")
moved_by() {  # $1 dx, $2 dy
  local x y
  read -r x y < <(window_position "$main")
  [ $((x - x0)) -eq "$1" ] && [ $((y - y0)) -eq "$2" ]
}
xdotool mousemove --sync --window "$main" 300 40 mousedown 1
for step in $(seq 1 10); do
  xdotool mousemove_relative --sync 7 4
done
within 10 moved_by 70 40 || true
xdotool mouseup 1
within 10 moved_by 70 40 || true
read -r x1 y1 < <(window_position "$main")
echo "dragged by (70, 40): the window moved from ($x0, $y0) to ($x1, $y1)"
moved_by 70 40 || fail "the window did not move by the distance dragged"

# The about window: a visible window of its size, or none.
about_window() {
  local id w h
  for id in $(xdotool search --onlyvisible --name "^Velmora HTML - V1.1\$" 2>/dev/null); do
    read -r w h < <(window_size "$id")
    if [ "$w" -eq 458 ] && [ "$h" -eq 391 ]; then echo "$id"; return 0; fi
  done
  return 1
}
about_hidden() { ! about_window >/dev/null; }
wait_about() {  # $1: shown or hidden
  if [ "$1" = shown ]; then within 10 about_window >/dev/null; else within 10 about_hidden; fi
}
# The About button: Panel1 at 17, 110, the toolbar at 8, 8 on it, the button at 520, 8.
click_about() {
  xdotool mousemove --window "$main" $((17 + 8 + 520 + 12)) $((110 + 8 + 8 + 12)) click 1
}
about_window >/dev/null && fail "the about window is shown at start-up"
click_about
wait_about shown || fail "About did not show the about window"
about=$(about_window)
xdotool mousemove --window "$about" 229 200 click --repeat 2 --delay 80 1
wait_about hidden || fail "a double click on its picture did not close the about window"
click_about
wait_about shown || fail "About did not show the about window again"
echo "about window: opened by About, closed by a double click, opened again"
echo "PASS"
