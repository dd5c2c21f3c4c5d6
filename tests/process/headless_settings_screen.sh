#!/usr/bin/env bash
# The reading-aloud and countdown settings, switched from the keyboard, are kept in the save
# folder and shown again by the next start of the program.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/switch.script" <<'SCRIPT'
wait 100
key Enter
wait 4000
# the first choice is reading aloud, the second the calmer countdown; the ring stays in
# its place when the window is shown again
key Tab
key Enter
wait 100
key Tab
key Enter
wait 100
SCRIPT
cat >"$work/look.script" <<'SCRIPT'
wait 100
key Enter
wait 4000
dump settings.json
SCRIPT
mkdir -p "$work/docs"
(cd "$work" && "$build/tessaly" --headless --documents "$work/docs" --open settingsScreen --script "$work/switch.script")
grep -q '"calmCountdown": *1' "$work/docs/game.json"
(cd "$work" && "$build/tessaly" --headless --documents "$work/docs" --open settingsScreen --script "$work/look.script")
grep -q '"text":"Calmer countdown: On"' "$work/settings.json"
if grep -q '"text":"Reading aloud is unavailable on this computer"' "$work/settings.json"; then
  echo "settings: kept (no speech engine here)"
else
  grep -q '"readAloud": *1' "$work/docs/game.json"
  grep -q '"text":"Reading aloud: On"' "$work/settings.json"
  echo "settings: both kept over a restart"
fi
