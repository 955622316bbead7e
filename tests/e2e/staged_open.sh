#!/usr/bin/env bash
# On a desktop with a window manager: a 10 MB page opened from the browser window shows
# its first screen with its keywords in their colours while the toolbar reads how far the
# rest is, long before the whole text is in; once it is, typing and F2 save the whole page.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop

# The page: the corpus's W3C page (English and Japanese, LF line ends) repeated to 10 MB,
# or lines with the default keywords made here without the corpus.
corpus=${VELMORA_CORPUS:-$root/../shared/corpus}
# The key colours its first screen shows: the W3C page's <head>, the made page's tags.
if [ -f "$corpus/jlreq_index.html" ]; then
  first_colours=(green)
  python3 -c "
import sys
page = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'wb').write(page * (10_000_000 // len(page) + 1))" \
    "$corpus/jlreq_index.html" "$work/large.html"
else
  first_colours=(blue purple red)
  python3 -c "
import sys
line = '<HTML><BODY><P>line %d of a large page <A HREF=\"#x\">link</A></P><BR></BODY></HTML>\r\n'
open(sys.argv[1], 'w', newline='').write(''.join(line % n for n in range(130_000)))" \
    "$work/large.html"
fi
# What a save must write: the typed text at the end, every line ending in CR LF.
typed=saved_whole
python3 -c "
import re, sys
text = open(sys.argv[1], 'rb').read().decode('utf-8') + sys.argv[2]
lines = re.split('\r\n|\r|\n', text)
open(sys.argv[3], 'wb').write(''.join(l + '\r\n' for l in lines).encode('utf-8'))" \
  "$work/large.html" "$typed" "$scratch/expected"

start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
memo_x=$((frame_x + 17 + 8))
memo_y=$((frame_y + 110 + 56))
# The toolbar's progress text, on Panel2 at (8, 8) of Panel1 at (17, 110): at (208, 12)
# on it, 240 x 17.
progress_x=$((frame_x + 17 + 8 + 208))
progress_y=$((frame_y + 110 + 8 + 12))

# The dark pixels of the progress text: some while it shows, none once it has gone.
progress_pixels() {
  import -window "$main" -crop "240x17+$progress_x+$progress_y" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '$1 + $2 + $3 < 300 { n++ } END { print n + 0 }'
}
progress_shows() { [ "$(progress_pixels)" -gt 20 ]; }
progress_gone() { [ "$(progress_pixels)" -eq 0 ]; }

keys_to "$main" key F4
browser=""
for id in $(wait_for_windows "Velmora HTML - V1.1" 20); do
  read -r w h < <(window_size "$id")
  [ "$h" -ge 400 ] && [ "$h" -lt 480 ] && browser=$id
done
[ -n "$browser" ] || { describe_windows; fail "no browser window"; }
read -r w h < <(window_size "$browser")
bx=$(((w - 632) / 2))
by=$((h - 407 - bx))
# The list at (337, 100) in the browser's client area; large.html is its only page.
opened=$SECONDS
xdotool mousemove --sync --window "$browser" $((bx + 337 + 40)) $((by + 100 + 2 + 9)) \
  click --repeat 2 --delay 100 1

within 10 has_colours "${first_colours[@]}" || { shot first; fail "no first screen with its keywords: $(memo_colours)"; }
within 10 progress_shows || { shot first; fail "the toolbar does not show the progress"; }
first=$((SECONDS - opened))
shot first
echo "first screen coloured and the progress shown after ${first} s: $(memo_colours)"

within 300 progress_gone || { shot end; fail "the progress still shows after 300 s"; }
filled=$((SECONDS - opened))
[ "$filled" -gt "$first" ] || fail "the page was in at once (${filled} s): it did not fill in stages"
echo "the whole page was in after ${filled} s"
shot end

# openbox leaves the browser window active, where the click was; the program gives the
# keys to the main window's memo.
within 15 in_front "$main" "$browser" || fail "the main window did not come forward"
keys_to "$browser" key ctrl+End
keys_to "$browser" type --delay 40 "$typed"
keys_to "$browser" key F2
within 30 cmp -s "$work/large.html" "$scratch/expected" ||
  fail "F2 did not write the whole page with the typed text: $(stat -c %s "$work/large.html") bytes, $(stat -c %s "$scratch/expected") expected"
echo "typed and saved: the whole page with CR LF line ends"
echo "PASS"
