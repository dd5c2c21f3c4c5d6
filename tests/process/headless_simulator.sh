#!/usr/bin/env bash
# The development simulator from launch to the ranking, against the reference server: a new
# player registers through the simulator's Facebook answer (its id has a picture on a local
# picture server), buys the first bundle from the cart's offer (the simulator's store grants at
# once) and plays one passage; the connect screen's Sign in with Apple button is shot.
#   headless_simulator.sh BUILD_DIR [SHOTS_DIR]   (SHOTS_DIR keeps the screenshots)
set -euo pipefail
build=$1
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
facebook_id=31415926

"$build/server/tessaly-server" --config "$source_dir/server/settings.json" --set port=0 \
  --set "dataFolder=$work/data" >"$work/out" 2>"$work/log" &
pids+=($!)

# The picture server answers <id>/picture with a small red PNG, as the picture host would.
mkdir -p "$work/pictures/$facebook_id"
python3 - "$work/pictures/$facebook_id/picture" <<'PY'
import struct, sys, zlib
side = 48
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\xc0\x30\x30" * side for _ in range(side))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
PY
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/pictures" >"$work/pictures.out" 2>/dev/null &
pids+=($!)

for _ in $(seq 200); do
  grep -q ' with ' "$work/out" 2>/dev/null && grep -q 'port' "$work/pictures.out" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/.*:\([0-9]*\) with .*/\1/p' "$work/out")
[ -n "$port" ] || { echo "the server did not start"; cat "$work/log"; exit 1; }
picture_port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/pictures.out")
[ -n "$picture_port" ] || { echo "the picture server did not start"; exit 1; }

sed -e "s|SHOTS/|$shots/|" "$here/simulator/purchase_and_facebook.script" >"$work/run.script"
"$build/tessaly" --headless --simulator --size 540x960 --seed 7 --documents "$work/docs" \
  --device-id simulator-1 --set serverPrefix=http:// --set "serverDomain=127.0.0.1:$port" \
  --set "facebookPhotoPrefix=http://127.0.0.1:$picture_port/" --set "simulatorFacebookID=$facebook_id" \
  --script "$work/run.script"

python3 - "$work/docs" "$facebook_id" <<'PY'
import json, os, sys
docs, facebook_id = sys.argv[1:]
game = json.load(open(f"{docs}/game.json"))
assert game["registration"] == 1 and game["auth_type"] == "FB", game
assert game["email"] == "sample.player@tessaly.example" and game["facebook_ID"] == facebook_id, game
# 7 lives and 50 gold to start; registration adds 7 and 20, the first bundle 20 and 50, once.
assert game["buyer"] == 1 and game["lives"] == 34 and game["goldCoins"] == 120, game
assert os.path.getsize(f"{docs}/{facebook_id}.jpeg") > 0
PY
echo "simulator: Facebook registration, the first bundle granted once, the player's picture kept"
