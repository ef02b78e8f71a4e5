#!/usr/bin/env bash
# Starts the built program on a virtual X server and saves a picture of its
# window. Usage: tools/artwork/screenshot.sh BUILD_DIR OUTPUT.png [MESSAGE_FILE]
# With MESSAGE_FILE (e.g. data/en/Frameloom.MSG in CP932) the program runs
# from a copy of the build folder that holds that message file.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
msg=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/src/app/Frameloom" "$work/"
cp -r "$build/src/app/manual" "$work/" 2>/dev/null || true
# One message file, Japanese unless given, so the locale does not choose.
cp "${msg:-$build/data/Frameloom.MSG}" "$work/Frameloom.MSG"
# Default settings: the window opens at (100, 100).
printf '[MainForm]\r\nTop=40\r\nLeft=40\r\nCaption=Frameloom\r\n' > "$work/Frameloom.INI"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0/Frameloom" & pid=$!
  sleep 4
  import -window root "$0/root.png"
  kill $pid
' "$work"
convert "$work/root.png" -crop 800x622+40+40 +repage "$out"
echo "wrote $out"
