#!/usr/bin/env bash
# Without a display ./run.sh says so and fails, before it builds or starts anything.
set -uo pipefail
root=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/run.sh" 2>&1)
status=$?
echo "$output"
[ "$status" -ne 0 ] || { echo "FAIL: run.sh succeeded without a display"; exit 1; }
grep -q "no display" <<<"$output" || { echo "FAIL: run.sh did not say why"; exit 1; }
echo "PASS"
