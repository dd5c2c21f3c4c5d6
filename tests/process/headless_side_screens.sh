#!/usr/bin/env bash
# Headless player scripts for the side screens, each from a real start of the game as a
# returning player who has unlocked navigation (no server, so no notifications question):
#   title -> Bible icon -> Psalms -> 119 -> the second page of verses -> 170 -> a match there;
#   title -> help -> the tutorial -> continue -> the title again.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A player past level 2 who agreed to the terms and saw the offer: the start goes straight from
# the splash to the title screen, and the title shows the Bible icon.
returning_player() {
  mkdir -p "$1"
  cat >"$1/game.json" <<'JSON'
{"agreeToTerms": "yes", "clickedAd": "YES", "triviaEncouragementCounter": 3, "page": 10,
 "level": 3, "bibleNavigationUnlocked": 2, "score": 640, "screensPlayed": 12,
 "numberOfBlanksAttempted": 48, "numberOfBlanksFilledCorrectly": 41, "lives": 7, "goldCoins": 90}
JSON
}

play() {
  local docs=$1 script=$2
  (cd "$work" && "$build/tessaly" --headless --size 540x960 --seed 7 --documents "$docs" --script "$script")
}

# names_in DUMP: the names of everything the dump shows, one a line.
names_in() { python3 -c 'import json, sys; print("\n".join(str(o.get("name")) for o in json.load(open(sys.argv[1]))))' "$1"; }
shows() { names_in "$1" | grep -x "$2" >/dev/null || { echo "$1 lacks $2"; exit 1; }; }
shows_text() {
  python3 -c 'import json, sys; sys.exit(sys.argv[2] not in [o.get("text") for o in json.load(open(sys.argv[1]))])' "$1" "$2" ||
    { echo "$1 lacks the text $2"; exit 1; }
}
lacks() { ! names_in "$1" | grep -x "$2" >/dev/null || { echo "$1 still shows $2"; exit 1; }; }

cat >"$work/psalm119.script" <<'SCRIPT'
wait 4000
dump title.json
tap name:bibleIcon
wait 1500
dump books.json
tap name:book19
wait 1500
dump chapters.json
tap name:tile119
wait 1500
dump verses.json
tap Verses 151 - 176
wait 300
dump second-page.json
tap name:tile170
wait 3000
dump match.json
shot psalm119-170.png
SCRIPT
returning_player "$work/a"
play "$work/a" "$work/psalm119.script"
cd "$work"
shows title.json playButton
shows title.json bibleIcon
shows books.json G_navigateBible
shows books.json book19
shows chapters.json G_navigateChapter
shows chapters.json tile150
shows verses.json G_navigateVerse
shows verses.json tile150
lacks verses.json tile151
shows second-page.json tile151
shows second-page.json tile176
lacks second-page.json tile150
shows match.json G_match
lacks match.json G_navigateVerse
shows_text match.json "Psalms 119:170-172"
python3 - "$work/a/game.json" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))
where = (game["bookNumber"], game["chapter"], game["verse"])
assert where == (19, 119, 170), where
PY

cat >"$work/tutorial.script" <<'SCRIPT'
wait 4000
tap name:helpIcon
wait 1500
dump tutorial.json
tap name:G_continue
wait 3000
dump back.json
SCRIPT
returning_player "$work/b"
play "$work/b" "$work/tutorial.script"
shows tutorial.json G_tutorial
shows tutorial.json tutorialHeading
shows_text tutorial.json "How to Play"
shows tutorial.json G_continue
shows back.json G_title
shows back.json playButton
lacks back.json G_tutorial
echo "side screens: from the title to Psalm 119:170 and a match there; the tutorial and back to the title"
