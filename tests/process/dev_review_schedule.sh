#!/usr/bin/env bash
# tessaly-dev prints the review schedule of a saved game: each missed verse with its due date,
# and how many are due today; a saved game without misses has none.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/docs" "$work/empty"
cat >"$work/docs/verse_reviews.json" <<'JSON'
[{"verse":"43:3:16","blanksMissed":2,"lastMissDay":20000,"cleanPlays":0,"stability":0.4,"difficulty":6.81,"lastDay":20000,"dueDay":20000,"reviews":1,"lapses":0},
 {"verse":"1:1:1","blanksMissed":1,"lastMissDay":20000,"cleanPlays":1,"stability":2000,"difficulty":5,"lastDay":20000,"dueDay":2000000,"reviews":2,"lapses":0}]
JSON
out=$("$build/tessaly-dev" review-schedule --documents "$work/docs")
echo "$out" | grep -q '^2 missed verses, 1 due on '
echo "$out" | grep -q '^43:3:16 *2024-10-04 *2 '
echo "$out" | grep -q '^1:1:1 '
"$build/tessaly-dev" review-schedule --documents "$work/empty" | grep -q '^0 missed verses, 0 due on '
echo "review schedule: printed"
