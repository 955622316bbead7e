#!/usr/bin/env bash
# In the editor, as a user works with it: the toolbar shows its
# pictures and a resting pointer a button's hint; a typed page is saved through the
# system's Save As dialog with the extension of the file type and CR LF line ends; Test
# saves it and has the shell open it in the browser; the Undo button takes back a change;
# New asks about a modified document, and No leaves the file alone and brings the
# template.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop

# winebrowser hands the page to xdg-open: the stand-in records what it was given.
cat >"$scratch/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$scratch/opened"
EOF
chmod +x "$scratch/xdg-open"
export PATH=$scratch:$PATH

# The toolbar, as the main window lays it out: Panel1 at (17, 110), the toolbar panel at
# (8, 8) on it, the 25 x 25 buttons at (left, 8) on that, each picture centred.
declare -A button_left=([new]=8 [save]=40 [save_as]=72 [open]=104 [test]=136 [undo]=168
  [about]=520 [close]=544)

# The number of pixels of a button's picture, outside its clear colour (its bottom left
# pixel), that a capture of the main window shows in another colour.
picture_mismatches() {  # $1 capture, $2 button, $3 picture file
  local w h x y
  read -r w h < <(identify -format '%w %h' "$3")
  x=$((frame_x + 17 + 8 + button_left[$2] + (25 - w) / 2))
  y=$((frame_y + 110 + 8 + 8 + (25 - h) / 2))
  paste -d' ' <(convert "$3" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*,[0-9]*,[0-9]*\).*/\1 \2 \3/p') \
    <(convert "$1" -crop "${w}x${h}+$x+$y" +repage -depth 8 txt:- |
      sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*,[0-9]*,[0-9]*\).*/\1/p') |
    awk -v bottom=$((h - 1)) '
      { want[NR] = $3; got[NR] = $4 }
      $1 == 0 && $2 == bottom { clear = $3 }
      END {
        for (i = 1; i <= NR; i++) if (want[i] != clear) { ink++; if (got[i] != want[i]) bad++ }
        print (ink ? bad + 0 : "no-ink")
      }'
}

# Every button shows its picture; else sets wrong to what differs.
pictures_shown() {  # pairs of button and picture name
  local capture=$scratch/toolbar.png bad
  import -window "$main" "$capture"
  while [ $# -gt 0 ]; do
    bad=$(picture_mismatches "$capture" "$1" "$root/resources/button_$2.bmp")
    if [ "$bad" != 0 ]; then
      wrong="the $1 button does not show button_$2.bmp ($bad pixels differ)"
      return 1
    fi
    shift 2
  done
}

check_pictures() {  # $1 what is checked, then pairs of button and picture name
  local what=$1
  shift
  within 10 pictures_shown "$@" || fail "$what: $wrong"
  echo "$what: the buttons show their pictures"
}

# Below the last line: a click there gives the memo the keys and puts the caret at the end.
click_memo() {
  xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 250)) click 1
}

# Keys for the main window.
keys() { keys_to "$main" "$@"; }

# The hint window: the program's one visible window without a name.
tooltip() {
  local id
  for id in $(xdotool search --onlyvisible --class '^velmora\.exe$' 2>/dev/null); do
    if [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
no_tooltip() { ! tooltip >/dev/null; }

# Rests the pointer on a button and captures the hint that comes up.
capture_hint() {  # $1 button, $2 capture file
  local x=$((frame_x + 17 + 8 + button_left[$1] + 12)) y=$((frame_y + 110 + 8 + 8 + 12))
  xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150))
  within 10 no_tooltip || fail "a hint stays up with the pointer on the memo"
  xdotool mousemove --sync --window "$main" $((x - 4)) $((y - 3))
  xdotool mousemove --sync --window "$main" "$x" "$y"
  within 10 tooltip >/dev/null || fail "no hint for the $1 button under a resting pointer"
  hint=$(tooltip)
  within 10 settled "$hint" || fail "the hint of the $1 button does not settle"
  import -window "$hint" "$2"
}

# Answers the Save As dialog with a name typed into its file name field.
save_as_dialog() {  # $1 name
  local dialog w h
  dialog=$(wait_for_windows "Save As" 30) || fail "no Save As dialog"
  # The dialog starts with its file name field focused.
  keys_to "$dialog" key End shift+Home
  keys_to "$dialog" type --delay 40 "$1"
  keys_to "$dialog" key Return
  within 15 gone "Save As" || fail "the Save As dialog did not take the name $1"
}

start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
memo_x=$((frame_x + 17 + 8))
memo_y=$((frame_y + 110 + 56))

xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150))
check_pictures "at start" new new open open about about close close undo undo_disabled

click_memo
keys type --delay 40 "<HTML>"
keys key Return
keys type --delay 40 "<BODY>hi</BODY>"
keys key Return
keys type --delay 40 "</HTML>"
check_pictures "after typing" new new save save save_as save_as open open test test \
  undo undo about about close close

