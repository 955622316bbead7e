#!/usr/bin/env bash
# Random sessions on the editor's real windows for the minutes given: session after session,
# each of VELMORA_RANDOM_ACTIONS actions (5000) with a seed of its own, from the seed given
# (a random one without) upwards. Prints each seed and stops at the first failure, whose
# message names the seed and the action to replay it with:
#
#   scripts/random-session.sh [minutes] [seed]
#   VELMORA_RANDOM_SEED=seed VELMORA_RANDOM_ACTIONS=index+1 scripts/random-session.sh 1
#
# Builds win_tests in build/windows (VELMORA_BUILD names another build folder).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${1:-30}
seed=${2:-${VELMORA_RANDOM_SEED:-$(( (RANDOM << 15 | RANDOM) ))}}
build=${VELMORA_BUILD:-$root/build/windows}
export VELMORA_RANDOM_ACTIONS=${VELMORA_RANDOM_ACTIONS:-5000}
export VELMORA_WINEPREFIX=${VELMORA_WINEPREFIX:-$build/wineprefix}

"$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
echo "Building win_tests in $build..."
cmake --build "$build" -j "${VELMORA_JOBS:-2}" --target win_tests >/dev/null

end=$(( $(date +%s) + minutes * 60 ))
sessions=0
while [ "$(date +%s)" -lt "$end" ]; do
  echo "session $((sessions + 1)): seed $seed, $VELMORA_RANDOM_ACTIONS actions"
  log=$(mktemp)
  if ! VELMORA_RANDOM_SEED=$seed VELMORA_RANDOM_SECONDS=$(( end - $(date +%s) )) \
    bash "$root/tests/win/random_session.sh" "$build/tests/win_tests.exe" >"$log" 2>&1; then
    grep -v '^Note: ' "$log" >&2
    rm -f "$log"
    echo "FAILED: seed $seed; the replay line above names the seed and the actions to run" >&2
    exit 1
  fi
  grep '^random session: ' "$log" | sed 's/^random session: /  /'
  rm -f "$log"
  sessions=$((sessions + 1))
  seed=$((seed + 1))
done
echo "$sessions sessions passed"
