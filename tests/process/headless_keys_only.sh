#!/usr/bin/env bash
# A player's way with the keyboard alone, through two real starts of the game: a new player from
# the welcome alert to a completed first passage (the ad closed by Escape, the intro, the terms,
# the connect screen and the title gone through with the focus ring, the blanks filled by typed
# letters and a number key); then, with one life left and one passage short of level 2, the
# offer window when the last life goes, a trade of gold for lives, the passage finished, the
# progress screens, the level-up screen and the prize wheel spun by Enter, its main action, to
# its prize and the next match. Every stop is checked on the display dump or the saved files, at
# 540x960 and at 1080x1920; the man page lists the keys the scripts use.
#   headless_keys_only.sh BUILD_DIR [SHOTS_DIR]   (SHOTS_DIR/SIZE keeps the dumps and screenshots)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${2:-$work/shots}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# play SCRIPT SIZE: a run from the documents in $work/docs-SIZE, its dumps and shots in
# $shots/SIZE. The scripts hold no points, so they run as they stand at any size.
play() {
  if grep -Ev '^(key |type |wait |shot |dump |quit$|#|$)' "$here/keys_only/$1"; then
    echo "$1 must use the keyboard alone (key and type lines)" >&2
    exit 1
  fi
  mkdir -p "$shots/$2"
  sed "s|SHOTS/|$shots/$2/|" "$here/keys_only/$1" >"$work/run.script"
  (cd "$work" && "$build/tessaly" --headless --size "$2" --seed 7 --documents "$work/docs-$2" --script "$work/run.script")
}

for size in 540x960 1080x1920; do
  # A new player to John 1:1-4 completed.
  mkdir -p "$work/docs-$size"
  play new_player.script "$size"
  PYTHONPATH=$here/keys_only PYTHONDONTWRITEBYTECODE=1 python3 - "$shots/$size" "$work/docs-$size" <<'PY'
import json, sys
from dump_checks import dump, names, texts, ring_on
shots, docs = sys.argv[1:]
welcome = dump(shots, "welcome")
assert texts(welcome, "alertTitle") == ["Welcome to Tessaly!"] and texts(welcome, "alertButtonLabel") == ["OK"]
ad = dump(shots, "ad")
assert "G_ad" in names(ad) and "alert" not in names(ad), names(ad)
intro = dump(shots, "intro")
assert "G_intro" in names(intro) and "G_ad" not in names(intro)
ring_on(intro, name="continue")
terms = dump(shots, "terms")
assert "G_disclaimer" in names(terms)
ring_on(terms, name="Accept", text="Accept")
connect = dump(shots, "connect")
assert "G_connect" in names(connect)
ring_on(connect, name="Later", text="Later")
title = dump(shots, "title")
assert "G_title" in names(title)
ring_on(title, name="playButton", text="Play!")
match = dump(shots, "match")
assert "John 1:1-4" in texts(match) and "G_title" not in names(match), texts(match)[:5]
# the number and power-up keys show while the keyboard is in use
assert texts(match, "keyHint") == ["1", "2", "3", "4", "F1", "F2", "F3", "F4"], texts(match, "keyHint")
typed = dump(shots, "typed-m")
assert "Typed: m" in texts(typed, "keyHint"), texts(typed, "keyHint")
ring_on(typed, name="answerButton", text="made")  # the first of made and men on screen
done = dump(shots, "passage-done")  # a first passage goes straight on to the next
assert "John 1:5-7" in texts(done) and "John 1:1-4" not in texts(done), texts(done)[:5]
progress = json.load(open(f"{docs}/progress.json"))
for verse in (1, 2, 3, 4):
    assert f"43:1:{verse}" in progress, progress
game = json.load(open(f"{docs}/game.json"))
assert game["agreeToTerms"] == "yes" and game["page"] == 10, game
assert game["screensPlayed"] == 1 and game["numberOfBlanksFilledCorrectly"] == 4, game
assert game["numberOfBlanksAttempted"] == 4 and game["goldCoins"] == 50, game
PY

  # Back with one life and one passage short of level 2.
  python3 - "$work/docs-$size/game.json" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))