# The hint's text, by its pixels: the hints of Save and Save As begin alike ("Save ") and
# that of About does not, and the longer the text, the wider the hint.
capture_hint save "$scratch/hint_save.png"
capture_hint save_as "$scratch/hint_save_as.png"
capture_hint about "$scratch/hint_about.png"
width() { identify -format '%w' "$1"; }
head_of() { convert "$1" -crop 26x1000+0+0 +repage rgb:-; }
echo "hint widths: About $(width "$scratch/hint_about.png"), Save $(width "$scratch/hint_save.png"), Save As $(width "$scratch/hint_save_as.png")"
if [ "$(width "$scratch/hint_about.png")" -ge "$(width "$scratch/hint_save.png")" ] ||
  [ "$(width "$scratch/hint_save.png")" -ge "$(width "$scratch/hint_save_as.png")" ]; then
  fail "the hints' widths do not follow their texts"
fi
cmp -s <(head_of "$scratch/hint_save.png") <(head_of "$scratch/hint_save_as.png") ||
  fail "the hints of Save and Save As do not begin alike"
! cmp -s <(head_of "$scratch/hint_save.png") <(head_of "$scratch/hint_about.png") ||
  fail "the hints of Save and About begin alike"
dark=$(convert "$scratch/hint_save.png" -colorspace gray -threshold 40% -format '%[fx:round(w*h*(1-mean))]' info:)
[ "$dark" -gt 20 ] || fail "the Save hint shows no text ($dark dark pixels)"
echo "hints: shown under a resting pointer, each with its own text"

xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150))
keys key F3
save_as_dialog page
printf '%s\r\n' "<HTML>" "<BODY>hi</BODY>" "</HTML>" >"$scratch/expected"
within 10 test -f "$work/page.html" || fail "Save As wrote no page.html: $(ls "$work" | tr "\n" " ")"
cmp "$work/page.html" "$scratch/expected" || fail "page.html does not hold the typed lines"
[ "$(ls "$work" | tr '\n' ' ')" = "Tagloom.dat page.html " ] ||
  fail "the working directory holds more than the page: $(ls "$work" | tr "\n" " ")"
echo "Save As: page.html holds the typed lines with CR LF"

# The page changes, then Test saves it under its name and opens it.
click_memo
keys key Return
keys type --delay 40 "<P>"
keys key F9
printf '%s\r\n' "<HTML>" "<BODY>hi</BODY>" "</HTML>" "<P>" >"$scratch/expected"
within 10 cmp -s "$work/page.html" "$scratch/expected" || fail "Test did not save the page"
within 30 test -s "$scratch/opened" || fail "Test opened nothing in the browser"
[ "$(cat "$scratch/opened")" = "file://$work/page.html" ] ||
  fail "the browser was asked for $(cat "$scratch/opened"), not file://$work/page.html"
echo "Test: saved the page and the browser got file://$work/page.html"

# A letter typed into the first line, taken back with the Undo button, then saved with F2.
# Wine's edit control counts a letter typed where its last change began, or at its end, as
# part of that change (here all the typing so far), and a run of letters elsewhere as
# changes of their own: one letter, one place into the page.
keys key ctrl+Home Right
keys type "z"
xdotool mousemove --window "$main" $((frame_x + 17 + 8 + button_left[undo] + 12)) \
  $((frame_y + 110 + 8 + 8 + 12)) click 1
xdotool mousemove --window "$main" $((memo_x + 300)) $((memo_y + 150))
saved=$(modified_at "$work/page.html")
keys key F2
within 10 modified_since "$work/page.html" "$saved" || fail "Save did not save the page"
cmp "$work/page.html" "$scratch/expected" || fail "Undo did not take back the typed z"
check_pictures "after saving" save save undo undo_disabled
echo "Undo: took back the change; Save wrote the page under its name"

# New on a modified page asks; Escape answers No: the file stays and the template comes,
# which Save As then writes (Save is off until the template changes).
keys type --delay 40 "q"
keys key F12
confirm=$(wait_for_windows "Confirm" 30) || fail "New on a modified page did not ask"
keys_to "$confirm" key Escape
within 15 gone "Confirm" || fail "Escape did not answer the question"
click_memo
keys key F3
save_as_dialog new
printf '%s\r\n' "<HTML>" "<HEAD>" "" "<TITLE> No Title!" "</TITLE>" "" "</HEAD>" "" \
  '<BODY BGPROPERTIES=FIXED LINK="0000FF" VLINK="800080" ALINK="FF0000">' "" "</BODY>" \
  "</HTML>" >"$scratch/expected"
within 10 test -f "$work/new.html" || fail "Save As wrote no new.html: $(ls "$work" | tr "\n" " ")"
cmp "$work/new.html" "$scratch/expected" || fail "new.html does not hold the template"
cmp -s "$work/page.html" <(printf '%s\r\n' "<HTML>" "<BODY>hi</BODY>" "</HTML>" "<P>") ||
  fail "No saved the page"
echo "New: asked about the modified page, No kept it, the template was saved as new.html"
echo "PASS"
