#!/usr/bin/env bash
# Installs what is needed, builds everything and runs all tests: the full suite (core, GUI
# offscreen, end-to-end over JACK), the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${SKIP_INSTALL:-0}" != "1" ]; then bash scripts/install-deps.sh; fi

JOBS="${JOBS:-$(nproc)}"
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
export QT_QPA_PLATFORM=offscreen

echo "== dev build and all tests"
cmake --preset dev -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset dev -j "$JOBS"
ctest --preset dev -j 1 --timeout 300

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan-ubsan -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset asan-ubsan -j "$JOBS"
ctest --preset asan-ubsan -j "$JOBS" --timeout 300

if command -v clang++ >/dev/null && ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${FUZZ_SECONDS} s each"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPATCHORA_BUILD_FUZZERS=ON -DPATCHORA_BUILD_GUI=OFF -DPATCHORA_BUILD_TESTS=OFF \
    -DPATCHORA_BUILD_TOOLS=OFF -DPATCHORA_BUILD_BENCHMARKS=OFF
  cmake --build build/fuzz -j "$JOBS"
  for src in fuzz/*.cpp; do
    name="$(basename "$src" .cpp)"
    corpus="build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    echo "-- $name"
    "build/fuzz/fuzz/$name" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
  done
fi
echo "== all tests passed"
