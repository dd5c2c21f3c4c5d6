#!/usr/bin/env bash
# Two tessaly-server processes on one MariaDB against the same two on a three-node Galera
# cluster (scripts/cluster, one run each), measured with Debian's wrk: 64 connections across the
# two servers (32 each) for 10 s of updates (updateMainGameVariables of 64 players). Then, on
# the cluster, the cost of losing a node: 20 s of the same load, node 1 (server 1's own) killed
# after 5 s; failed answers and the answers per second around the loss.
#   bench/server/galera_figures.sh [BUILD_DIR]      (default build/release)
# Figures only.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}

if [ "${2:-}" != --inside ]; then
  scripts/cluster --single --build "$build" --set accessLog=false "$0" "$build" --inside "one MariaDB"
  scripts/cluster --build "$build" --set accessLog=false "$0" "$build" --inside cluster
  exit 0
fi

label=$3
read -r -a servers <<<"$TESSALY_CLUSTER_SERVERS"
read -r -a sockets <<<"$TESSALY_CLUSTER_SOCKETS"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sql() { mariadb --no-defaults --socket="${sockets[0]}" -uroot -N -B tessaly "$@"; }

values=""
for i in $(seq 2000); do values+="${values:+,}('wrk-$i', 'p$i@x', 'player $i', $((i % 40 + 1)), $((i % 97)))"; done
sql -e "INSERT INTO players (deviceID, email, nickName, level, accuracy) VALUES $values"

# The request paths of 32 players' updates for each server, as the game sends them, for wrk (a
# player's requests follow one another, so no two servers write one row at once); on the
# cluster the ids are Galera's (a step per node), so they are read back.
for s in 0 1; do
{
  echo "paths = {"
  sql -e "SELECT id, deviceID FROM players ORDER BY id LIMIT 32 OFFSET $((s * 32))" | while read -r id device; do
    mkdir -p "$work/docs/$id"
    printf '{"deviceID": "%s", "DB_id": "%s", "registration": 1, "email": "x@x"}' "$device" "$id" \
      >"$work/docs/$id/game.json"
    q=$("$build/tessaly-dev" statement updateMainGameVariables --documents "$work/docs/$id" | sed -n 's/^query: *//p')
    echo "  \"/accessTessaly/accessDatabase.php?$q\","
  done
  echo "}"
  cat <<'LUA'
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", paths[(counter % #paths) + 1])
end
-- Answers by second, good and failed ("success" false, or not an answer at all).
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) good, bad = {}, {} end
function response(status, headers, body)
  local second = os.time()
  if status == 200 and body:find('"success":true', 1, true) then
    good[second] = (good[second] or 0) + 1
  else
    bad[second] = (bad[second] or 0) + 1
  end
end
function done(summary, latency, requests)
  local all = {}
  for _, t in ipairs(threads) do
    for kind, counts in pairs({good = t:get("good"), bad = t:get("bad")}) do
      for second, n in pairs(counts) do
        all[second] = all[second] or {good = 0, bad = 0}
        all[second][kind] = all[second][kind] + n
      end
    end
  end
  for second, n in pairs(all) do io.write(string.format("second %d good %d bad %d\n", second, n.good, n.bad)) end
end
LUA
} >"$work/updates.$s.lua"
done

one_run() {  # seconds, output prefix: wrk on each server at once, 32 connections each
  local pids=()
  for s in 0 1; do
    wrk -t4 -c32 -d"$1"s --latency -s "$work/updates.$s.lua" "${servers[$s]}" >"$work/$2.$s" &
    pids+=($!)
  done
  wait "${pids[@]}"
}

conflicts() {
  local sum=0
  for s in "${servers[@]}"; do
    sum=$((sum + $(curl -s "$s/metrics" | sed -n 's/^tessaly_write_conflicts_total //p')))
  done
  echo $sum
}
echo "== $label: one answer: $(curl -s "${servers[0]}$(sed -n '2s/^  "\(.*\)",$/\1/p' "$work/updates.0.lua")")"
one_run 10 steady
echo "$label: write conflicts run again: $(conflicts)"
awk -v label="$label" '
  /Requests\/sec/ { rps += $2 }
  $1 == "99%" { v = $2; ms = v ~ /us$/ ? v / 1000 : v ~ /ms$/ ? v + 0 : v * 1000; if (ms > p99) p99 = ms }
  $1 == "second" { bad += $6 }
  END { printf "%s: %.0f updates/s at 64 connections, p99 %.1f ms (the higher of the two servers), failed %d\n", label, rps, p99, bad }
' "$work"/steady.*

if [ "$label" = cluster ]; then
  read -r -a node_pids <<<"$TESSALY_CLUSTER_NODE_PIDS"
  one_run 20 loss &
  load=$!
  sleep 5
  killed=$(date +%s)
  kill -KILL "${node_pids[0]}"
  wait "$load"
  echo "cluster, node 1 killed at second $killed (server 1's own node):"
  awk '$1 == "second" { good[$2] += $4; bad[$2] += $6 } END { for (s in good) print s, good[s], bad[s] }' "$work"/loss.* |
    sort -n | awk -v killed="$killed" '
      { second[NR] = $1; good[NR] = $2; bad[NR] = $3; failed += $3 }
      $1 < killed && $1 > killed - 5 { before += $2; seconds++ }
      END {
        normal = before / (seconds ? seconds : 1)
        for (i = 1; i <= NR; i++) {
          printf "  second %+d: %d answered, %d failed\n", second[i] - killed, good[i], bad[i]
          if (second[i] > killed && good[i] >= normal / 2 && !back) back = second[i] - killed
        }
        printf "cluster, node loss: %d failed answers; back above half the usual %d answers/s after %d s\n", failed, normal, back
      }'
fi
