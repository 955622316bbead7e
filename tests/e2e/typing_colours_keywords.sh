#!/usr/bin/env bash
# In the editor started by ./run.sh, typed default keywords show in their colours and
# the word between them stays plain.
set -euo pipefail
root=$1
. "$root/tests/e2e/lib.sh"
trap stop_program EXIT

work=$(mktemp -d)
cd "$work"
"$root/run.sh" >"$work/run.log" 2>&1 &

find_main_window 120 || { cat "$work/run.log"; fail "no editor window"; }
memo_x=$((frame_x + 17 + 8))
memo_y=$((frame_y + 110 + 56))

sleep 1
xdotool mousemove --window "$main" $((memo_x + 100)) $((memo_y + 100)) click 1
sleep 0.5
xdotool type --delay 40 "<html> plain </BODY>"
sleep 1

# The memo's first line, as on the screen: count its pure blue and its black pixels.
line=$(import -window "$main" -crop "300x16+$((memo_x + 2))+$((memo_y + 2))" -depth 8 txt:- 2>/dev/null)
blue=$(grep -c '(0,0,255)' <<<"$line" || true)
black=$(grep -c '(0,0,0)' <<<"$line" || true)
echo "first line: $blue blue pixels, $black black pixels"
[ "$blue" -gt 40 ] || fail "the typed keywords are not blue"
[ "$black" -gt 10 ] || fail "the plain word is not drawn in the text colour"
echo "PASS"
