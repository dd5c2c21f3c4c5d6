#!/usr/bin/env bash
# The development simulator from launch to the ranking, against the reference server, at
# 540x960 and 1080x1920: a new player registers through the simulator's Facebook answer, buys
# the first bundle from the cart's offer (the simulator's store grants at once) and plays a
# passage; the game starts again and the player plays two more, after which the
# progress-and-ranking screen shows the server's ranking, whose Facebook players' pictures come
# from a local picture host that, like Facebook's picture address, answers with a redirect to
# the picture. The rows must show the downloaded pictures, and the default picture where a
# player has none. The connect screen's Sign in with Apple button is shot too.
#   headless_simulator.sh BUILD_DIR [SHOTS_DIR]
# The screenshots and dumps stay in SHOTS_DIR (by default BUILD_DIR/test-output/simulator).
set -euo pipefail
build=$1
work=$(mktemp -d)
shots=${2:-$build/test-output/simulator}
mkdir -p "$shots"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$source_dir/tests/support/local_server.sh"
own_id=31415926  # the simulator's Facebook id

# Other registered players: nickname, level, accuracy, Facebook id, player name, place. The
# picture host has a picture for the player's own id and for three of them; Tabitha's id has
# none there and Jonah has no Facebook id, so both rows show the default picture.
cat >"$work/others.json" <<'JSON'
[["Deborah", 4, 97.5, "100000000000001", "", "Ramah, Ephraim"],
 ["Boaz", 3, 91.0, "100000000000002", "Boaz of Bethlehem", "Bethlehem, Judah"],
 ["Lydia", 2, 88.0, "100000000000003", "", "Thyatira, Asia"],
 ["Jonah", 1, 60.0, "0", "", "Gath-hepher, Zebulun"],
 ["Tabitha", 1, 40.0, "100000000000005", "", "none"]]
JSON
colours=("$own_id=c03030" 100000000000001=ff8000 100000000000002=00c8c8 100000000000003=c000c0)

python3 -u "$here/simulator/picture_host.py" "${colours[@]}" >"$work/pictures.out" &
pids+=($!)
for _ in $(seq 200); do grep -q '^port' "$work/pictures.out" 2>/dev/null && break; sleep 0.05; done
picture_port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$work/pictures.out")
[ -n "$picture_port" ] || { echo "the picture host did not start"; exit 1; }

# run SIZE: one whole run on a server of its own; the script's points are for 540x960.
run() {
  local size=$1 scale data=$work/data-$1 docs=$work/docs-$1 server_pid port
  scale=$(( ${size%x*} / 540 ))
  rm -f "$shots/$size-"*  # what an earlier run left must not stand in for this one's
  start_local_server "$data" --set rankingRefreshSeconds=1
  pids+=("$server_pid")
  python3 - "$data/tessaly.sqlite" "$work/others.json" <<'PY'
import json, sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for i, (nick, level, accuracy, facebook_id, player_name, place) in enumerate(json.load(open(sys.argv[2]))):
    c.execute("INSERT INTO players (deviceID, email, auth_type, firstName, lastName, nickName, level, accuracy,"
              " score, facebook_ID, iOSplayerName, cityAndState) VALUES (?, ?, 'FB', ?, 'Player', ?, ?, ?, ?, ?, ?, ?)",
              (f"other-{i}", f"{nick.lower()}@example.org", nick, nick, level, accuracy, 100 * level, facebook_id,
               player_name, place))
c.commit()
PY
  # script FILE: the script with its points scaled to the size and its shots in $shots.
  script() {
    sed -e "s|SHOTS/|$shots/$size-|" \
        -e "s|^tapxy \([0-9.]*\) \([0-9.]*\)|tapxy \$(( \1 * $scale )) \$(( \2 * $scale ))|" "$1" |
      while IFS= read -r line; do
        case "$line" in tapxy*) eval "echo \"$line\"" ;; *) printf '%s\n' "$line" ;; esac
      done >"$work/run.script"
    "$build/tessaly" --headless --simulator --size "$size" --seed 7 --documents "$docs" --config "$docs.config" \
      --device-id "simulator-$size" --set serverPrefix=http:// --set "serverDomain=127.0.0.1:$port" \
      --set "facebookPhotoPrefix=http://127.0.0.1:$picture_port/" --set "simulatorFacebookID=$own_id" \
      --script "$work/run.script"
  }
  script "$here/simulator/facebook_and_purchase.script"
  # The server rebuilds its ranking about once a second, on its own clock: the next start
  # begins once the ranking holds the registered player (at 100 %, which the two passages of
  # the next start keep).
  python3 - "$data/tessaly.sqlite" <<'PY'
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1])
# The server keeps its ranking in a file of its own beside the database.
c.execute("ATTACH DATABASE ? AS ranking", (sys.argv[1].removesuffix(".sqlite") + ".ranking.sqlite",))
wanted = ["Deborah", "Boaz", "Lydia", "Sample P", "Jonah", "Tabitha"]
for _ in range(400):
    ranked = [n for (n,) in c.execute("SELECT p.nickName FROM ranking.sortedplayers_cron s JOIN players p ON p.id = s.id"
                                      " ORDER BY s.`rank`")]
    if ranked == wanted:
        break
    time.sleep(0.05)
