#!/usr/bin/env bash
# What a registered player meets between matches, through real starts of the game against the
# reference server: a new player's first passage and registration by e-mail (the journey's own
# scripts), then, with the record one passage short of the next level's threshold, three
# passages in one run: the progress-and-ranking screen with the server's ranking rows around
# the player, the full progress view, the level-up screen, "Great!", the prize wheel, its
# prize, and the next match. The run is made at 540x960 and again, from the same record, at
# 1080x1920.
#   headless_between_matches.sh BUILD_DIR [SHOTS_DIR]   (SHOTS_DIR keeps the screenshots)
set -euo pipefail
build=$1
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots" "$work/journey-shots"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
device=between-1

source "$source_dir/tests/support/local_server.sh"
# The ranking is rebuilt every second by the server's own timer.
start_local_server "$work/data" --set rankingRefreshSeconds=1
db=$work/data/tessaly.sqlite

# Other registered players, so the ranking has rows around the player; every page the
# player's row is given is written down.
python3 - "$db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executescript("""
CREATE TABLE page_history (deviceID TEXT, page INTEGER);
CREATE TRIGGER page_reported AFTER UPDATE OF page ON players
  BEGIN INSERT INTO page_history VALUES (NEW.deviceID, NEW.page); END;
""")
others = [("Deborah", 4, 97.5, "Ramah, Ephraim"), ("Boaz", 3, 91.0, "Bethlehem, Judah"),
          ("Lydia", 2, 88.0, "Thyatira, Asia"), ("Jonah", 1, 60.0, "Gath-hepher, Zebulun"),
          ("Tabitha", 1, 40.0, "Joppa, Judea")]
for i, (nick, level, accuracy, city) in enumerate(others):
    c.execute("INSERT INTO players (deviceID, email, auth_type, firstName, lastName, nickName, level,"
              " accuracy, score, cityAndState) VALUES (?, ?, 'Email', ?, 'Player', ?, ?, ?, ?, ?)",
              (f"other-{i}", f"{nick.lower()}@example.org", nick, nick, level, accuracy, 100 * level, city))
c.commit()
PY

# play SCRIPT DOCS SIZE [SHOTS]: the script's points are for 540x960 and scale with the size.
play() {
  local script=$1 docs=$2 size=$3 into=${4:-$work/journey-shots} scale
  scale=$(( ${size%x*} / 540 ))
  sed -e "s|SHOTS/|$into/${size}-|" \
      -e "s|^tapxy \([0-9.]*\) \([0-9.]*\)|tapxy \$(( \1 * $scale )) \$(( \2 * $scale ))|" "$script" |
    while IFS= read -r line; do
      case "$line" in tapxy*) eval "echo \"$line\"" ;; *) printf '%s\n' "$line" ;; esac
    done >"$work/run.script"
  "$build/tessaly" --headless --size "$size" --seed 7 --documents "$docs" --config "$docs.config" --device-id "$device" \
    --set serverPrefix=http:// --set "serverDomain=127.0.0.1:$port" --script "$work/run.script"
}

play "$here/journey/new_player.script" "$work/docs" 540x960
play "$here/journey/email_registration.script" "$work/docs" 540x960
cp -r "$work/docs" "$work/prepared"
cp -r "$work/docs.config" "$work/prepared.config"  # the device's secret, kept outside its documents

# prepare DOCS: the record at the threshold (three passages more make screensPlayed 6, level 2)
# on the device and in the server's row alike; waits for the ranking to hold the player.
prepare() {
  python3 - "$db" "$1" "$device" <<'PY'
import json, sqlite3, sys, time
db, docs, device = sys.argv[1:]
game = json.load(open(f"{docs}/game.json"))
game.update(screensPlayed=3, level=1)
json.dump(game, open(f"{docs}/game.json", "w"))
c = sqlite3.connect(db)
# The server keeps its ranking in a file of its own beside the database.
c.execute("ATTACH DATABASE ? AS ranking", (db.removesuffix(".sqlite") + ".ranking.sqlite",))
c.execute("UPDATE players SET screensPlayed=3, level=1 WHERE deviceID=?", (device,))
c.execute("DELETE FROM page_history")
c.commit()
# The order the server ranks by; the refresh after this update shows it.
wanted = [n for (n,) in c.execute("SELECT nickName FROM players WHERE email <> ''"
                                  " ORDER BY level DESC, accuracy DESC, id")]
for _ in range(100):
    ranked = [n for (n,) in c.execute("SELECT p.nickName FROM ranking.sortedplayers_cron s"
                                      " JOIN players p ON p.id = s.id ORDER BY s.`rank`")]
    if ranked == wanted:
        break
    time.sleep(0.05)
else:
    sys.exit(f"the ranking never showed {wanted}: {ranked}")
json.dump(wanted, open(f"{docs}/../ranked.json", "w"))
PY
}

# check SIZE DOCS: what the run left in the row, the documents and the screens' dumps.
check() {
  python3 - "$db" "$2" "$shots/$1" "$device" "$work/prepared" <<'PY'
import json, sqlite3, sys
db, docs, shots, device, before_docs = sys.argv[1:]
c = sqlite3.connect(db)
c.row_factory = sqlite3.Row
pages = [p for (p,) in c.execute("SELECT page FROM page_history WHERE deviceID=? ORDER BY rowid", (device,))]
# progress and ranking, level up, the wheel shown and spun
assert pages == [11, 12, 13, 14], pages
before = json.load(open(f"{before_docs}/game.json"))
game = json.load(open(f"{docs}/game.json"))
assert game["screensPlayed"] == 6 and game["level"] == 2, game
row = c.execute("SELECT * FROM players WHERE deviceID=?", (device,)).fetchone()
assert row["level"] == 2 and row["screensPlayed"] == 6, dict(row)

def dump(name):
    return json.load(open(f"{shots}-{name}.json"))

def texts(objects, name):
    return [o["text"] for o in objects if o.get("name") == name]

ranking = dump("progress")
assert "Ranking" in texts(ranking, "rankingHeading"), ranking
names = texts(ranking, "nameCell")
wanted = json.load(open(f"{docs}/../ranked.json"))
assert names == wanted and "Gleaner" in names and len(names) == 6, (names, wanted)
assert texts(ranking, "rankCell")[:len(names)] == [str(n) for n in range(1, len(names) + 1)], ranking
assert any(o.get("name") == "ownRow" for o in ranking), "the player's own row is not marked"

full = dump("full-progress")
assert len([o for o in full if o.get("name") == "bookName"]) == 66, "not 66 books"

level_up = dump("level-up")
assert texts(level_up, "newLevel") == ["Level 2"], texts(level_up, "newLevel")
assert any(o.get("text") == "Great!" for o in level_up)

spin = dump("spin")
assert any(o.get("name") == "wheel" for o in spin) and "Bonus Round!" in texts(spin, "bonusRound")

# the prize: gold or lives, and nothing else changed hands
gained = (game["goldCoins"] - before["goldCoins"], game["lives"] - before["lives"])
assert (gained[0] > 0) != (gained[1] > 0) and min(gained) >= 0, gained

after = {o.get("name") for o in dump("next-match")}
assert "G_match" in after and not after & {"G_spin", "G_levelUp", "G_progress"}, after
PY
}

for size in 540x960 1080x1920; do
  rm -rf "$work/docs-$size" "$work/docs-$size.config"
  cp -r "$work/prepared" "$work/docs-$size"
  cp -r "$work/prepared.config" "$work/docs-$size.config"
  prepare "$work/docs-$size"
  play "$here/between_matches/three_passages.script" "$work/docs-$size" "$size" "$shots"
  check "$size" "$work/docs-$size"
  # the next size starts from the same record and the same ranking
  python3 - "$db" "$device" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("UPDATE players SET screensPlayed=3, level=1 WHERE deviceID=?", (sys.argv[2],))
c.commit()
PY
done
echo "three passages as a registered player: ranking, full progress, level up, the wheel's prize, the next match"
