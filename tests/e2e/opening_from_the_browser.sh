#!/usr/bin/env bash
# In the editor, pages are opened as a user opens them: F4 brings the
# file browser window forward, its list shows the working folder's files of the chosen
# type, a double click on one brings the main window forward with the page's keywords in
# their colours, and F2 writes the changed page back in its own encoding, every line
# ending in CR LF and nothing else changed.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop

# The pages, taken from the corpus when it is there: one with CR LF line ends and a lone
# LF, one in UTF-16 with its mark and no line end after its last line, an .htm page in
# Latin-1; besides them a Java and a JavaScript file, which no HTML list shows. The names
# of the two .html pages are in the list's order.
corpus=${VELMORA_CORPUS:-$root/../shared/corpus}
crlf_page=leaflet_reference-0.7.7_crlf.html
utf16_page=sniffer_UTF-16LE_bom.html
latin1_page=boost-utility_call_traits_2000_latin1.htm
others=(kryonet_ServerDiscoveryHandler_crlf.java knockout_foreachBehaviors_crlf.js)
files=("$crlf_page" "$utf16_page" "$latin1_page" "${others[@]}")
if (cd "$corpus" 2>/dev/null && ls "${files[@]}") >/dev/null 2>&1; then
  (cd "$corpus" && cp "${files[@]}" "$work")
  chmod u+w "$work"/*
  echo "pages from $corpus"
else
  crlf_page=mixed_line_ends.html
  utf16_page=wide_text.html
  latin1_page=western.htm
  others=(Applet.java script.js)
  printf '%s\r\n' "<html>" "<body>" "<p>A <a href=\"wide_text.html\">page</a>.</p>" \
    "<p>" >"$work/$crlf_page"
  printf '%s\n%s\r\n' "lone line end</p>" "</body>" >>"$work/$crlf_page"
  printf '</html>\r\n' >>"$work/$crlf_page"
  printf '\xff\xfe' >"$work/$utf16_page"
  printf '<html>\n<head>\n</head>\n<body>\xc2\xa9</body>\n</html>' | iconv -f UTF-8 -t UTF-16LE \
    >>"$work/$utf16_page"
  printf '<html>\n<head>\n</head>\n<body>\n<p>\xa9 <a href="x.htm">x</a></p>\n</body>\n</html>\n' \
    >"$work/$latin1_page"
  printf 'public class Applet {\n}\n' >"$work/${others[0]}"
  printf 'var page = "<p>";\n' >"$work/${others[1]}"
  echo "pages written here (no corpus at $corpus)"
fi
cp -p "$work"/* "$scratch"
listed=$({ ls "$work"; echo Tagloom.dat; } | sort | tr '\n' ' ')

start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
memo_x=$((frame_x + 17 + 8))
memo_y=$((frame_y + 110 + 56))

# The browser window has the main window's caption and a client area of 632 x 407.
browser=""
for id in $(wait_for_windows "Velmora HTML - V1.1" 30); do
  read -r w h < <(window_size "$id")
  if [ "$id" != "$main" ] && [ "$h" -ge 407 ] && [ "$h" -lt 470 ]; then browser=$id; fi
done
[ -n "$browser" ] || fail "no file browser window"
read -r w h < <(window_size "$browser")
browser_x=$(((w - 632) / 2))
browser_y=$((h - 407 - browser_x))
# The file list: Panel2 at (25, 92), the list at (312, 8) on it, 265 x 209 with a border
# of 2 pixels, 18 pixels an item. The combo box's arrow is at the right end of its
# 297 x 21 box at (8, 194) on the panel.
list_x=$((browser_x + 25 + 312))
list_y=$((browser_y + 92 + 8))
arrow_x=$((browser_x + 25 + 8 + 297 - 9))
arrow_y=$((browser_y + 92 + 194 + 10))

# The number of the list's item places, from the top, that show something other than
# their background (their most common colour): a name, or the selection's colours.
rows_shown() {
  import -window "$browser" -crop "257x198+$((list_x + 4))+$((list_y + 2))" +repage -depth 8 \
    txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,\([0-9]*\): *(\([0-9]*,[0-9]*,[0-9]*\).*/\1 \2/p' |
    awk '{ row = int($1 / 18); total[row]++; key = row " " $2 }
      ++n[key] > top[row] { top[row] = n[key] }
      END {
        for (row = 0; row < 11 && total[row] - top[row] > 20; row++) {}
        print row
      }'
}