else:
    sys.exit(f"the ranking never showed {wanted}: {ranked}")
PY
  script "$here/simulator/ranking_with_pictures.script"
  kill "$server_pid"
  PYTHONPATH="$here/simulator" python3 - "$docs" "$shots/$size" "$own_id" "${colours[@]}" <<'PY'
import json, os, sys
from png_pixels import Picture

docs, shots, own_id, *colour_args = sys.argv[1:]
colours = {i: tuple(bytes.fromhex(c)) for i, c in (a.split("=") for a in colour_args)}
game = json.load(open(f"{docs}/game.json"))
assert game["registration"] == 1 and game["auth_type"] == "FB", game
assert game["email"] == "sample.player@tessaly.example" and game["facebook_ID"] == own_id, game
# 7 lives and 50 gold to start; registration adds 7 and 20, the first bundle 20 and 50, once.
assert game["buyer"] == 1 and game["lives"] == 34 and game["goldCoins"] == 120, game
assert game["screensPlayed"] == 3, game

# Every picture the host has was downloaded through its redirect and kept as it was served.
for facebook_id in colours:
    kept = Picture(f"{docs}/{facebook_id}.jpeg")
    assert (kept.width, kept.height) == (64, 64) and kept.pixel(32, 32) == colours[facebook_id], facebook_id
assert not os.path.exists(f"{docs}/100000000000005.jpeg"), "a picture the host does not have was kept"

connect = json.load(open(f"{shots}-connect.json"))
assert any(o.get("name") == "appleButton" for o in connect), "no Sign in with Apple button"
assert any(o.get("text") == "Sign in with Apple" for o in connect), "the Apple button has no label"

objects = json.load(open(f"{shots}-ranking.json"))
def named(name):
    return [o for o in objects if o.get("name") == name]
names = [o["text"] for o in named("nameCell")]
# Level, then accuracy; a Facebook player with a player name shows it.
wanted = ["Deborah", "Boaz of Bethlehem", "Lydia", "Sample P", "Jonah", "Tabitha"]
assert names == wanted, names
assert not named("thinking"), "the ranking is still being fetched"
# A place never looked up ("none") is not shown.
assert [o["text"] for o in named("locationCell")] == ["Ramah, Ephraim", "Bethlehem, Judah", "Thyatira, Asia",
                                                      "Gath-hepher, Zebulun"], named("locationCell")

# Each row's picture: by the row's name, the file it shows, and its pixels in the screenshot
# (the centre and near each corner, so nothing covers part of it).
shot = Picture(f"{shots}-05-ranking.png")
width = int(os.path.basename(shots).split("x")[0])
assert (shot.width, shot.height) == (width, width * 16 // 9), (shot.width, shot.height)
ids = {"Deborah": "100000000000001", "Boaz of Bethlehem": "100000000000002", "Lydia": "100000000000003",
       "Sample P": own_id}
photos = named("photo")
assert len(photos) == len(names), photos
for cell in named("nameCell") + named("locationCell"):
    assert cell["bounds"][0] + cell["bounds"][2] <= width, cell
for name_cell, photo in zip(named("nameCell"), photos):
    x, y, w, h = photo["bounds"]
    nx, ny, nw, nh = name_cell["bounds"]
    assert abs(w - h) < 0.5 and x + w <= nx and y <= ny + nh / 2 <= y + h, (photo, name_cell)
    facebook_id = ids.get(name_cell["text"])
    if facebook_id:
        assert photo["image"] == f"{docs}/{facebook_id}.jpeg", (name_cell["text"], photo)
        for px, py in [(x + w / 2, y + h / 2), (x + 3, y + 3), (x + w - 4, y + 3), (x + 3, y + h - 4),
                       (x + w - 4, y + h - 4)]:
            seen = shot.pixel(px, py)
            assert all(abs(a - b) <= 6 for a, b in zip(seen, colours[facebook_id])), (name_cell["text"], px, py, seen)
    else:
        assert photo["image"] == "images/defaultprofile.png", (name_cell["text"], photo)
        centre = shot.pixel(x + w / 2, y + h / 2)
        assert all(max(abs(a - b) for a, b in zip(centre, c)) > 40 for c in colours.values()), centre
PY
}

for size in 540x960 1080x1920; do run "$size"; done
echo "simulator: Facebook registration, the first bundle granted once, the ranking rows with the players' pictures"
