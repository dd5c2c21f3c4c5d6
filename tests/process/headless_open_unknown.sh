#!/usr/bin/env bash
# `--open NAME` with a screen it cannot open stops before playing, with a message and exit 2;
# the shipped build has no developer log to say it, so the message goes to stderr.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 10\nquit\n' > "$work/script.txt"
status=0
"$build/tessaly" --headless --open title --documents "$work/docs" --script "$work/script.txt" 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || { echo "exit code $status, wanted 2"; exit 1; }
grep -qF 'tessaly: --open: no screen called "title"; the screens are:' "$work/err" || { cat "$work/err"; exit 1; }
"$build/tessaly" --headless --open match --documents "$work/docs" --script "$work/script.txt"
echo "an unknown --open name is refused, match is accepted"
