#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each of them for SECONDS from the seed corpora in fuzz/corpus. New inputs are kept in
# build/fuzz/corpus-NAME, so a longer campaign goes on from where the last one stopped; the
# seeds in the repository are only read. A crash leaves its input in build/fuzz/ and fails.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default 20 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
JOBS="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$PWD"
# The folder is not part of an object's key either: another clone's objects serve this one.
export CCACHE_NOHASHDIR=1

command -v clang++ >/dev/null || { echo "clang++ is needed for the fuzz targets" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPATCHORA_BUILD_FUZZERS=ON -DPATCHORA_BUILD_GUI=OFF -DPATCHORA_BUILD_TESTS=OFF \
  -DPATCHORA_BUILD_TOOLS=OFF -DPATCHORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$JOBS"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
for name in "${targets[@]}"; do
  corpus="build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  echo "-- $name"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  # No input longer than the longest file the program reads (an "All RS User Banks Data" file).
  log="build/fuzz/$name.log"
  status=0
  (cd build/fuzz && "./fuzz/$name" -max_total_time="$seconds" -max_len=112194 -print_final_stats=1 \
    -dict=../../fuzz/sysex.dict "corpus-$name" "${seeds[@]/#/../../}") >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|SUMMARY)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "$name failed (exit $status): the crashing input is in build/fuzz, the whole log in $log" >&2
    exit 1
  fi
done
