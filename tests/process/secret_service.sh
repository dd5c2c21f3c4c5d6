#!/usr/bin/env bash
# The device secret in a real Secret Service: GNOME Keyring on a session bus of its own, unlocked
# with a throw-away password, against the reference server. A secret kept in the 0600 file while
# no service answered moves into the keyring at the next start and the file goes; the start
# after finds it in the keyring alone, and the server refuses none of their statements. Skipped
# (77) when the machine cannot run such a keyring.
set -euo pipefail
build=$1
for tool in dbus-run-session gnome-keyring-daemon secret-tool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/tests/support/local_server.sh"
start_local_server "$work/data"
metric() { curl -s "http://127.0.0.1:$port/metrics" | sed -n "s/^$1 //p"; }

printf 'wait 4000\nquit\n' >"$work/start.script"
export TESSALY_BUILD=$build TESSALY_WORK=$work TESSALY_PORT=$port
cat >"$work/start.sh" <<'SH'
exec "$TESSALY_BUILD/tessaly" --headless "$@" --documents "$TESSALY_WORK/docs" --config "$TESSALY_WORK/config" \
  --device-id keyring-1 --set serverPrefix=http:// --set "serverDomain=127.0.0.1:$TESSALY_PORT" \
  --script "$TESSALY_WORK/start.script"
SH

# No service: the secret the server hands out goes to that server's file.
export TESSALY_SECRET_FILE=$work/config/device-secret-http-127.0.0.1-$port
bash "$work/start.sh"
secret=$(tr -d '\n' <"$TESSALY_SECRET_FILE")
[[ "$secret" =~ ^[0-9a-f]{64}$ ]] || { echo "no secret in the file"; exit 1; }
[ "$(stat -c %a "$TESSALY_SECRET_FILE")" = 600 ] || { echo "the file is not 0600"; exit 1; }
before=$(metric tessaly_statements_total)

# A session with a keyring of its own (its files under the throw-away home).
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$work/session.sh" <<'SH'
set -euo pipefail
printf '%s' throw-away | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 \
  || { echo "skipped: gnome-keyring-daemon does not start here"; exit 77; }
printf '%s' probe | secret-tool store --label=probe tessaly-probe 1 2>/dev/null \
  || { echo "skipped: the keyring takes no secret here"; exit 77; }
lookup() { secret-tool lookup device keyring-1 server "http://127.0.0.1:$TESSALY_PORT"; }

bash "$TESSALY_WORK/start.sh" --secret-service
[ ! -e "$TESSALY_SECRET_FILE" ] || { echo "the file was not removed"; exit 1; }
[ "$(lookup)" = "$(cat "$TESSALY_WORK/secret")" ] || { echo "the keyring does not hold the secret"; exit 1; }

bash "$TESSALY_WORK/start.sh" --secret-service
[ ! -e "$TESSALY_SECRET_FILE" ] || { echo "the secret went back to a file"; exit 1; }
[ "$(lookup)" = "$(cat "$TESSALY_WORK/secret")" ] || { echo "the keyring lost the secret"; exit 1; }
SH
printf '%s' "$secret" >"$work/secret"
status=0
dbus-run-session -- bash "$work/session.sh" 2>"$work/session.log" || status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "failed in the keyring session"; cat "$work/session.log"; exit 1; }

after=$(metric tessaly_statements_total)
[ "$after" -gt "$before" ] || { echo "the starts with the keyring sent no statement"; exit 1; }
refused=$(metric 'tessaly_refusals_total{reason="device_secret"}')
[ "$refused" = 0 ] || { echo "the server refused $refused statements for want of the secret"; exit 1; }
echo "ok"
