#!/usr/bin/env bash
# From launch to the match and back, through real starts of the game against the reference
# server: a new player's whole way (pages 1-7 and 10 reach the server row in that order), the
# same player starting again (no intro, no terms), and registration by e-mail (names and
# address in the row, the reward once). The first way is also shot at 1080x1920.
#   headless_journey.sh BUILD_DIR [SHOTS_DIR]   (SHOTS_DIR keeps the screenshots)
set -euo pipefail
build=$1
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

source "$source_dir/tests/support/local_server.sh"
start_local_server "$work/data"
db=$work/data/tessaly.sqlite

# Every page the row is given is written down, so the order can be read afterwards.
python3 - "$db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executescript("""
CREATE TABLE page_history (deviceID TEXT, page INTEGER);
CREATE TRIGGER page_reported AFTER UPDATE OF page ON players
  BEGIN INSERT INTO page_history VALUES (NEW.deviceID, NEW.page); END;
""")
c.commit()
PY

# play SCRIPT DOCS DEVICE SIZE: the script's points are for 540x960 and scale with the size.
play() {
  local script=$1 docs=$2 device=$3 size=$4 scale
  scale=$(( ${size%x*} / 540 ))
  sed -e "s|SHOTS/|$shots/${size}-|" \
      -e "s|^tapxy \([0-9.]*\) \([0-9.]*\)|tapxy \$(( \1 * $scale )) \$(( \2 * $scale ))|" "$here/journey/$script" |
    while IFS= read -r line; do
      case "$line" in tapxy*) eval "echo \"$line\"" ;; *) printf '%s\n' "$line" ;; esac
    done >"$work/run.script"
  "$build/tessaly" --headless --size "$size" --seed 7 --documents "$docs" --config "$docs.config" --device-id "$device" \
    --set serverPrefix=http:// --set "serverDomain=127.0.0.1:$port" --script "$work/run.script"
}

play new_player.script "$work/docs" journey-1 540x960
play new_player.script "$work/docs-large" journey-large 1080x1920
python3 - "$db" "$work/docs" "$shots" <<'PY'
import json, sqlite3, sys
db, docs, shots = sys.argv[1:]
c = sqlite3.connect(db)
pages = [p for (p,) in c.execute("SELECT page FROM page_history WHERE deviceID='journey-1' ORDER BY rowid")]
assert pages == [1, 2, 3, 4, 5, 6, 7, 10], pages
game = json.load(open(f"{docs}/game.json"))
assert game["agreeToTerms"] == "yes" and game["page"] == 10, game
assert game["screensPlayed"] == 1 and game["score"] >= 20, game
assert len(json.load(open(f"{docs}/progress.json"))) >= 1
PY

play returning_player.script "$work/docs" journey-1 540x960
python3 - "$shots" <<'PY'
import json, sys
shots = sys.argv[1]
for dump in ("returning-early", "returning-late"):
    names = {o.get("name") for o in json.load(open(f"{shots}/540x960-{dump}.json"))}
    assert "playButton" in names, dump
    assert not names & {"introPassage", "G_intro", "termsLink", "G_disclaimer"}, (dump, names)
PY

play email_registration.script "$work/docs" journey-1 540x960
python3 - "$db" "$work/docs" "$shots" <<'PY'
import json, sqlite3, sys
db, docs, shots = sys.argv[1:]
c = sqlite3.connect(db)
c.row_factory = sqlite3.Row
row = c.execute("SELECT * FROM players WHERE deviceID='journey-1'").fetchone()
assert (row["firstName"], row["lastName"], row["nickName"]) == ("Ruth", "Moabite", "Gleaner"), dict(row)
assert row["email"] == "ruth@bethlehem.example" and row["auth_type"] == "Email", dict(row)
assert row["dateRegistered"] is not None, dict(row)
game = json.load(open(f"{docs}/game.json"))
assert game["registration"] == 1 and game["emailConfirmation"] == "ruth@bethlehem.example", game
# 7 lives and 50 gold after one passage; the first match after registering adds 7 and 20, the
# second nothing.
assert game["lives"] == 14 and game["goldCoins"] == 70, game
assert c.execute("SELECT count(*) FROM players").fetchone()[0] == 2
PY
echo "new player to a passage, returning player to the title, registration by e-mail: all on the server"
