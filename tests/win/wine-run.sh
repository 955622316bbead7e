#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own prefix (made on first use), on the
# tests' own display (see tests/display.sh).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/test_prefix.sh"
. "$here/../display.sh"

use_test_display
if [ -n "$private_display_pid" ]; then
  # A server left from a program on another display goes first. The program becomes this
  # process, so that a signal to the script reaches it; its display goes once it has ended.
  stop_prefix_server
  program=$$
  (
    while kill -0 "$program" 2>/dev/null; do sleep 0.2; done
    kill "$private_display_pid"
  ) </dev/null >/dev/null 2>&1 &
fi
prepare_test_prefix
exec wine "$@"
