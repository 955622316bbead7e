#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively (plain and with
# AddressSanitizer and UBSan), the Windows program and its tests under Wine.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$root/build
jobs=$(nproc)

"$root/scripts/install-deps.sh"

configure() {  # folder, then CMake options
  local dir=$1
  shift
  cmake -S "$root" -B "$build/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build/$dir" -j "$jobs" >/dev/null
}

echo "Building the native core and its tests..."
configure host
configure host-asan -DVELMORA_SANITIZE=ON
echo "Building the Windows program and its tests..."
configure windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"

cat >"$build/CTestTestfile.cmake" <<CTEST
subdirs("host" "host-asan" "windows")
CTEST

# The Windows tests draw on an X server of their own (the end-to-end tests each on one with
# a window manager), never on the desktop this runs from, unless VELMORA_TEST_ON_MY_DISPLAY=1.
. "$root/tests/display.sh"
export VELMORA_WINEPREFIX=$build/windows/wineprefix
stop_wine() { WINEPREFIX=$VELMORA_WINEPREFIX wineserver -k >/dev/null 2>&1 || true; }
trap 'stop_wine; stop_private_display' EXIT
use_test_display
[ -z "$private_display_pid" ] || export VELMORA_PRIVATE_DISPLAY=$DISPLAY

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
