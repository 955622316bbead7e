#!/usr/bin/env bash
# On a desktop with a window manager, as a user works: after each dialog and window of the
# editor closes, and after another program had the focus, typing goes on into the memo
# and F2 saves, without a click into the memo. A save keeps the file's mode and hard links.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

start_desktop

# Types into the window that has the keys, as the keyboard does, once the window manager
# has made it the active one: no click, no activation by the test.
type_keys() {  # $1 window, $2 text
  keys_to "$1" type --delay 40 "$2"
}

# The file ends with the text: F2 saved what was typed last.
ends_with() {  # $1 file, $2 text
  tail -c $((${#2} + 2)) "$1" 2>/dev/null | cmp -s - <(printf '%s\r\n' "$2")
}

# Types a line at the end of the page, saves it with F2 and checks the file has it. The
# keys go to the window the window manager has made active, the main window unless $3
# says another.
type_and_save() {  # $1 after what, $2 file, $3 the active window
  local line="after $1" active=${3:-$main}
  keys_to "$active" key ctrl+End
  type_keys "$active" "${line// /_}"
  keys_to "$active" key F2
  within 10 ends_with "$2" "${line// /_}" ||
    fail "after $1, the typed line did not reach the memo or F2 did not save it: $(tail -c 80 "$2" | tr '\r\n' '  ')"
  echo "after $1: typing reached the memo and F2 saved it"
}

# The box with that name, once it has the keyboard.
box() {  # $1 name
  local id
  id=$(wait_for_windows "$1" 30) || { shot failure; describe_windows; fail "no $1 box"; }
  id=${id%%$'\n'*}
  within 10 active_is "$id" || fail "the $1 box did not get the focus"
  echo "$id"
}

answer_save_as() {  # $1 name or "" to cancel
  local dialog
  dialog=$(box "Save As")
  if [ -n "$1" ]; then
    keys_to "$dialog" key End shift+Home
    type_keys "$dialog" "$1"
    keys_to "$dialog" key Return
  else
    keys_to "$dialog" key Escape
  fi
  within 15 gone "Save As" || fail "the Save As dialog did not close"
}

# The window manager gives the main window the keyboard again once a box has gone.
back_in_main() {
  within 10 active_is "$main" || { shot failure; fail "the main window is not active again"; }
}

start_editor
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
within 20 active_is "$main" || fail "the main window is not active at start-up"

# At start-up the memo has the keys: a page typed straight away, F3 and a name.
type_keys "$main" "<HTML>start"
keys_to "$main" key F3
answer_save_as page
back_in_main
within 10 test -f "$work/page.html" || fail "Save As wrote no page.html: $(ls "$work" | tr '\n' ' ')"
type_and_save "Save As saved" "$work/page.html"

keys_to "$main" key F3
answer_save_as ""
back_in_main
type_and_save "Save As cancelled" "$work/page.html"

# The program's own overwrite question: page without an extension names page.html.
type_keys "$main" "x"
keys_to "$main" key F3
answer_save_as page
keys_to "$(box Confirm)" key Return
within 15 gone Confirm || fail "Enter did not answer the overwrite question"
back_in_main
type_and_save "the overwrite question" "$work/page.html"

# A save keeps the file: its mode and a hard link to it stay.
chmod 640 "$work/page.html"
ln "$work/page.html" "$scratch/link.html"
type_and_save "a save of a file with mode 640 and a hard link" "$work/page.html"
[ "$(stat -c %a "$work/page.html")" = 640 ] ||
  fail "the save changed the mode to $(stat -c %a "$work/page.html")"
[ "$(inode "$work/page.html")" = "$(inode "$scratch/link.html")" ] ||
  fail "the save made a new file: the hard link keeps the old text"
echo "the save kept mode 640 and the hard link"

# An error box: the page made read-only, F2 fails and says why.
chmod 440 "$work/page.html"
type_keys "$main" "y"
keys_to "$main" key F2
keys_to "$(box "Velmora HTML")" key Return
within 15 gone "Velmora HTML" || fail "the error box did not close"
back_in_main
chmod 640 "$work/page.html"
type_and_save "the error box" "$work/page.html"

# New on a modified page asks: Escape is No, and the template comes.
type_keys "$main" "z"
keys_to "$main" key F12
keys_to "$(box Confirm)" key Escape
within 15 gone Confirm || fail "Escape did not answer New's question"
back_in_main
keys_to "$main" key F3
answer_save_as new
back_in_main
within 10 test -f "$work/new.html" || fail "Save As wrote no new.html"
type_and_save "New's question" "$work/new.html"

# About: its window comes up in front, a double click on it closes it.
xdotool mousemove --window "$main" $((frame_x + 17 + 8 + 520 + 12)) $((frame_y + 110 + 16 + 12)) click 1
about=""
for id in $(wait_for_windows "Velmora HTML - V1.1" 20); do
  read -r w h < <(window_size "$id")
  [ "$h" -lt 400 ] && about=$id
done
[ -n "$about" ] || { describe_windows; fail "About showed no window"; }
xdotool mousemove --window "$about" 200 250 click --repeat 2 --delay 80 1
within 15 active_is "$main" || { shot failure; describe_windows; echo "active: $(xdotool getactivewindow)" >&2; fail "the main window is not active after the about window"; }
type_and_save "the about window closed" "$work/new.html"

# Another program takes the focus, then the user comes back through the window manager.
xmessage -name other -title "another program" "another program" &
other=$!
at_exit "kill $other 2>/dev/null"
within 15 wait_for_windows "another program" 1 >/dev/null || fail "no other program's window"
other_window=$(wait_for_windows "another program" 5)
xdotool windowactivate --sync "$other_window" || true
within 10 active_is "$other_window" || fail "the other program did not get the focus"
xdotool windowactivate --sync "$main" || true
within 10 active_is "$main" || fail "the main window did not come back"
type_and_save "another program had the focus" "$work/new.html"
kill "$other" 2>/dev/null || true

# A double click on a file in the browser window opens it in the main window. (openbox
# raises the main window but leaves the browser window active, where the click was: Wine
# sets no X focus on a window the window manager manages. The program gives the keys to
# the main window's memo itself.)
keys_to "$main" key F4
browser=""
for id in $(wait_for_windows "Velmora HTML - V1.1" 20); do
  read -r w h < <(window_size "$id")
  [ "$h" -ge 400 ] && [ "$h" -lt 480 ] && browser=$id
done
[ -n "$browser" ] || { describe_windows; fail "no browser window"; }
# The list at (337, 100) in the browser's client area; its second file is page.html.
read -r w h < <(window_size "$browser")
bx=$(((w - 632) / 2))
by=$((h - 407 - bx))
xdotool mousemove --sync --window "$browser" $((bx + 337 + 40)) $((by + 100 + 2 + 18 + 9)) \
  click --repeat 2 --delay 100 1
within 15 in_front "$main" "$browser" || fail "the main window did not come forward"
type_and_save "a file opened from the browser window" "$work/page.html" "$browser"

shot end
echo "PASS"
