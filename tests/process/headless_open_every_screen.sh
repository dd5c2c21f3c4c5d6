#!/usr/bin/env bash
# `tessaly --headless --open NAME` opens every registered screen (the list comes from the
# game's own refusal of an unknown name) and takes its picture; an unknown name exits with 2.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 3000\nquit\n' > "$work/idle.script"
set +e
"$build/tessaly" --headless --open nowhere --documents "$work/none" --script "$work/idle.script" 2> "$work/refusal.txt"
status=$?
set -e
[ "$status" -eq 2 ] || { echo "an unknown screen exited with $status"; exit 1; }
names=$(sed -n 's/.*the screens are: *//p' "$work/refusal.txt")
[ -n "$names" ] || { echo "no screens listed:"; cat "$work/refusal.txt"; exit 1; }
for name in $names; do
  cat > "$work/$name.script" <<SCRIPT
wait 2500
shot $work/$name.png
quit
SCRIPT
  "$build/tessaly" --headless --size 540x960 --documents "$work/$name" --open "$name" --script "$work/$name.script" ||
    { echo "--open $name failed"; exit 1; }
  [ -s "$work/$name.png" ] || { echo "--open $name took no picture"; exit 1; }
done
echo "opened: $names"
