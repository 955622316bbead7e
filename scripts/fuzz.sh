#!/usr/bin/env bash
# Fuzzes the portable core natively under libFuzzer with AddressSanitizer and UBSan
# (Debian's clang 14), one target after the other, one worker each:
#   keyword_file_fuzz   the keyword file read into lines, compiled and drawn
#   key_scanner_fuzz    the key scanner against the plain scans of the tests
#   drawing_pass_fuzz   whole passes on the in-memory edit control and its contract
#   document_text_fuzz  documents decoded, encoded and read back
#   run_scan_fuzz       the skin's run scan against a plain walk over the pixels
#
#   scripts/fuzz.sh [seconds]
#
# The seconds (300 when not given) are split evenly among the five targets:
# `scripts/fuzz.sh 3600` gives each twelve minutes. The targets start from the test
# fixtures, the skins (for the run scan) and the corpus of real documents beside the
# repository (../shared/corpus, or $VELMORA_CORPUS) when it is there, and keep what they
# learn in build/fuzz/corpus/. The first finding stops the run: the script prints the
# path of the input that makes it and exits 1; it exits 0 when nothing is found.
# VELMORA_JOBS sets how many compilers the build runs at once (all the processors).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/fuzz
seconds=${1:-300}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 5 ]; then
  echo "usage: scripts/fuzz.sh [seconds, at least 5]" >&2
  exit 2
fi

"$root/scripts/install-deps.sh"

cxx=clang++-14
command -v "$cxx" >/dev/null || cxx=clang++
cc=${cxx/clang++/clang}
echo "Building the fuzz targets in build/fuzz ($cxx, ASan and UBSan)..."
CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}" >/dev/null

corpus=${VELMORA_CORPUS:-$root/../shared/corpus}
seeds=("$root/tests/host/fixtures")
if [ -d "$corpus" ]; then
  seeds+=("$corpus")
else
  echo "No corpus of real documents at $corpus: seeding from the fixtures alone."
fi

# Each target with the longest input it is given: documents and keyword files of up to
# 64 KiB, passes over texts of a few KiB, and the skins whole for the run scan.
targets=(keyword_file_fuzz:65536 key_scanner_fuzz:65536 drawing_pass_fuzz:16384
         document_text_fuzz:65536 run_scan_fuzz:1100000)
each=$((seconds / ${#targets[@]}))
[ "$each" -ge 1 ] || each=1
echo "Fuzzing ${#targets[@]} targets for $each s each."

mkdir -p "$build/findings" "$build/logs"
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  max_len=${entry##*:}
  target_seeds=("${seeds[@]}")
  [ "$name" = run_scan_fuzz ] && target_seeds+=("$root/resources")
  mkdir -p "$build/corpus/$name"
  log=$build/logs/$name.log
  status=0
  "$build/fuzz/$name" -max_total_time="$each" -max_len="$max_len" -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$build/corpus/$name" "${target_seeds[@]}" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    grep -E '^(FINDING|==[0-9]+==ERROR|SUMMARY)|runtime error' "$log" | head -n 5 || true
    echo "$name found a fault (log: $log)."
    if [ -n "$reproducer" ]; then
      echo "Reproducer: $reproducer"
      echo "Run it again: $build/fuzz/$name $reproducer"
    fi
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$name: nothing found in ${runs:-?} runs; corpus $(ls "$build/corpus/$name" | wc -l) inputs."
done
echo "Nothing found."
