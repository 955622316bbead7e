#!/usr/bin/env bash
# Builds the editor when needed and starts it under Wine in the current directory,
# where it keeps its keyword file.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$root/build/windows

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display. Velmora HTML is a windowed program: run this from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target velmora -j "$(nproc)" >/dev/null

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec wine "$build/velmora.exe"
