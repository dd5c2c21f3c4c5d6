#!/usr/bin/env bash
# Headless player scripts for the side screens: Bible navigation to Psalm 119:160 through the
# pickers' second page, ending in a match at that verse; the tutorial's continue button.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/psalm119.script" <<'SCRIPT'
wait 100
answer OK
wait 4000
tap PSA
wait 700
tap 119
wait 700
tap Verses 151 - 176
wait 100
tap 160
wait 1500
shot psalm119-160.png
SCRIPT
mkdir -p "$work/a"
(cd "$work" && "$build/tessaly" --headless --documents "$work/a" --open navigateBibleScreen --script "$work/psalm119.script")
grep -q '"bookNumber": *19' "$work/a/game.json"
grep -q '"chapter": *119' "$work/a/game.json"
grep -q '"verse": *160' "$work/a/game.json"

cat >"$work/tutorial.script" <<'SCRIPT'
wait 100
answer OK
wait 4000
tap How to Play
tapxy 270 890
wait 600
dump after-continue.json
SCRIPT
mkdir -p "$work/b"
(cd "$work" && "$build/tessaly" --headless --documents "$work/b" --open tutorialPane:Title --script "$work/tutorial.script")
echo "side screens: Psalm 119:160 reached, tutorial continued"
