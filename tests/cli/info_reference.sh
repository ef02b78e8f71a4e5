#!/usr/bin/env bash
# The reference output of `frameloom-cli info` over every file of
# tests/data/bad/: what the command says about each (and its exit status),
# compared with the stored tests/cli/ref/info-bad-files.txt. A change in what
# a bad file gives shows as a diff here; when it is meant, run this script
# with --update and commit the new reference with the change.
# Usage: info_reference.sh CLI BAD_FOLDER REFERENCE [--update]
set -euo pipefail
cli=$(realpath "$1") bad=$2 reference=$(realpath -m "$3")
export LC_ALL=C QT_QPA_PLATFORM=offscreen
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
cd "$bad"
for file in $(ls -A | sort); do
  echo "== $file"
  status=0
  "$cli" info "$file" 2>&1 || status=$?
  echo "exit $status"
done > "$actual"
if [ "${4:-}" = --update ]; then
  cp "$actual" "$reference"
  echo "wrote $reference"
  exit 0
fi
diff -u "$reference" "$actual"
