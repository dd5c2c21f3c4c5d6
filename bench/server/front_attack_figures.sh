#!/usr/bin/env bash
# Honest clients of a real tessaly-server (SQLite, default connection settings) while hostile
# ones attack its front, on loopback: wrk (32 connections from 127.0.0.1, ranking reads) runs
# first alone, then beside each attack of bench/server/front_attacks.py from 6 addresses
# (127.0.0.11-16, 64 connections each: drip, packets100, slowloris, idle, huge-header); then a
# flood of idle connections from 40 addresses (127.0.0.21-60) while four honest clients open
# a new connection per request from 127.0.0.2-5. Server, attackers and wrk run on their own
# cores (taskset). HONEST=healthz has wrk read /healthz instead, and FRONT=mhd puts
# libmicrohttpd with the same settings and a handler that answers "ok\n" in the server's place
# (bench/server/mhd/mhd_front.cpp; the wrk clients then read /healthz).
#   [SERVER_CPUS=0-3] [ATTACK_CPUS=4-7] [WRK_CPUS=8-9] [SECONDS_EACH=10] [ATTACKS="drip idle"] \
#     [FLOOD=no] [HONEST=healthz] [FRONT=mhd] bench/server/front_attack_figures.sh [BUILD_DIR] [--set KEY=VALUE]...
# Goals: under each 6-address attack honest p99 <= 20 ms and >= 50 % of the quiet throughput;
# under the flood >= 90 % of honest new connections served. Figures only.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
server_cpus=${SERVER_CPUS:-0-3} attack_cpus=${ATTACK_CPUS:-4-7} wrk_cpus=${WRK_CPUS:-8-9}
seconds=${SECONDS_EACH:-10}
attacks=bench/server/front_attacks.py
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/data" "$work/docs"
printf '{"deviceID": "wrk-1", "DB_id": "1", "registration": 1, "email": "p1@x"}' >"$work/docs/game.json"
q=$("$build/tessaly-dev" statement getTopPlayerFromCronRank --documents "$work/docs" | sed -n 's/^query: *//p')
honest_path="/accessTessaly/accessDatabase.php?$q"
[ "${HONEST:-}" = healthz ] || [ "${FRONT:-}" = mhd ] && honest_path=/healthz
cat >"$work/top.lua" <<LUA
request = function() return wrk.format("GET", "$honest_path") end
LUA

if [ "${FRONT:-}" = mhd ]; then
  taskset -c "$server_cpus" "$build/bench/tessaly_front_mhd" >"$work/out" 2>"$work/log" &
else
  taskset -c "$server_cpus" "$build/server/tessaly-server" --config server/settings.json --set port=0 \
    --set "dataFolder=$work/data" --set accessLog=false --set rankingRefreshSeconds=0 "$@" >"$work/out" 2>"$work/log" &
fi
server=$!
pids+=("$server")
for _ in $(seq 400); do grep -q ' with ' "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/.*:\([0-9]*\) with .*/\1/p' "$work/out")
[ -n "$port" ] || { echo "the server did not start"; cat "$work/log"; exit 1; }
[ "${FRONT:-}" = mhd ] || sqlite3 "$work/data/tessaly.sqlite" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
  INSERT INTO players (deviceID, email, nickName, level, accuracy)
  SELECT 'wrk-' || i, 'p' || i || '@x', 'player ' || i, i % 40 + 1, i % 97 FROM n;
  INSERT INTO sortedplayers_cron (id, rank) SELECT id, id FROM players;" 2>/dev/null || true

cpu_ticks() { awk '{print $14 + $15}' "/proc/$server/stat"; }
# "REQUESTS_PER_S P99_MS SERVER_CPU_PERCENT" of one honest wrk run.
honest() {
  local before after
  before=$(cpu_ticks)
  taskset -c "$wrk_cpus" wrk -t2 -c32 -d"${seconds}s" --latency -s "$work/top.lua" "http://127.0.0.1:$port" >"$work/wrk"
  after=$(cpu_ticks)
  awk -v cpu=$(((after - before) / seconds)) '
    /Requests\/sec/ { rate = $2 }
    $1 == "99%" { v = $2; ms = v + 0; if (v ~ /us$/) ms /= 1000; else if (v ~ /[0-9]s$/) ms *= 1000; p99 = ms }
    END { printf "%.0f %.1f %d\n", rate, p99, cpu }' "$work/wrk"
}

read -r quiet quiet_p99 quiet_cpu < <(honest)
echo "| Attack (6 addresses × 64 connections) | honest requests/s | of quiet | honest p99 | server CPU |"
echo "| --- | --- | --- | --- | --- |"
echo "| none | $quiet | 100 % | $quiet_p99 ms | $quiet_cpu % |"
for attack in ${ATTACKS:-drip packets100 slowloris idle huge-header}; do
  taskset -c "$attack_cpus" python3 "$attacks" "$attack" "$port" 127.0.0.11 6 64 $((seconds + 3)) >"$work/attack" &
  attacker=$!
  pids+=("$attacker")
  sleep 2
  read -r rate p99 cpu < <(honest)
  wait "$attacker" || true
  echo "| $attack | $rate | $((100 * rate / quiet)) % | $p99 ms | $cpu % |"
  sleep 1
done

[ "${FLOOD:-yes}" = no ] && exit 0
taskset -c "$attack_cpus" python3 "$attacks" flood "$port" 127.0.0.21 40 64 $((seconds + 4)) >"$work/attack" &
attacker=$!
pids+=("$attacker")
sleep 3
for n in 2 3 4 5; do
  taskset -c "$wrk_cpus" python3 "$attacks" honest-new "$port" "127.0.0.$n" "$seconds" >"$work/honest-$n" &
done
wait $(jobs -p | grep -v -x -e "$server" -e "$attacker") 2>/dev/null || true
wait "$attacker" || true
awk '{ served += $2; tried += $4 } END {
  printf "\nFlood of idle connections from 40 addresses × 64: honest new connections served %d of %d (%.1f %%)\n",
    served, tried, tried ? 100 * served / tried : 0 }' "$work"/honest-*
curl -s "http://127.0.0.1:$port/metrics" | grep -E '^tessaly_connections' || true
