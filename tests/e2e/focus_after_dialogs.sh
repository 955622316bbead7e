#!/usr/bin/env bash
# On a desktop with a window manager, as a user works: after each dialog and window of the
# editor closes, and after another program had the focus, typing goes on into the memo
# and F2 saves, without a click into the memo. A save keeps the file's mode and hard links.
set -euo pipefail
root=$1
exe=$2
. "$root/tests/e2e/lib.sh"

# A display of its own, with Debian's openbox managing its windows as a desktop would.
if [ -z "${VELMORA_E2E_OWN_DISPLAY:-}" ]; then
  exec env VELMORA_E2E_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
scratch=$(mktemp -d)
wm=""
trap 'stop_program; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true; rm -rf "$work" "$scratch"' EXIT

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
within 15 wm_running || fail "openbox did not take the display: $(cat "$scratch/openbox.log")"

# What the screen showed, kept where VELMORA_E2E_SHOTS says.
shot() {
  [ -z "${VELMORA_E2E_SHOTS:-}" ] || import -window root "$VELMORA_E2E_SHOTS/focus_after_dialogs.png"
}

gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Types where the keyboard focus is, as the keyboard does: no window named, no click.
type_keys() { xdotool type --delay 40 "$1"; }

# The file ends with the text: F2 saved what was typed last.
ends_with() {  # $1 file, $2 text
  tail -c $((${#2} + 2)) "$1" 2>/dev/null | cmp -s - <(printf '%s\r\n' "$2")
}

# Types a line at the end of the page, saves it with F2 and checks the file has it.
type_and_save() {  # $1 after what, $2 file
  local line="after $1"
  xdotool key ctrl+End
  type_keys "${line// /_}"
  xdotool key F2
  within 10 ends_with "$2" "${line// /_}" ||
    fail "after $1, the typed line did not reach the memo or F2 did not save it: $(tail -c 80 "$2" | tr '\r\n' '  ')"
  echo "after $1: typing reached the memo and F2 saved it"
}

# The box with that name, once it has the keyboard.
box() {  # $1 name
  local id
  id=$(wait_for_windows "$1" 30) || { shot; describe_windows; fail "no $1 box"; }
  id=${id%%$'\n'*}
  within 10 active_is "$id" || fail "the $1 box did not get the focus"
  echo "$id"
}

answer_save_as() {  # $1 name or "" to cancel
  box "Save As" >/dev/null
  sleep 0.3
  if [ -n "$1" ]; then
    xdotool key End shift+Home
    type_keys "$1"
    xdotool key Return
  else
    xdotool key Escape
  fi
  within 15 gone "Save As" || fail "the Save As dialog did not close"
}

# The window manager gives the main window the keyboard again once a box has gone.
back_in_main() {
  within 10 active_is "$main" || { shot; fail "the main window is not active again"; }
}

cd "$work"
wine "$exe" >"$scratch/editor.log" 2>&1 &
find_main_window 120 || { cat "$scratch/editor.log"; fail "no editor window"; }
within 20 active_is "$main" || fail "the main window is not active at start-up"

# At start-up the memo has the keys: a page typed straight away, F3 and a name.
type_keys "<HTML>start"
xdotool key F3
answer_save_as page
back_in_main
within 10 test -f "$work/page.html" || fail "Save As wrote no page.html: $(ls "$work" | tr '\n' ' ')"
type_and_save "Save As saved" "$work/page.html"

xdotool key F3
answer_save_as ""
back_in_main
type_and_save "Save As cancelled" "$work/page.html"

# The program's own overwrite question: page without an extension names page.html.
type_keys "x"
xdotool key F3
answer_save_as page
box Confirm >/dev/null
xdotool key Return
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
type_keys "y"
xdotool key F2
box "Velmora HTML" >/dev/null
xdotool key Return
within 15 gone "Velmora HTML" || fail "the error box did not close"
back_in_main
chmod 640 "$work/page.html"
type_and_save "the error box" "$work/page.html"

# New on a modified page asks: Escape is No, and the template comes.
type_keys "z"
xdotool key F12
box Confirm >/dev/null
xdotool key Escape
within 15 gone Confirm || fail "Escape did not answer New's question"
back_in_main
xdotool key F3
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
within 15 active_is "$main" || { shot; describe_windows; echo "active: $(xdotool getactivewindow)" >&2; fail "the main window is not active after the about window"; }
type_and_save "the about window closed" "$work/new.html"

# Another program takes the focus, then the user comes back through the window manager.
xmessage -name other -title "another program" "another program" &
other=$!
within 15 wait_for_windows "another program" 1 >/dev/null || fail "no other program's window"
other_window=$(wait_for_windows "another program" 5)
xdotool windowactivate --sync "$other_window" || true
within 10 active_is "$other_window" || fail "the other program did not get the focus"
xdotool windowactivate --sync "$main" || true
within 10 active_is "$main" || fail "the main window did not come back"
type_and_save "another program had the focus" "$work/new.html"
kill "$other" 2>/dev/null || true

# A double click on a file in the browser window opens it in the main window. (openbox
# raises the windows but leaves the X focus where the click was: the program gives the
# keys to the main window itself.)
xdotool key F4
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
xdotool mousemove --window "$browser" $((bx + 337 + 40)) $((by + 100 + 2 + 18 + 9))
sleep 0.3
xdotool click --repeat 2 --delay 100 1
sleep 1
type_and_save "a file opened from the browser window" "$work/page.html"

shot
echo "PASS"
