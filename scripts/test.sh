#!/usr/bin/env bash
# Installs what is needed, builds everything and runs all tests: the full suite (core, GUI
# offscreen, end-to-end over JACK, each end-to-end test with a JACK server of its own, so all
# in parallel), the core and command line tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, a short run of every
# fuzz target from the seed corpora in fuzz/corpus, and the Debian package built, installed
# and run.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${SKIP_INSTALL:-0}" != "1" ]; then bash scripts/install-deps.sh; fi

JOBS="${JOBS:-$(nproc)}"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
export QT_QPA_PLATFORM=offscreen
# Paths relative to the clone, so that the compiler cache serves any clone of the repository.
export CCACHE_BASEDIR="$PWD"
# The folder is not part of an object's key either: another clone's objects serve this one.
export CCACHE_NOHASHDIR=1

# JACK keeps a machine-wide registry in shared memory; servers that an earlier run could not
# stop cleanly leave entries there that keep new servers from starting. With no server
# running, nothing uses them.
if ! pgrep -x jackd >/dev/null 2>&1; then rm -rf /dev/shm/jack* 2>/dev/null || true; fi

echo "== dev build and all tests"
cmake --preset dev -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset dev -j "$JOBS"
ctest --preset dev -j "$JOBS" --timeout 300

echo "== core and command line tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan-ubsan -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset asan-ubsan -j "$JOBS"
ctest --preset asan-ubsan -j "$JOBS" --timeout 300

echo "== threaded tests (input queue, RtMidi backend over JACK) under ThreadSanitizer"
cmake --preset tsan -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset tsan -j "$JOBS"
ctest --preset tsan -j "$JOBS" --timeout 300

if command -v clang++ >/dev/null && ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${FUZZ_SECONDS} s each"
  JOBS="$JOBS" bash scripts/fuzz.sh "$FUZZ_SECONDS"
fi

echo "== Debian package: built, installed, run from where it was installed"
cmake --preset release -DPATCHORA_WARNINGS_AS_ERRORS=ON
cmake --build --preset release -j "$JOBS"
rm -f build/release/patchora_*.deb
(cd build/release && cpack -G DEB)
ls -l build/release/patchora_*.deb
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./build/release/patchora_*.deb
/usr/bin/patchora-cli --version
PATCHORA_DATA_DIR="$(mktemp -d)" /usr/bin/patchora-cli --sim demo
man -w patchora-cli >/dev/null 2>&1 || test -f /usr/share/man/man1/patchora-cli.1.gz
echo "== all tests passed"
