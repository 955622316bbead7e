#!/usr/bin/env bash
# In the editor, typed default keywords show in their colours and the word between them
# stays plain.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop
start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
memo_x=$((frame_x + 17 + 8))
memo_y=$((frame_y + 110 + 56))
within 20 pixel_is "$main" $((memo_x + 100)) $((memo_y + 100)) 255,255,255 ||
  fail "the memo is not drawn: $(pixel "$main" $((memo_x + 100)) $((memo_y + 100)))"

xdotool mousemove --window "$main" $((memo_x + 100)) $((memo_y + 100)) click 1
keys_to "$main" type --delay 40 "<html> plain </BODY>"

# The memo's first line, as on the screen: its pure blue and its black pixels.
first_line() {
  local line
  line=$(import -window "$main" -crop "300x16+$((memo_x + 2))+$((memo_y + 2))" -depth 8 txt:- 2>/dev/null)
  blue=$(grep -c '(0,0,255)' <<<"$line" || true)
  black=$(grep -c '(0,0,0)' <<<"$line" || true)
}
# Both keywords blue and the word between them black.
coloured() { first_line; [ "$blue" -gt 40 ] && [ "$black" -gt 10 ]; }
within 10 coloured || true
first_line
echo "first line: $blue blue pixels, $black black pixels"
[ "$blue" -gt 40 ] || fail "the typed keywords are not blue"
[ "$black" -gt 10 ] || fail "the plain word is not drawn in the text colour"
echo "PASS"
