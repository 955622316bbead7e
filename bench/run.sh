#!/usr/bin/env bash
# Runs the benchmarks. Each ratio compares two things measured side by side in one run;
# the last four lines are the ratios.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON \
  -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j "$jobs" --target pass_bench scan_bench >/dev/null
cmake -S "$root" -B "$root/build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/windows" -j "$jobs" --target keystroke_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"; WINEPREFIX="$root/build/windows/wineprefix" wineserver -k >/dev/null 2>&1 || true' EXIT

# The console reporter colours its lines; the ratios are read without the colour codes.
plain() { sed 's/\x1b\[[0-9;]*m//g'; }
"$root/build/bench/bench/pass_bench" | plain | tee "$out/pass"
"$root/build/bench/bench/scan_bench" | plain | tee "$out/scan"

export VELMORA_WINEPREFIX=$root/build/windows/wineprefix
echo "Typing near the end of 10 MB under Wine (the text takes a while to load)..."
"$root/tests/win/wine-run.sh" "$root/build/windows/keystroke_bench.exe" 2>/dev/null | tr -d '\r' | tee "$out/keys"

echo
for ratio in pass_ratio_10MB_vs_10KB keystroke_overhead_10MB scan_300kw_vs_literal scan_300kw_vs_13kw; do
  grep -h "^$ratio:" "$out/pass" "$out/keys" "$out/scan" || echo "$ratio: missing"
done
