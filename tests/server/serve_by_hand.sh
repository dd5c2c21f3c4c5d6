#!/usr/bin/env bash
# The server as a person tries it by hand: a statement that tessaly-dev prints, sent with curl,
# comes back in the game's answer format; DROP TABLE with a right checksum is refused and the
# table stays; a wrong checksum gets the exception the game looks for.
set -euo pipefail
build=$1
work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/tests/support/local_server.sh"
start_local_server "$work/data"
endpoint="http://127.0.0.1:$port/accessTessaly/accessDatabase.php"

mkdir -p "$work/docs"
printf '%s' '{"deviceID": "by-hand-1", "DB_id": "0"}' > "$work/docs/game.json"
query() { "$build/tessaly-dev" statement "$1" --documents "$work/docs" | sed -n 's/^query: *//p'; }
expect() { grep -qF -- "$2" <<<"$1" || { echo "expected $2 in: $1"; exit 1; }; }

expect "$(curl -sS "$endpoint?$(query createRecord)")" '{"result":[1],"success":true}'
expect "$(curl -sS "$endpoint?$(query getDB_id)")" '{"result":[["id","email"],["1",null]],"success":true}'

drop="DROP TABLE players"
answer=$(curl -sS "$endpoint?q=DROP+TABLE+players&checksum=$(( (${#drop} + 2) * 7 ))")
expect "$answer" '"success":false'
expect "$(curl -sS "$endpoint?$(query getDB_id)")" '["1",null]'
grep -q "refused from 127.0.0.1: .*DROP TABLE players" "$work/data.log" || { echo "no refusal logged"; exit 1; }

expect "$(curl -sS "$endpoint?q=DROP+TABLE+players&checksum=1")" 'InvalidChecksumException'
echo "ok"
