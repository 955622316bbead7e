#!/usr/bin/env bash
# ./run.sh in an empty directory starts the editor there: the main window comes up with
# its memo, and the keyword file is made there with the 13 default lines.
set -euo pipefail
root=$1
. "$root/tests/e2e/lib.sh"

start_desktop
cd "$work"
"$root/run.sh" >"$scratch/run.log" 2>&1 &

find_main_window 120 || { cat "$scratch/run.log"; fail "no editor window of the main window's size"; }

expected=$(printf '%s\r\n' "<HTML>;blue" "</HTML>;blue" "<BODY>;blue" "</BODY>; blue" \
  "<HEAD>; green" "</HEAD>; green" "<CENTER>; blue" "</CENTER>; blue" "<P>; purple" \
  "</P>; purple" "<BR>; purple" "<A HREF; Red" "</A>; Red" | od -An -c)
[ -f Tagloom.dat ] || fail "Tagloom.dat was not made in the working directory"
[ "$(stat -c %s Tagloom.dat)" -eq 185 ] || fail "Tagloom.dat is $(stat -c %s Tagloom.dat) bytes"
[ "$(od -An -c Tagloom.dat)" = "$expected" ] || fail "Tagloom.dat holds other lines"

# The memo's inside is window-white, the panel around it button-face coloured.
within 20 pixel_is "$main" $((frame_x + 17 + 8 + 100)) $((frame_y + 110 + 56 + 100)) 255,255,255 || true
memo_inside=$(pixel "$main" $((frame_x + 17 + 8 + 100)) $((frame_y + 110 + 56 + 100)))
panel_face=$(pixel "$main" $((frame_x + 17 + 4)) $((frame_y + 110 + 30)))
echo "memo inside: $memo_inside, panel: $panel_face"
[ "$memo_inside" = "255,255,255" ] || fail "the memo is not where it belongs ($memo_inside)"
[ "$panel_face" != "255,255,255" ] || fail "no panel around the memo"
echo "PASS"
