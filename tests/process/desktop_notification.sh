#!/usr/bin/env bash
# A reminder reaches a real notification daemon: a private D-Bus session with dunst (on a
# virtual X display) receives it through libnotify, and dunst's history shows the text.
set -euo pipefail
build=$1
for tool in dbus-run-session dunst dunstctl Xvfb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps)"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<'INNER'
set -euo pipefail
build=$1 work=$2
# Xvfb picks a free display itself and names it once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb ${dunst:-} 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
display=":$(head -1 "$work/display")"
DISPLAY=$display dunst -conf /dev/null >"$work/dunst.log" 2>&1 &
dunst=$!
for _ in $(seq 50); do dunstctl count displayed >/dev/null 2>&1 && break; sleep 0.1; done
TESSALY_LIVE_NOTIFICATIONS=1 SDL_VIDEODRIVER=dummy "$build/tests/tessaly_tests" \
  --gtest_filter='DesktopNotificationsLive.*' --gtest_brief=1
# A closed notification goes to dunst's history, where its text can be read back. dunst
# shows and closes on its own loop, so the check asks again for up to five seconds.
received() {
  dunstctl close-all
  dunstctl history >"$work/history.json"
  grep -q "Come Back and Play More Bible Now!" "$work/history.json"
}
for _ in $(seq 50); do received && break; sleep 0.1; done
received || { echo "dunst did not receive the reminder"; cat "$work/history.json"; exit 1; }
echo "dunst received the reminder"
INNER
dbus-run-session -- bash "$work/session.sh" "$build" "$work"
