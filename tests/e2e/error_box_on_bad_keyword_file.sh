#!/usr/bin/env bash
# A keyword file that cannot be made is reported in the error box, and once the box is
# answered the editor still comes up.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"
trap stop_program EXIT

work=$(mktemp -d)
cd "$work"
mkdir Tagloom.dat
wine "$exe" >"$work/run.log" 2>&1 &

box=$(wait_for_windows "Velmora HTML" 120 | head -n 1) || fail "no error box"
echo "error box $box"
# The box's one button, OK, sits centred near its bottom edge; a freshly mapped box may
# not take the click yet, so press until it is gone.
read -r w h < <(window_size "$box")
for _ in $(seq 20); do
  xdotool search --onlyvisible --name '^Velmora HTML$' >/dev/null 2>&1 || break
  xdotool mousemove --window "$box" $((w / 2)) $((h - 23)) click 1 2>/dev/null || true
  sleep 0.5
done
xdotool search --onlyvisible --name '^Velmora HTML$' >/dev/null 2>&1 && fail "the error box stayed"
ids=$(wait_for_windows "Velmora HTML - V1.1" 60) || fail "the editor did not come up after the error"
[ "$(echo "$ids" | wc -l)" -ge 2 ] || fail "expected the main and the browser window, got: $ids"
echo "PASS"
