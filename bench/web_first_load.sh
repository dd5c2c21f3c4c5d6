#!/usr/bin/env bash
# The browser edition's first load against the desktop's start-up (bench/web/first_load.mjs),
# the page served by the game's own server on loopback. Desktop frames need a display:
# run under xvfb-run -a -s "-screen 0 1920x2200x24 -noreset" where there is none.
#   bench/web_first_load.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scripts/build web
cmake --build build/release --parallel "$(nproc)" --target tessaly tessaly-server
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
build=build/release
source_dir=$PWD
source tests/support/local_server.sh
start_local_server "$work/data" --set "webRoot=$PWD/build/web/dist"
node bench/web/first_load.mjs --url "http://127.0.0.1:$port/" --desktop build/release/tessaly \
  --resources build/release/resources --runs "$runs"
