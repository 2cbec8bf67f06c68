#!/bin/bash
# Starts the program under Xvfb with a window manager and the accessibility bus and prints its
# accessible tree as a screen reader meets it (the journeys' rig, tests/journey/rig.py). Extra
# arguments go to the program (e.g. --screenshot-view organizer).
# Usage: scripts/accessible-tree.sh [build-dir] [program arguments...]
# Needs xvfb, openbox, dbus, at-spi2-core and python3-pyatspi (scripts/install-deps.sh installs them).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
shift || true
# pyatspi belongs to the system's Python.
exec /usr/bin/python3 "$root/scripts/accessible-tree.py" "$build/src/app/patchora" "$@"
