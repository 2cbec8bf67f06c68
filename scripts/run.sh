#!/usr/bin/env bash
# Installs what is needed, builds Patchora and runs it: the windowed program where a display
# exists (with the built-in simulated instrument when no MIDI hardware is found), otherwise the
# command line round trip against the simulated instrument.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${SKIP_INSTALL:-0}" != "1" ]; then bash scripts/install-deps.sh; fi

cmake --preset release
cmake --build --preset release -j "$(nproc)"

bin=build/release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/src/app/patchora" ]; then
  exec "$bin/src/app/patchora" "$@"
elif [ -x "$bin/src/cli/patchora-cli" ]; then
  echo "No display: running the command line round trip against the simulated instrument."
  exec "$bin/src/cli/patchora-cli" demo "$@"
else
  echo "Built:"
  find "$bin" -maxdepth 4 -type f -perm -u+x \( -name 'patchora*' -o -name '*.a' \) | sort
fi
