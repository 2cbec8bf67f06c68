#!/bin/bash
# Starts the program under Xvfb with the accessibility bus and prints its accessible tree as a
# screen reader meets it. Extra arguments go to the program (e.g. --screenshot-view organizer).
# Usage: scripts/accessible-tree.sh [build-dir] [program arguments...]
# Needs xvfb, dbus, at-spi2-core and python3-pyatspi (scripts/install-deps.sh installs them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
shift || true
if [ -z "${PATCHORA_IN_A11Y_SESSION:-}" ]; then
  export PATCHORA_IN_A11Y_SESSION=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$0" "$build" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
"$build/src/app/patchora" --data-dir "$data" --no-hardware-midi "$@" >/dev/null 2>&1 &
pid=$!
sleep 4
/usr/bin/python3 "$root/scripts/accessible-tree.py" Patchora
kill "$pid" 2>/dev/null
