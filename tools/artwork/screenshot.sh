#!/usr/bin/env bash
# Starts the built program on a virtual X server and saves a picture of its
# window, its see-through corners transparent.
# Usage: tools/artwork/screenshot.sh [--scale S] BUILD_DIR OUTPUT.png [MESSAGE_FILE]
# --scale S: the screen's scale (QT_SCALE_FACTOR; 1, 1.5 or 2), the picture
# S times the window's 800 × 622. With MESSAGE_FILE (e.g.
# data/en/Frameloom.MSG in CP932) the program runs from a copy of the build
# folder that holds that message file.
set -euo pipefail
scale=1
if [ "${1:-}" = --scale ]; then
  scale=$2
  shift 2
fi
build=$(realpath "$1")
out=$(realpath -m "$2")
msg=${3:-}
case "$scale" in
  1) suffix= ;;
  1.5) suffix=@1.5x ;;
  2) suffix=@2x ;;
  *) echo "screenshot.sh: the scale is 1, 1.5 or 2" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/src/app/Frameloom" "$work/"
cp "$build/src/app/frameloom-movie.so" "$work/" 2>/dev/null || true
cp -r "$build/src/app/manual" "$work/" 2>/dev/null || true
# One message file, Japanese unless given, so the locale does not choose.
cp "${msg:-$build/data/Frameloom.MSG}" "$work/Frameloom.MSG"
# The window at (40, 40), which the screen's scale multiplies.
printf '[MainForm]\r\nTop=40\r\nLeft=40\r\nCaption=Frameloom\r\n' > "$work/Frameloom.INI"
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
width=$(px 800) height=$(px 622) at=$(px 40)
xvfb-run -a -s "-screen 0 $((width + 2 * at))x$((height + 2 * at))x24" \
  env QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb bash -c '
  "$0/Frameloom" & pid=$!
  sleep 4
  import -window root "$0/root.png"
  kill $pid
' "$work"
# The corners take the wallpaper's see-through pixels: its key colour at 1×,
# its alpha in the larger drawings.
wallpaper=$build/artwork/wallpaper$suffix.png
if [ -z "$suffix" ]; then
  convert "$wallpaper" -alpha off -fill white +opaque '#00ff00' -fill black -opaque '#00ff00' "$work/alpha.png"
else
  convert "$wallpaper" -alpha extract "$work/alpha.png"
fi
convert "$work/root.png" -crop "${width}x${height}+${at}+${at}" +repage "$work/alpha.png" \
  -alpha off -compose CopyOpacity -composite "$out"
echo "wrote $out"
