#!/usr/bin/env bash
# On a machine without a sound card the game says once, in its own words, that it plays
# without sound; the sound library's own error lines stay off the terminal.
set -euo pipefail
build=$1
if [ -e /proc/asound/cards ] && ! grep -q "no soundcards" /proc/asound/cards; then
  echo "this machine has a sound card: nothing to check"; exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A window on SDL's dummy video driver for three seconds.
set +e
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa timeout 3 "$build/tessaly" --documents "$work/docs" \
  >"$work/out" 2>"$work/err"
code=$?
set -e
[ $code -eq 124 ] || { echo "the game exited $code before its time"; cat "$work/err"; exit 1; }
if grep -q "ALSA" "$work/err"; then echo "the sound library printed its own lines:"; cat "$work/err"; exit 1; fi
[ "$(grep -c "without sound" "$work/err")" -eq 1 ] || { echo "no single word about the sound:"; cat "$work/err"; exit 1; }
echo "ok"
