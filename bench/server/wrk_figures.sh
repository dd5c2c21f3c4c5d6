#!/usr/bin/env bash
# Throughput and latency of a real tessaly-server measured with Debian's wrk: 64 connections
# (8 threads) for 10 s, updates (updateMainGameVariables of 64 players) and ranking reads
# (getTopPlayerFromCronRank), on SQLite and on a throw-away MariaDB. The server rebuilds the
# ranking every second; with PLAYERS=1000000 a rebuild takes longer than that, so the figures
# are those of a server that is refreshing all along.
#   [PLAYERS=N] bench/server/wrk_figures.sh [BUILD_DIR]      (default 2000 players, build/release)
# The statements are the game's own, printed by tessaly-dev. Figures only.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

players=${PLAYERS:-2000}
# The request paths of one command for players 1..64, as a Lua table for wrk.
paths() {
  local command=$1
  echo "paths = {"
  for i in $(seq 64); do
    mkdir -p "$work/docs/$i"
    printf '{"deviceID": "wrk-%d", "DB_id": "%d", "registration": 1, "email": "p%d@x"}' "$i" "$i" "$i" \
      >"$work/docs/$i/game.json"
    q=$("$build/tessaly-dev" statement "$command" --documents "$work/docs/$i" | sed -n 's/^query: *//p')
    echo "  \"/accessTessaly/accessDatabase.php?$q\","
  done
  echo "}"
  cat <<'LUA'
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", paths[(counter % #paths) + 1])
end
LUA
}

start_server() {
  "$build/server/tessaly-server" --config server/settings.json --set port=0 --set "dataFolder=$work/data" \
    --set accessLog=false --set maxConnectionsPerAddress=1000 "$@" >"$work/out" 2>"$work/log" &
  pids+=($!)
  for _ in $(seq 400); do grep -q ' with ' "$work/out" 2>/dev/null && break; sleep 0.05; done
  port=$(sed -n 's/.*:\([0-9]*\) with .*/\1/p' "$work/out")
  [ -n "$port" ] || { echo "the server did not start"; cat "$work/log"; exit 1; }
}

fill_sqlite() {  # players 1..N with e-mails
  sqlite3 "$1" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
    INSERT INTO players (deviceID, email, nickName, level, accuracy)
    SELECT 'wrk-' || i, 'p' || i || '@x', 'player ' || i, i % 40 + 1, i % 97 FROM n;"
}
fill_mariadb() {
  mariadb "$@" -e "INSERT INTO players (deviceID, email, nickName, level, accuracy)
    SELECT CONCAT('wrk-', seq), CONCAT('p', seq, '@x'), CONCAT('player ', seq), seq % 40 + 1, seq % 97
    FROM seq_1_to_$players;"
}

measure() {
  local backend=$1
  paths updateMainGameVariables >"$work/updates.lua"
  paths getTopPlayerFromCronRank >"$work/top.lua"
  # The server's first ranking refresh has run (rankingRefreshSeconds=1 below).
  for _ in $(seq 300); do grep -q 'ranking_refresh_seconds_count [1-9]' <(curl -s "http://127.0.0.1:$port/metrics") && break; sleep 0.1; done
  for kind in updates top; do
    echo "== $backend, $kind"
    first=$(sed -n '2s/^  "\(.*\)",$/\1/p' "$work/$kind.lua")
    echo "one answer: $(curl -s "http://127.0.0.1:$port$first" | head -c 100)"
    wrk -t8 -c64 -d10s --latency -s "$work/$kind.lua" "http://127.0.0.1:$port" | grep -E "Requests/sec|50%|99%|Non-2xx|Socket errors"
  done
  curl -s "http://127.0.0.1:$port/metrics" | grep '^tessaly_ranking_refresh_seconds'  # how many ran meanwhile
}

# SQLite
mkdir -p "$work/data"
"$build/server/tessaly-server" --config server/settings.json --set port=0 --set "dataFolder=$work/data" \
  --set rankingRefreshSeconds=0 --set accessLog=false >/dev/null 2>&1 &
schema_pid=$!
sleep 1
kill "$schema_pid"
wait "$schema_pid" 2>/dev/null || true
fill_sqlite "$work/data/tessaly.sqlite"
start_server --set rankingRefreshSeconds=1
measure SQLite
kill "${pids[-1]}"

# MariaDB, thrown away afterwards
if command -v mariadbd >/dev/null || [ -x /usr/sbin/mariadbd ]; then
  db="$work/mariadb"
  mkdir -p "$db"
  user=(); [ "$(id -u)" -eq 0 ] && user=(--user=root)
  mariadb-install-db --no-defaults --datadir="$db/data" --auth-root-authentication-method=normal --skip-test-db \
    "${user[@]}" >/dev/null 2>&1
  /usr/sbin/mariadbd --no-defaults --datadir="$db/data" --socket="$db/sock" --skip-networking --skip-log-bin \
    --innodb-buffer-pool-size=1G --character-set-server=utf8mb4 --collation-server=utf8mb4_nopad_bin \
    --log-error="$db/log" "${user[@]}" &
  pids+=($!)
  for _ in $(seq 200); do mariadb --socket="$db/sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break; sleep 0.1; done
  mariadb --socket="$db/sock" -uroot -e 'CREATE DATABASE tessaly CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin'
  # This one only makes the schema; it takes no ranking lease, which would keep the next from refreshing.
  start_server --set database=mariadb --set "mariadbSocket=$db/sock" --set mariadbUser=root --set rankingRefreshSeconds=0
  fill_mariadb --socket="$db/sock" -uroot tessaly
  kill "${pids[-1]}"
  start_server --set database=mariadb --set "mariadbSocket=$db/sock" --set mariadbUser=root --set rankingRefreshSeconds=1
  measure MariaDB
fi