game.update(lives=1, screensPlayed=5, level=1)
json.dump(game, open(sys.argv[1], "w"))
PY
  play offer_and_wheel.script "$size"
  PYTHONPATH=$here/keys_only PYTHONDONTWRITEBYTECODE=1 python3 - "$shots/$size" "$work/docs-$size" <<'PY'
import json, sys
from dump_checks import dump, names, texts, ring_on, counters
shots, docs = sys.argv[1:]
title = dump(shots, "title-again")
assert "G_title" in names(title) and not names(title) & {"G_intro", "G_disclaimer", "G_connect"}, names(title)
ring_on(title, name="playButton")
share = dump(shots, "share")
assert texts(share, "alertTitle") == ["Share with Friends"], texts(share, "alertTitle")
ring_on(share, text="No", ring_name="alertFocusRing")

offer_shown = dump(shots, "offer-shown")
assert "G_message" in names(offer_shown) and counters(offer_shown)["livesText"] == 0
assert any(t.startswith("Out of Lives.\nGet More!") for t in texts(offer_shown)), texts(offer_shown)
choices = ["5 Lives for 50 Gold", "Connect for 7 Lives & 20 Gold!", "5 FREE Lives Tomorrow"]
assert all(c in texts(offer_shown) for c in choices), texts(offer_shown)
# the ring left on the answer under the window is not drawn over it
assert "focusRing" not in names(offer_shown), "a focus ring over the offer window"
offer = dump(shots, "offer")
ring_on(offer, name="choice", text="5 Lives for 50 Gold")

traded = dump(shots, "traded")
assert "G_message" not in names(traded) and "G_match" in names(traded), names(traded)
assert counters(traded)["livesText"] == 5 and counters(traded)["goldText"] == 0, counters(traded)
assert "John 1:5-7" in texts(traded)

progress = dump(shots, "progress")
assert "G_progress" in names(progress) and "G_match" not in names(progress), names(progress)
ring_on(progress, name="continue")
full = dump(shots, "full-progress")
assert len([o for o in full if o.get("name") == "bookName"]) == 66, "not 66 books"
ring_on(full, name="continue")
level_up = dump(shots, "level-up")
assert texts(level_up, "newLevel") == ["Level 2"], texts(level_up, "newLevel")
ring_on(level_up, name="greatButton", text="Great!")

wheel = dump(shots, "wheel")
assert "G_spin" in names(wheel) and "Bonus Round!" in texts(wheel, "bonusRound"), names(wheel)
assert "G_levelUp" not in names(wheel)
assert "focusRing" not in names(wheel), "a ring left over from the level-up screen"
spinning = dump(shots, "spinning")
assert "G_spin" in names(spinning) and "bonusRound" not in names(spinning), "the wheel did not start"
assert counters(spinning) == counters(wheel), "paid before the wheel stopped"

after = dump(shots, "next-match")
assert "G_match" in names(after) and not names(after) & {"G_spin", "G_levelUp", "G_progress"}, names(after)
assert "John 1:8-10" in texts(after)
before, now = counters(wheel), counters(after)
gained = (now["goldText"] - before["goldText"], now["livesText"] - before["livesText"])
assert gained in {(1, 0), (2, 0), (3, 0), (4, 0), (0, 1), (0, 2)}, gained
game = json.load(open(f"{docs}/game.json"))
assert game["screensPlayed"] == 6 and game["level"] == 2 and now["levelText"] == 2, game
assert (game["goldCoins"], game["lives"]) == (now["goldText"], now["livesText"]), game
progress_saved = json.load(open(f"{docs}/progress.json"))
for verse in (5, 6, 7):
    assert f"43:1:{verse}" in progress_saved, progress_saved
PY
done

# The man page is made from --help: a player finds every key there.
for key in Tab Shift+Tab Enter Escape Backspace F1 Up Down; do
  grep -q -- "$key" "$build/packaging/man/tessaly.1" || { echo "the man page does not list $key" >&2; exit 1; }
done
echo "keys only, at both sizes: John 1:1-4 as a new player, the offer window's trade, level 2, the wheel's prize"
