#!/usr/bin/env bash
# A keyword file that cannot be made is reported in the error box, and once the box is
# answered the editor still comes up.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop
mkdir "$work/Tagloom.dat"
start_editor

box=$(wait_for_windows "Velmora HTML" 120 | head -n 1) || fail "no error box"
echo "error box $box"
within 10 active_is "$box" || fail "the error box did not get the focus"
# The box's one button, OK, sits centred near its bottom edge. A click on a box that is
# mapped but not yet taking input is lost: it is clicked again while it stays.
read -r w h < <(window_size "$box")
click_ok() {
  xdotool mousemove --window "$box" $((w / 2)) $((h - 23)) click 1 2>/dev/null || true
  within 2 gone "Velmora HTML"
}
within 20 click_ok || fail "the error box stayed"
ids=$(wait_for_windows "Velmora HTML - V1.1" 60) || fail "the editor did not come up after the error"
[ "$(echo "$ids" | wc -l)" -ge 2 ] || fail "expected the main and the browser window, got: $ids"
echo "PASS"
