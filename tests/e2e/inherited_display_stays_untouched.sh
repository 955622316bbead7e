#!/usr/bin/env bash
# The tests draw on a display of their own, whatever DISPLAY the shell gives them: a
# Windows test suite and an end-to-end test run with DISPLAY naming a watched X server, and
# no client ever connects to it. The same suite with VELMORA_TEST_ON_MY_DISPLAY=1 does
# connect to it, so the watch sees a test that uses DISPLAY.
set -euo pipefail
root=$1
exe=$2
win_tests=$3
. "$root/tests/e2e/lib.sh"

scratch=$(mktemp -d)
trap 'stop_prefix_server; stop_private_display; rm -rf "$scratch"' EXIT

# The watched display logs each client that connects, with its process.
private_display_log=$scratch/watched.log
VELMORA_XVFB_OPTIONS="-audit 4" start_private_display || fail "no X server to watch"
watched=$DISPLAY
connections() { grep -c ' connected from ' "$private_display_log" || true; }
screen() { import -display "$watched" -window root -depth 8 rgb:- | md5sum; }
before_shot=$(screen)
before=$(connections)

suite() {  # $1 VELMORA_TEST_ON_MY_DISPLAY
  env -u VELMORA_PRIVATE_DISPLAY DISPLAY="$watched" VELMORA_TEST_ON_MY_DISPLAY="$1" \
    bash "$root/tests/win/wine-run.sh" "$win_tests" --gtest_filter='Focus.*' >"$scratch/suite.log" 2>&1 ||
    { cat "$scratch/suite.log"; fail "the Focus suite failed"; }
}
suite ""
env -u VELMORA_PRIVATE_DISPLAY -u VELMORA_TEST_ON_MY_DISPLAY DISPLAY="$watched" WAYLAND_DISPLAY=wayland-0 \
  bash "$root/tests/e2e/typing_colours_keywords.sh" "$root" "$exe" >"$scratch/e2e.log" 2>&1 ||
  { cat "$scratch/e2e.log"; fail "the end-to-end test failed"; }
after=$(connections)
after_shot=$(screen)
echo "clients on the watched display while the tests ran: $((after - before))"
[ "$after" -eq "$before" ] || { grep ' connected from ' "$private_display_log" >&2; fail "a test connected to the display DISPLAY named"; }
[ "$after_shot" = "$before_shot" ] || fail "the watched display's screen changed"
children=$(xwininfo -display "$watched" -root -children | sed -n 's/^ *\([0-9]*\) child.*/\1/p')
[ "$children" = 0 ] || fail "the watched display has $children windows"

# The control: asked to, the suite uses the display DISPLAY names, and the watch sees it.
before=$(connections)
suite 1
echo "with VELMORA_TEST_ON_MY_DISPLAY=1: $(($(connections) - before)) clients"
[ "$(connections)" -gt "$before" ] || fail "the watch did not see a suite that used the display"
echo "PASS"
