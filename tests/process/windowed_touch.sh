#!/usr/bin/env bash
# The windowed game takes a finger's tap sent as an SDL touch event, in a real X window (a
# virtual display) that is wider than the content.
set -euo pipefail
build=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (scripts/deps)"; exit 77; }
work=$(mktemp -d)
# Xvfb picks a free display itself; -noreset: see planar_pictures_gpu.sh.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
# Mesa's allocations still held at exit (dlopened drivers) are not the game's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" TESSALY_WINDOWED_TOUCH=1 \
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=":$(head -1 "$work/display")" \
  "$build/tests/tessaly_tests" --gtest_filter='WindowedTouch.*' --gtest_brief=1
