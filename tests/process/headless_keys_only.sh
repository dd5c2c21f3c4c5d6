#!/usr/bin/env bash
# A new player's first passage played with key lines alone: the welcome alert answered with
# Enter, the blanks of John 1:1-4 (seed 7: God, made, nothing, men) filled by typing their
# first letters and a number key.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/keys.script" <<'SCRIPT'
wait 6000
key Enter
wait 1000
# "g" leaves one word: it is pressed
key g
wait 300
# "m" leaves two (made, men); Backspace takes it back; "m", "a" is "made"
key m
key Backspace
key m
key a
wait 300
# the fourth button on screen is "nothing"
key 4
wait 300
# only "men" is left
key m
wait 3000
SCRIPT
if grep -Ev '^(key |wait |#|$)' "$work/keys.script"; then
  echo "the script must use key lines only" >&2
  exit 1
fi
mkdir -p "$work/docs"
(cd "$work" && "$build/tessaly" --headless --seed 7 --open match --documents "$work/docs" --script "$work/keys.script")
for verse in 1 2 3 4; do
  grep -q "\"43:1:$verse\"" "$work/docs/progress.json"
done
echo "keys only: John 1:1-4 completed"
