# Sourced by the scripts that run the Windows program in tests: they draw on an X server
# of their own, never on the desktop the shell was started from. VELMORA_TEST_ON_MY_DISPLAY=1
# lets them use the display DISPLAY names instead, to watch them.
#
#   use_test_display       DISPLAY names the tests' display: the one a parent script made
#                          and named in VELMORA_PRIVATE_DISPLAY, or a new one (then
#                          private_display_pid is set)
#   start_private_display  starts a new X server and points DISPLAY at it
#   stop_private_display   stops the server start_private_display started

private_display_pid=""

# Xvfb on the first free display from a random one between :100 and :199, 1280 x 1024;
# its output goes to $private_display_log when that is set.
start_private_display() {
  local first=$((RANDOM % 100)) i n log
  log=${private_display_log:-$(mktemp)}
  for i in $(seq 0 99); do
    n=$((100 + (first + i) % 100))
    [ ! -e "/tmp/.X$n-lock" ] || continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp ${VELMORA_XVFB_OPTIONS:-} >"$log" 2>&1 &
    private_display_pid=$!
    # Ready once it takes clients; another server that took the number first holds the
    # lock file, and this one ends.
    while kill -0 "$private_display_pid" 2>/dev/null; do
      if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$private_display_pid" ] &&
        xdpyinfo -display ":$n" >/dev/null 2>&1; then
        [ -n "${private_display_log:-}" ] || rm -f "$log"
        export DISPLAY=:$n
        unset WAYLAND_DISPLAY
        return 0
      fi
      sleep 0.05
    done
    wait "$private_display_pid" 2>/dev/null || true
    private_display_pid=""
  done
  echo "no X server could be started: $(cat "$log")" >&2
  [ -n "${private_display_log:-}" ] || rm -f "$log"
  return 1
}

stop_private_display() {
  [ -n "$private_display_pid" ] || return 0
  kill "$private_display_pid" 2>/dev/null || true
  wait "$private_display_pid" 2>/dev/null || true
  private_display_pid=""
}

use_test_display() {
  unset WAYLAND_DISPLAY
  if [ "${VELMORA_TEST_ON_MY_DISPLAY:-}" = 1 ]; then
    [ -n "${DISPLAY:-}" ] || { echo "VELMORA_TEST_ON_MY_DISPLAY=1 but DISPLAY is not set" >&2; return 1; }
    return 0
  fi
  if [ -n "${VELMORA_PRIVATE_DISPLAY:-}" ] && [ "$VELMORA_PRIVATE_DISPLAY" = "${DISPLAY:-}" ]; then
    return 0
  fi
  start_private_display
}
