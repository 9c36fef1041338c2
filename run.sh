#!/usr/bin/env bash
# Installs what is missing, builds farmfight in Release into build/, starts the MQTT broker and the
# development game server in the background, prints the demo account and starts the game. The broker
# and the server stop when the game exits (or at once when the game is not built yet).
#
# Settings: FARMFIGHT_API_PORT (default 8080, or the next free port), FARMFIGHT_MQTT_PORT (default
# 1883, or the next free port) and
# FARMFIGHT_DEMO_PASSWORD (default: a new random one each run). State (database, broker logins, logs)
# lives in ${XDG_DATA_HOME:-~/.local/share}/farmfight-server and ${XDG_STATE_HOME:-~/.local/state}/farmfight-server.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF -DFARMFIGHT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

state_dir="${XDG_STATE_HOME:-$HOME/.local/state}/farmfight-server"
broker_dir="$state_dir/broker"
mkdir -p "$state_dir"

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A port the user named must be free; a default that is taken (a system-wide mosquitto listens on
# 1883 once its package is installed) gives way to the next free one.
pick_port() {
  local name=$1 default=$2 chosen=${3:-}
  if [ -n "$chosen" ]; then
    if port_busy "$chosen"; then
      echo "run.sh: port $chosen on 127.0.0.1 ($name) is already in use" >&2
      exit 1
    fi
    echo "$chosen"
    return
  fi
  for port in $(seq "$default" $((default + 50))); do
    if ! port_busy "$port"; then
      echo "$port"
      return
    fi
  done
  echo "run.sh: no free port near $default for $name; set it with $name" >&2
  exit 1
}
api_port=$(pick_port FARMFIGHT_API_PORT 8080 "${FARMFIGHT_API_PORT:-}")
mqtt_port=$(pick_port FARMFIGHT_MQTT_PORT 1883 "${FARMFIGHT_MQTT_PORT:-}")

broker_pid=""
server_pid=""
stop_services() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_services EXIT
trap 'exit 130' INT TERM

scripts/broker/start-broker.sh "$broker_dir" "$mqtt_port" >"$state_dir/broker.log" 2>&1 &
broker_pid=$!
for _ in $(seq 50); do port_busy "$mqtt_port" && break; sleep 0.1; done
if ! port_busy "$mqtt_port"; then
  echo "run.sh: the MQTT broker did not start; see $state_dir/broker.log" >&2
  exit 1
fi

demo_password=${FARMFIGHT_DEMO_PASSWORD:-$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | cut -c1-12)}
server_out="$state_dir/server.out"
build/server/farmfight-server --listen "127.0.0.1:$api_port" --mqtt-port "$mqtt_port" \
  --mqtt-admin-file "$broker_dir/admin.credentials" --seed-demo --demo-password "$demo_password" \
  >"$server_out" 2>"$state_dir/server.log" &
server_pid=$!
for _ in $(seq 200); do grep -q 'listening on' "$server_out" 2>/dev/null && break; sleep 0.1; done
if ! grep -q 'listening on' "$server_out" 2>/dev/null; then
  echo "run.sh: the game server did not start:" >&2
  tail -5 "$state_dir/server.log" >&2
  exit 1
fi

echo "run.sh: game server  http://127.0.0.1:$api_port/api/   (log: $state_dir/server.log)"
echo "run.sh: MQTT broker  127.0.0.1:$mqtt_port"
echo "run.sh: demo login   user \"demo\", password \"$demo_password\""

if [ ! -x build/src/app/farmfight ]; then
  echo "run.sh: the farmfight client is not built yet; stopping the services again."
  sleep 2
  exit 0
fi
client=(build/src/app/farmfight --api-url "http://127.0.0.1:$api_port/api/" --mqtt-host 127.0.0.1 --mqtt-port "$mqtt_port")
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  # No screen to open a window on: play a short scripted session headless and show what it did.
  shot="$state_dir/last-session.png"
  echo "run.sh: no display found; running a short headless session as the demo player"
  session=$(mktemp)
  cat >"$session" <<SESSION
scene
type UF_Input demo
type PF_Input "$demo_password"
tap Login_Button
until scene LoadingScene 20
until scene HomeScene 20
scene
screenshot $shot
quit
SESSION
  "${client[@]}" --headless --fixed-step --mute --drive "$session" | sed 's/^/run.sh: client answered /' || status=$?
  rm -f "$session"
  echo "run.sh: the last screen is in $shot"
  exit "$status"
fi
"${client[@]}" "$@" || status=$?
exit "$status"
