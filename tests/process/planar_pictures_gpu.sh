#!/usr/bin/env bash
# JPEG pictures drawn from their planes on the accelerated renderers (OpenGL and OpenGL ES 2
# through Mesa's llvmpipe, on a virtual X display) look as their RGB pixels do.
set -euo pipefail
build=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (scripts/deps)"; exit 77; }
work=$(mktemp -d)
# Xvfb picks a free display itself: other runs on the machine start virtual displays too.
# -noreset: each test closes its connection, and a server resetting after its last client
# refuses the next test's for a moment.
Xvfb -displayfd 3 -screen 0 1920x2200x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
# Mesa's and D-Bus's allocations still held at exit (dlopened drivers) are not the game's:
# under the sanitizers only memory errors count here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" TESSALY_GPU_PICTURES=1 SDL_VIDEODRIVER=x11 \
  DISPLAY=":$(head -1 "$work/display")" \
  "$build/tests/tessaly_tests" --gtest_filter='AcceleratedRenderers/PlanarPictureGpuTest.*' --gtest_brief=1
