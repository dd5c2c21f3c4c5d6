#!/usr/bin/env bash
# Two copies of the game on one save folder: the second says that the game is already running
# and leaves every file alone, while the first plays on; a copy with a folder of its own runs
# beside them; a copy killed outright leaves no lock behind; a windowed second copy asks the
# windowed first to come to the front, and the first hears it. The developer tools keep off a
# held folder too.
set -euo pipefail
build=$1
game=$build/tessaly
work=$(mktemp -d)
holder=""
stop_holder() { if [ -n "$holder" ]; then kill -CONT "$holder" 2>/dev/null || true; kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; fi; holder=""; }
trap 'exec 3>&- 4>&- 2>/dev/null || true; stop_holder; rm -rf "$work"' EXIT
fail() { echo "two copies: $*"; exit 1; }
printf 'wait 3000\nquit\n' > "$work/short.script"
# Every file of a folder with its contents' checksum and its time of change.
snapshot() { (cd "$1" && find . -type f -printf '%p %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
wait_for() { for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done; fail "no $1 after 10 s"; }

# The first copy reads its script from a pipe, so it keeps running (and holds the folder) until
# the pipe says quit.
docs=$work/docs
mkfifo "$work/pipe"
"$game" --headless --documents "$docs" --script "$work/pipe" >"$work/first.out" 2>"$work/first.err" &
holder=$!
exec 3>"$work/pipe"
printf 'wait 3000\nshot %s/ready.png\n' "$work" >&3
wait_for "$work/ready.png"  # the start is over and the first copy waits on the pipe, idle
before=$(snapshot "$docs")

set +e
"$game" --headless --documents "$docs" --script "$work/short.script" >"$work/second.out" 2>"$work/second.err"
code=$?
set -e
[ $code -eq 1 ] || fail "the second copy exited $code, wanted 1"
grep -q "the game is already running on the saves in $docs" "$work/second.err" || { cat "$work/second.err"; fail "no word"; }
[ "$(snapshot "$docs")" == "$before" ] || fail "the second copy changed the saves"

# The developer tools keep off a folder the game holds, as a second copy does.
set +e
"$build/tessaly-dev" test-progress --documents "$docs" >/dev/null 2>"$work/tool.err"
code=$?
set -e
[ $code -eq 1 ] || fail "tessaly-dev on the held saves exited $code, wanted 1"
grep -q "the game is already running on the saves in $docs" "$work/tool.err" || { cat "$work/tool.err"; fail "no word from the tool"; }
[ "$(snapshot "$docs")" == "$before" ] || fail "tessaly-dev changed the held saves"

"$game" --headless --documents "$work/own" --script "$work/short.script" || fail "a copy on its own folder did not run"
[ -s "$work/own/game.json" ] || fail "the copy on its own folder saved nothing"

printf 'wait 1000\nquit\n' >&3
exec 3>&-
wait "$holder" || fail "the first copy did not finish its script"
holder=""

# Killed outright, a copy leaves nothing that keeps the next one off its saves.
mkfifo "$work/pipe2"
"$game" --headless --documents "$docs" --script "$work/pipe2" >/dev/null 2>&1 &
holder=$!
exec 4>"$work/pipe2"
echo "wait 3000" >&4
sleep 1
kill -KILL "$holder"
wait "$holder" 2>/dev/null || true
holder=""
exec 4>&-
"$game" --headless --documents "$docs" --script "$work/short.script" || fail "a crashed copy left the folder locked"

# Windowed, on SDL's dummy video and with no desktop to show a message box: the second copy
# leaves the first a request to come forward, which the running first takes up.
# Started straight from the script (env execs the game), so that $! is the game itself and the
# trap's kill reaches it.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" \
  --documents "$work/win" >/dev/null 2>"$work/win-first.err" &
holder=$!
wait_for "$work/win/game.json"
kill -STOP "$holder"  # held still, so that the request waits to be seen
set +e
timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" \
  --documents "$work/win" >/dev/null 2>"$work/win-second.err"
code=$?
set -e
[ $code -eq 1 ] || { cat "$work/win-second.err"; fail "the windowed second copy exited $code, wanted 1"; }
grep -q "already running" "$work/win-second.err" || fail "the windowed second copy said nothing"
[ -s "$work/win/.lock" ] || fail "the windowed second copy left no request to come forward"
kill -CONT "$holder"
taken=""
for _ in $(seq 50); do
  if [ ! -s "$work/win/.lock" ]; then taken=yes; break; fi
  sleep 0.1
done
[ -n "$taken" ] || fail "the windowed first copy did not take up the request to come forward"
kill -0 "$holder" || fail "the windowed first copy is gone"
stop_holder
echo "one copy per save folder; side by side on folders of their own; no stale lock after a crash"
