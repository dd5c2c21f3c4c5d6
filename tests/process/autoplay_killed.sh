#!/usr/bin/env bash
# The game killed outright while it plays, again and again at moments of its own: no completed
# verse is ever lost. After each kill a start reads back every verse saved before it, keeps
# nothing aside, and holds every verse reported (offline, each completed verse waits in
# verse-reports.json, written just before the progress) but for the passage being saved when
# the kill came (at most seven verses).
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
player=""
trap '[ -n "$player" ] && kill -KILL "$player" 2>/dev/null; rm -rf "$work"' EXIT
docs=$work/docs
fail() { echo "autoplay killed: $*" >&2; exit 1; }

# The verses progress.json holds, one a line.
saved() {
  [ -e "$docs/progress.json" ] || return 0
  python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))))' "$docs/progress.json"
}

before=""
for round in 1 2 3 4 5 6; do
  "$build/tessaly-dev" autoplay --passages 100000 --seed "$round" --documents "$docs" >/dev/null 2>&1 &
  player=$!
  sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
  sleep 1
  kill -KILL "$player"
  wait "$player" 2>/dev/null || true
  player=""

  now=$(saved)
  if [ -n "$before" ]; then
    missing=$(comm -23 <(sort <<<"$before") <(sort <<<"$now"))
    [ -z "$missing" ] || fail "round $round lost $(wc -l <<<"$missing") verses: $(head -3 <<<"$missing")"
  fi
  # A start on what the kill left: it reads the same verses, and repairs nothing.
  start=$("$build/tessaly-dev" autoplay --passages 0 --documents "$docs")
  recorded=$(sed -n 's/^verses recorded: //p' <<<"$start")
  counted=$(sed -n 's/^counters total: //p' <<<"$start")
  [ "$recorded" = "$(grep -c . <<<"$now" || true)" ] || fail "round $round: a start read $recorded verses of $(grep -c . <<<"$now")"
  [ "$counted" = "$recorded" ] || fail "round $round: counters $counted for $recorded verses"
  # (Counters recounted after a kill between the list's and their own write are no loss.)
  kept=$(find "$docs" -name '*.corrupt-*' -o -name '*.stale-*' -o -name '*.unreadable-*')
  [ -z "$kept" ] || fail "round $round: a start kept files aside: $kept"
  reported=$(python3 -c 'import json, sys
print("\n".join(json.loads(l) for l in open(sys.argv[1]) if l.endswith("\n")))' "$docs/verse-reports.json")
  unsaved=$(comm -23 <(sort <<<"$reported") <(sort <<<"$now") | grep -c . || true)
  [ "$unsaved" -le 7 ] || fail "round $round: $unsaved reported verses are not in the saved progress"
  before=$(saved)
done
echo "killed six times: $(grep -c . <<<"$before") verses, none lost"
