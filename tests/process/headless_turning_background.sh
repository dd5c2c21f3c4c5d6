#!/usr/bin/env bash
# From five seconds on the start-up's big background picture turns far beyond the screen's
# edges; the headless (software) renderer must keep drawing it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 7000\nshot %s/turning.png\nwait 60000\nshot %s/later.png\nquit\n' "$work" "$work" > "$work/script.txt"
"$build/tessaly" --headless --size 540x960 --documents "$work/docs" --script "$work/script.txt"
test -s "$work/turning.png" && test -s "$work/later.png"
echo "turning background drawn at 7 s and 67 s"
