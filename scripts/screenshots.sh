#!/bin/sh
# Takes the pictures of the manual: the main window with the performance grid and with the
# tone organizer's list, the MIDI setup window, and the receive and transmit windows at work
# with the built-in instrument, the performance and parts windows and the mixer, the system window
# and the arpeggiator, the patch viewer with the user tones, the librarian's windows and the Find window.
# Usage: scripts/screenshots.sh [build-dir]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
program="$build/src/app/patchora"
[ -x "$program" ] || { echo "build the 'patchora' target first ($program not found)" >&2; exit 1; }
out="$root/docs"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shoot() {
  view=$1
  file="$out/screenshot-$view.png"
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x800x24" \
      "$program" --data-dir "$data" --no-hardware-midi --screenshot "$file" --screenshot-view "$view"
  else
    QT_QPA_PLATFORM=offscreen \
      "$program" --data-dir "$data" --no-hardware-midi --screenshot "$file" --screenshot-view "$view"
  fi
  echo "$file"
}

for view in main grid-filter organizer setup receive transmit performance parts mixer system arpeggiator patchviewer buffer-library tone-library write-buffers copy paste find; do
  shoot "$view"
done
