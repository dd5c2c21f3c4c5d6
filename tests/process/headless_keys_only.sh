#!/usr/bin/env bash
# A new player's whole way to a first passage with key lines alone: the welcome alert answered
# with Enter, the ad closed by Escape, the intro's continue, the terms' "Accept", the connect
# screen's "Later" and the title's "Play!" pressed through the focus ring, and the blanks of
# John 1:1-4 (seed 7: God, made, nothing, men) filled by typing their first letters and a
# number key.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/keys.script" <<'SCRIPT'
wait 2100
# the welcome alert's "OK"
key Enter
wait 2100
# the ad's close corner
key Escape
wait 4000
# the intro's continue button is its only target
key Tab
key Enter
wait 1000
# the terms link, then "Accept"
key Tab
key Tab
key Enter
wait 1000
# "Connect via Facebook", "Connect via Email", "Later"
key Tab
key Tab
key Tab
key Enter
wait 2800
# the game's title, then "Play!"
key Tab
key Tab
key Enter
wait 1500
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
(cd "$work" && "$build/tessaly" --headless --seed 7 --documents "$work/docs" --script "$work/keys.script")
for verse in 1 2 3 4; do
  grep -q "\"43:1:$verse\"" "$work/docs/progress.json"
done
python3 - "$work/docs/game.json" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))
assert game["agreeToTerms"] == "yes" and game["page"] == 10, game
assert game["screensPlayed"] == 1 and game["numberOfBlanksFilledCorrectly"] == 4, game
PY
echo "keys only: from the welcome alert to John 1:1-4 completed"
