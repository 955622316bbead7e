#!/usr/bin/env bash
# Builds the editor when needed and starts it under Wine in the current directory,
# where it keeps its keyword file.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$root/build/windows

say() { echo "run.sh: $*" >&2; }

if [ -z "${DISPLAY:-}" ]; then
  say "no display. Velmora HTML is a windowed program: run this from a desktop session (DISPLAY is not set)."
  exit 1
fi

say "Checking build tools..."
"$root/scripts/install-deps.sh"
say "Configuring the Windows build in $build..."
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
say "Building velmora.exe..."
cmake --build "$build" --target velmora -j "$(nproc)" >/dev/null

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ -f "${WINEPREFIX:-$HOME/.wine}/system.reg" ]; then
  say "Starting Velmora HTML..."
else
  say "Starting Velmora HTML (Wine sets up its prefix first; that takes a while)..."
fi
# The Test command opens pages through the shell, which has no program for them in a
# prefix without Wine's Gecko.
registered=$("$root/scripts/wine-html-browser.sh")
[ -z "$registered" ] || say "$registered."
# Japanese and Chinese text shows in the font install-deps.sh brings, not as boxes.
registered=$("$root/scripts/wine-cjk-fonts.sh")
[ -z "$registered" ] || say "$registered."
exec wine "$build/velmora.exe"
