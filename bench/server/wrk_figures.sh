#!/usr/bin/env bash
# Throughput and latency of a real tessaly-server measured with Debian's wrk: 64 connections
# (8 threads) for 10 s, updates (updateMainGameVariables) and ranking reads
# (getTopPlayerFromCronRank), on SQLite and on a throw-away MariaDB. Each update goes to
# another player, spread over the whole table, with values that change from one to the next, so
# that every one of them writes; after each run the script says how many rows hold a value of
# the run per statement (1 while there are more players than updates; at most players/updates
# otherwise) and, on MariaDB, InnoDB's redo-log writes per statement. The server rebuilds the
# ranking every second; with PLAYERS=1000000 a rebuild takes longer than that, so the figures
# are those of a server that is refreshing all along (REFRESH=3600: rebuilt once at its start,
# not while it is measured).
#   [PLAYERS=N] [REFRESH=S] bench/server/wrk_figures.sh [BUILD_DIR]   (default 2000 players, build/release)
# The statements are the game's own, printed by tessaly-dev. Figures only.
# Goal: at 1,000,000 players, ≥ 10,000 updates/s at p99 ≤ 20 ms on both, rebuilding or not.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

players=${PLAYERS:-2000}
refresh=${REFRESH:-1}
stamp=1000000000  # screensPlayed of the updates of a run start here, above any generated player's
# The game's statement for a player with values easy to find in it; the Lua script below makes
# each request from it with the next player and values of its own.
template() {
  local command=$1
  mkdir -p "$work/docs/template"
  printf '{"deviceID": "wrk-424242", "DB_id": "424242", "registration": 1, "email": "p@x", "score": 31337, "level": 37, "accuracy": 12.25, "screensPlayed": 777777}' \
    >"$work/docs/template/game.json"
  "$build/tessaly-dev" statement "$command" --documents "$work/docs/template" | sed -n 's/^statement: *//p'
}
script() {
  local command=$1
  printf 'template = [==[%s]==]\n' "$(template "$command")"
  printf 'players = %d\nstamp = %d\n' "$players" "$stamp"
  cat <<'LUA'
counter = 0
thread_offset = 0
local threads = 0
function setup(thread)
  thread:set("thread_offset", threads)
  threads = threads + 1
end
local function encode(text)
  return (text:gsub("[^%w%-_%.~]", function(c) return string.format("%%%02X", c:byte()) end))
end
local function set(text, column, value)
  return (text:gsub(column .. "='[^']*'", function() return column .. "='" .. value .. "'" end, 1))
end
request = function()
  counter = counter + 1
  local n = thread_offset + 8 * counter
  local player = (n * 7919) % players + 1
  local text = template:gsub("'wrk%-424242'", "'wrk-" .. player .. "'")
  text = text:gsub("WHERE id='424242'", "WHERE id='" .. player .. "'")
  text = set(text, "score", (player % 5000) + counter * 13)
  text = set(text, "level", (player + counter) % 40 + 1)
  text = set(text, "accuracy", string.format("%.1f", ((player * 7 + counter) % 1000) / 10))
  text = set(text, "screensPlayed", stamp + n)
  text = set(text, "blanksAttempted", counter * 9)
  text = set(text, "lives", counter % 90)
  -- The checksum the game sends: the statement's length plus two, times the multiplier.
  return wrk.format("GET", "/accessTessaly/accessDatabase.php?q=" .. encode(text) .. "&checksum=" .. (#text + 2) * 7)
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

# Rows holding a stamp of the updates' run, and InnoDB's redo-log writes (MariaDB only).
stamped_sql="SELECT COUNT(*) FROM players WHERE screensPlayed >= $stamp"
innodb_sql="SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'INNODB_LOG_WRITES'"

measure() {
  local backend=$1 count=$2
  script updateMainGameVariables >"$work/updates.lua"
  script getTopPlayerFromCronRank >"$work/top.lua"
  # The server's first ranking refresh has run (it rebuilds at its start).
  for _ in $(seq 300); do grep -q 'ranking_refresh_seconds_count [1-9]' <(curl -s "http://127.0.0.1:$port/metrics") && break; sleep 0.1; done
  for kind in updates top; do
    echo "== $backend, $kind"
    local before
    before=$($count "$innodb_sql" | tr '\n' ' ')
    wrk -t8 -c64 -d10s --latency -s "$work/$kind.lua" "http://127.0.0.1:$port" | tee "$work/wrk.out" |
      grep -E "Requests/sec|^ +(50|99)%|Non-2xx|Socket errors|requests in"
    if [ "$kind" = updates ]; then
      local requests stamped after
      requests=$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' "$work/wrk.out")
      stamped=$($count "$stamped_sql")
      after=$($count "$innodb_sql" | tr '\n' ' ')
      awk -v r="$requests" -v s="$stamped" -v b="$before" -v a="$after" 'BEGIN {
        printf "rows stamped per statement: %.3f (%d of %d)\n", s / r, s, r
        if (a != "") printf "InnoDB redo-log writes per statement: %.3f\n", (a - b) / r
      }'
    fi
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
start_server --set "rankingRefreshSeconds=$refresh"
sqlite_count() { case "$1" in *GLOBAL_STATUS*) ;; *) sqlite3 "$work/data/tessaly.sqlite" "$1" ;; esac; }
measure SQLite sqlite_count
kill "${pids[-1]}"

# MariaDB, thrown away afterwards
if command -v mariadbd >/dev/null || [ -x /usr/sbin/mariadbd ]; then
  db="$work/mariadb"
  mkdir -p "$db"
  user=(); [ "$(id -u)" -eq 0 ] && user=(--user=root)
  mariadb-install-db --no-defaults --datadir="$db/data" --auth-root-authentication-method=normal --skip-test-db \
    "${user[@]}" >/dev/null 2>&1
  /usr/sbin/mariadbd --no-defaults --datadir="$db/data" --socket="$db/sock" --skip-networking --skip-log-bin \
    --innodb-buffer-pool-size=1G --innodb-log-file-size=1G --character-set-server=utf8mb4 --collation-server=utf8mb4_nopad_bin \
    --log-error="$db/log" "${user[@]}" &
  pids+=($!)
  for _ in $(seq 200); do mariadb --socket="$db/sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break; sleep 0.1; done
  mariadb --socket="$db/sock" -uroot -e 'CREATE DATABASE tessaly CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin'
  # This one only makes the schema; it takes no ranking lease, which would keep the next from refreshing.
  start_server --set database=mariadb --set "mariadbSocket=$db/sock" --set mariadbUser=root --set rankingRefreshSeconds=0
  fill_mariadb --socket="$db/sock" -uroot tessaly
  kill "${pids[-1]}"
  start_server --set database=mariadb --set "mariadbSocket=$db/sock" --set mariadbUser=root --set "rankingRefreshSeconds=$refresh"
  mariadb_count() { mariadb --socket="$db/sock" -uroot -N -B tessaly -e "$1"; }
  measure MariaDB mariadb_count
fi
