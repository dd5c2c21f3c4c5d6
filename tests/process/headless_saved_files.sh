#!/usr/bin/env bash
# A player's files through real starts of the game: a first start creates all three; a
# game.json holding some fields gains the rest and keeps a field this version does not know;
# a corrupt game.json is kept aside and the game still starts.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
docs=$work/docs
printf 'wait 3000\nshot %s/first.png\nquit\n' "$work" > "$work/script.txt"
run() { "$build/tessaly" --headless --size 540x960 --documents "$docs" --script "$work/script.txt"; }

run
python3 - "$docs" <<'PY'
import json, sys
docs = sys.argv[1]
game = json.load(open(f"{docs}/game.json"))
assert game["lives"] == 7 and game["goldCoins"] == 50 and game["level"] == 1, game
assert json.load(open(f"{docs}/progress.json")) == []
assert json.load(open(f"{docs}/counters.json")) == [0] * 66
json.dump({"score": 42, "nickName": "Ruth", "favouriteVerse": "Ruth 1:16"}, open(f"{docs}/game.json", "w"))
PY

run
python3 - "$docs" <<'PY'
import json, sys
game = json.load(open(f"{sys.argv[1]}/game.json"))
assert game["score"] == 42 and game["nickName"] == "Ruth", game
assert game["favouriteVerse"] == "Ruth 1:16", "an unknown field was lost"
assert game["lives"] == 7 and game["translation"], game
PY

printf '{"score": 4' > "$docs/game.json"
run
ls "$docs"/game.json.corrupt-* > /dev/null
python3 - "$docs" <<'PY'
import glob, json, sys
docs = sys.argv[1]
assert open(glob.glob(f"{docs}/game.json.corrupt-*")[0]).read() == '{"score": 4'
assert json.load(open(f"{docs}/game.json"))["lives"] == 7
PY
echo "files created, completed, kept and recovered across starts"
