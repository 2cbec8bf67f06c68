#!/bin/sh
# Retakes the pictures of the user manual and the README from the program as it looks now.
# Each picture is one view of the program (its hidden --screenshot-view option) on a 1280x720
# screen of its own (Xvfb; without it Qt's offscreen screen of that size), with a fresh data
# folder and the built-in simulated instrument, in the dark theme unless the list says light.
# The pictures are then made small where the tools are installed: a palette of 256 colours
# (pngquant) and the smallest PNG coding (optipng).
#
# Usage: scripts/manual-screenshots.sh [--out DIR] [--list] [BUILD-DIR]
#   BUILD-DIR  the build folder holding src/app/patchora (default: build/dev)
#   --out DIR  where the pictures go (default: docs, the folder the manual's pages link to)
#   --list     prints the pictures' file names, one a line, and ends
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

# The pictures: file, the view that shows it, and the theme (dark unless given).
pictures() {
  cat <<'EOF'
screenshot-main.png            main
screenshot-main-light.png      main            light
screenshot-grid-filter.png     grid-filter
screenshot-organizer.png       organizer
screenshot-setup.png           setup
screenshot-receive.png         receive
screenshot-transmit.png        transmit
screenshot-performance.png     performance
screenshot-parts.png           parts
screenshot-mixer.png           mixer
screenshot-tones.png           tones
screenshot-overview.png        overview
screenshot-selector.png        selector
screenshot-drumkit.png         drumkit
screenshot-drummap.png         drummap
screenshot-patchviewer.png     patchviewer
screenshot-buffer-library.png  buffer-library
screenshot-tone-library.png    tone-library
screenshot-copy.png            copy
screenshot-paste.png           paste
screenshot-write-buffers.png   write-buffers
screenshot-mutate.png          mutate
screenshot-morph.png           morph
screenshot-compare.png         compare
screenshot-find.png            find
EOF
}

out="$root/docs"
build="$root/build/dev"
while [ $# -gt 0 ]; do
  case $1 in
    --list) pictures | awk '{ print $1 }'; exit 0 ;;
    --out) [ $# -ge 2 ] || { echo "--out needs a folder" >&2; exit 2; }; out=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
program="$build/src/app/patchora"
[ -x "$program" ] || { echo "build the 'patchora' target first ($program not found)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A fixed place for the data folder, not a random one: the buffer library shows its folder in
# its title and tree, and the pictures then stay the same from one run to the next.
work="${TMPDIR:-/tmp}/patchora-manual"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Shows VIEW in THEME and grabs it into FILE.
shoot() {
  file=$1 view=$2 theme=$3
  data="$work/Patchora"
  rm -rf "$data"
  mkdir -p "$data"
  # The theme chosen in the settings is kept in the data folder's window file.
  printf '[look]\ntheme=%s\n' "$theme" >"$data/patchora-window.ini"
  rm -f "$out/$file"
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" \
      "$program" --data-dir "$data" --no-hardware-midi --screenshot "$out/$file" --screenshot-view "$view" \
      >"$work/log" 2>&1 || true
  else
    QT_QPA_PLATFORM="offscreen:configfile=$root/tests/gui/fit/screen-1280x720.json" \
      "$program" --data-dir "$data" --no-hardware-midi --screenshot "$out/$file" --screenshot-view "$view" \
      >"$work/log" 2>&1 || true
  fi
  if [ ! -s "$out/$file" ]; then
    echo "no picture of the view '$view':" >&2
    cat "$work/log" >&2
    return 1
  fi
  if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --skip-if-larger --quality 80-100 --speed 1 --output "$out/$file" -- "$out/$file" || true
  fi
  if command -v optipng >/dev/null 2>&1; then
    optipng -quiet -o2 "$out/$file" || true
  fi
  echo "$out/$file"
}

failed=0
# Every picture a page of the manual or the README links to is in the list above.
for linked in $(grep -oh '([^)]*\.png)' "$root/README.md" "$root"/docs/manual/*.md | sed 's|.*/||; s|)$||' | sort -u); do
  if ! pictures | awk '{ print $1 }' | grep -qx "$linked"; then
    echo "the manual shows $linked, which the list of this script does not take" >&2
    failed=1
  fi
done
pictures | while read -r file view theme; do
  shoot "$file" "$view" "${theme:-dark}" || echo "$file" >>"$work/failed"
done
if [ -s "$work/failed" ]; then
  echo "pictures not taken: $(tr '\n' ' ' <"$work/failed")" >&2
  failed=1
fi
exit $failed