# Once the window has settled, as a list caught while it paints can show part of its names.
rows_are() { settled "$browser" && [ "$(rows_shown)" = "$1" ]; }

# The main window's memo gets the keys; F4 brings the browser window forward.
open_browser() {
  xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150)) click 1
  keys_to "$main" key F4
  within 10 in_front "$browser" "$main" || fail "F4 did not bring the file browser window forward"
}

# Chooses the combo box's item $1 (from 0) by clicking its arrow and then the item in the
# drop-down list, a window without a name 13 pixels an item.
drop_down() {
  local id
  for id in $(xdotool search --onlyvisible --class '^velmora\.exe$' 2>/dev/null); do
    [ -n "$(xdotool getwindowname "$id" 2>/dev/null)" ] || { echo "$id"; return 0; }
  done
  return 1
}
choose_file_type() {
  local drop
  xdotool mousemove --window "$browser" "$arrow_x" "$arrow_y" click 1
  within 10 drop_down >/dev/null || fail "the combo box's arrow shows no list"
  drop=$(drop_down)
  within 10 settled "$drop" || fail "the combo box's list does not settle"
  xdotool mousemove --window "$drop" 60 $((1 + 13 * $1 + 6)) click 1
}

# The file a save must write: the original's text with $2 before it, each line ending in
# CR LF (a CR LF, a lone LF or a lone CR ends a line; the last line gets one), in the
# original's encoding and with its mark.
expected_file() {  # $1 original, $2 typed text, $3 file to write
  python3 - "$@" <<'EOF'
import codecs, re, sys
data = open(sys.argv[1], 'rb').read()
for mark, encoding in ((codecs.BOM_UTF8, 'utf-8'), (codecs.BOM_UTF16_LE, 'utf-16-le'),
                       (codecs.BOM_UTF16_BE, 'utf-16-be'), (b'', None)):
    if data.startswith(mark):
        break
if encoding is None:
    try:
        data.decode('utf-8')
        encoding = 'utf-8'
    except UnicodeDecodeError:
        encoding = 'latin-1'
text = sys.argv[2] + data[len(mark):].decode(encoding)
lines = re.split('\r\n|\r|\n', text)
if lines[-1] == '':
    lines.pop()
open(sys.argv[3], 'wb').write(mark + ''.join(line + '\r\n' for line in lines).encode(encoding))
EOF
}

# Double-clicks item $1 of the list, which is $2: the main window comes forward with the
# page and its keywords in the colours $3...; typed text and F2 put it on disk.
open_change_save() {
  local row=$1 page=$2 typed="Velmora " saved
  shift 2
  xdotool mousemove --sync --window "$browser" $((list_x + 40)) $((list_y + 2 + 18 * row + 9)) \
    click --repeat 2 --delay 100 1
  within 15 in_front "$main" "$browser" ||
    fail "a double click on $page did not bring the main window forward"
  within 10 has_colours "$@" || fail "$page shows without its keywords in $*: $(memo_colours)"
  echo "$page: opened, $(memo_colours)"
  xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150)) click 1
  keys_to "$main" key ctrl+Home
  keys_to "$main" type --delay 40 "$typed"
  keys_to "$main" key F2
  expected_file "$scratch/$page" "$typed" "$scratch/expected"
  within 10 cmp -s "$work/$page" "$scratch/expected" ||
    fail "$page does not hold its text with the typed change, CR LF line ends and its encoding"
  echo "$page: saved with the change, CR LF line ends and its encoding"
}

within 30 in_front "$main" "$browser" || fail "the main window does not come up in front"
open_browser
within 10 rows_are 2 || fail "the list shows $(rows_shown) names, not the 2 .html pages"
echo "the list shows 2 names for *.html"
choose_file_type 1
within 10 rows_are 1 || fail "after HTM Files the list shows $(rows_shown) names, not the 1 .htm page"
echo "the list shows 1 name for *.htm"
open_change_save 0 "$latin1_page" blue green purple red

open_browser
choose_file_type 0
within 10 rows_are 2 || fail "after HTML Files the list shows $(rows_shown) names, not the 2 .html pages"
open_change_save 0 "$crlf_page" purple red

open_browser
open_change_save 1 "$utf16_page" blue green

for file in "${others[@]}"; do
  cmp -s "$work/$file" "$scratch/$file" || fail "$file changed"
done
[ "$(ls "$work" | sort | tr '\n' ' ')" = "$listed" ] ||
  fail "the working folder holds other files: $(ls "$work" | tr "\n" " ")"
echo "PASS"
