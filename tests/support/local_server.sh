# Sourced by the process tests that play against a real server. Needs $build and $source_dir.
#
# start_local_server DATA [SERVER ARGS...]: starts a throw-away tessaly-server on a free
# loopback port with its data in DATA (its output in DATA.out, its log in DATA.log) and sets
# `server_pid` and `port`; the caller's cleanup stops it. When it does not start, its log is
# printed and the test fails.
start_local_server() {
  local data=$1
  shift
  "$build/server/tessaly-server" --config "$source_dir/server/settings.json" --set port=0 \
    --set "dataFolder=$data" "$@" >"$data.out" 2>"$data.log" &
  server_pid=$!
  for _ in $(seq 200); do grep -q ' with ' "$data.out" 2>/dev/null && break; sleep 0.05; done
  port=$(sed -n 's/.*:\([0-9]*\) with .*/\1/p' "$data.out")
  [ -n "$port" ] || { echo "the server did not start"; cat "$data.log"; exit 1; }
}
