#!/usr/bin/env bash
# Builds the Windows program in its shipping form (RelWithDebInfo, the build the tests
# run, stripped) and its two packages into build/package/: velmora-html-1.1-setup.exe
# and velmora-html-1.1-portable.zip. VELMORA_JOBS sets how many compilers run at once
# (all the processors by default).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/package-windows
jobs=${VELMORA_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"
echo "Building velmora.exe for shipping in $build..."
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF \
  -DVELMORA_PACKAGE_DIR="$root/build/package" >/dev/null
cmake --build "$build" --target velmora -j "$jobs" >/dev/null
echo "Making the packages..."
cmake --build "$build" --target velmora_package
