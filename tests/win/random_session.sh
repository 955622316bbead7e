#!/usr/bin/env bash
# Runs the random session of win_tests.exe on a display of its own with openbox managing
# its windows, as on a desktop: without a window manager Wine waits two seconds for each
# closing dialog to be withdrawn. The seed and the number of actions come from
# VELMORA_RANDOM_SEED and VELMORA_RANDOM_ACTIONS.
set -euo pipefail
tests_exe=$1
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

start_desktop
wine "$tests_exe" --gtest_filter='RandomSession.*'
