#!/usr/bin/env bash
# JPEG pictures drawn from their planes on the accelerated renderers (OpenGL and OpenGL ES 2
# through Mesa's llvmpipe, on a virtual X display) look as their RGB pixels do.
set -euo pipefail
build=$1
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed (scripts/deps)"; exit 77; }
# Mesa's and D-Bus's allocations still held at exit (dlopened drivers) are not the game's:
# under the sanitizers only memory errors count here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" TESSALY_GPU_PICTURES=1 SDL_VIDEODRIVER=x11 \
  xvfb-run -a -s "-screen 0 1920x2200x24" \
  "$build/tests/tessaly_tests" --gtest_filter='AcceleratedRenderers/PlanarPictureGpuTest.*' --gtest_brief=1
