#!/usr/bin/env bash
# Installs what is missing, builds farmfight in Release into build/, starts the MQTT broker and the
# development game server in the background, prints the demo account and starts the game. The broker
# and the server stop when the game exits (or at once when the game is not built yet).
#
# Settings: FARMFIGHT_API_PORT (default 8080, or the next free port), FARMFIGHT_MQTT_PORT (default
# 1883, or the next free port) and
# FARMFIGHT_DEMO_PASSWORD (default: a new random one each run). State (database, broker logins, logs)
# lives in ${XDG_DATA_HOME:-~/.local/share}/farmfight-server and ${XDG_STATE_HOME:-~/.local/state}/farmfight-server;
# started by root, the broker runs as the mosquitto user with its files in /var/lib/farmfight-server/broker,
# since that user cannot enter root's home.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/steps.sh
ff_setup build -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF -DFARMFIGHT_BENCH=OFF

state_dir="${XDG_STATE_HOME:-$HOME/.local/state}/farmfight-server"
broker_dir="$state_dir/broker"
if [ "$(id -u)" -eq 0 ] && id -u mosquitto >/dev/null 2>&1; then
  broker_dir=/var/lib/farmfight-server/broker
fi
mkdir -p "$state_dir" "$(dirname "$broker_dir")"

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
# The password goes to the server in its environment, not on its command line, which any local user
# can read from the process list.
FARMFIGHT_DEMO_PASSWORD="$demo_password" build/server/farmfight-server --listen "127.0.0.1:$api_port" \
  --mqtt-port "$mqtt_port" --mqtt-admin-file "$broker_dir/admin.credentials" --seed-demo \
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
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ $# -gt 0 ]; then
  status=0
  "${client[@]}" "$@" || status=$?
  exit "$status"
fi

# No screen to open a window on: play a short scripted session headless and say what it did. Each
# driver command answers one JSON line, so answer i belongs to command i and its step.
shot="$state_dir/last-session.png"
client_log="$state_dir/client.log"
echo "run.sh: no display found; playing a short session without a window instead"
steps=()
commands=()
add() { steps+=("$1"); commands+=("$2"); }
add "sign in as the demo player" "scene"
add "sign in as the demo player" "type UF_Input demo"
# The password is one quoted argument of the driver, with its own \ and " escaped.
quoted_password=${demo_password//\\/\\\\}
quoted_password=${quoted_password//\"/\\\"}
add "sign in as the demo player" "type PF_Input \"$quoted_password\""
add "sign in as the demo player" "tap Login_Button"
add "sign in as the demo player" "until scene LoadingScene 20"
add "walk to the home screen" "until scene HomeScene 20"
add "save the last screen" "screenshot $shot"
session=$(mktemp)
answers=$(mktemp)
printf '%s\n' "${commands[@]}" quit >"$session"
status=0
"${client[@]}" --headless --fixed-step --mute --drive "$session" >"$answers" 2>"$client_log" || status=$?
mapfile -t replies <"$answers"
rm -f "$session" "$answers"

field() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p" <<<"$2"; }
logs="logs: $client_log, $state_dir/server.log, $state_dir/broker.log"
for i in "${!commands[@]}"; do
  step=${steps[$i]}
  reply=${replies[$i]:-}
  shown=${commands[$i]/"$quoted_password"/***}
  if [ -z "$reply" ]; then
    echo "run.sh: could not $step: the client stopped (exit $status) before answering '$shown'; $logs" >&2
    exit 1
  fi
  if [[ "$reply" != *'"ok":true'* ]]; then
    error=$(field error "$reply")
    scene=$(field scene "$reply")
    echo "run.sh: could not $step: '$shown' answered ${error:-$reply}${scene:+ on $scene}; $logs" >&2
    exit 1
  fi
  next=${steps[$((i + 1))]:-}
  [ "$next" = "$step" ] && continue
  case $step in
    "sign in as the demo player") echo "run.sh: signed in as the demo player \"demo\"" ;;
    "walk to the home screen") echo "run.sh: walked from the loading screen to the home screen" ;;
    "save the last screen") echo "run.sh: saved the last screen at $(field file "$reply")" ;;
  esac
done
if [ "$status" -ne 0 ]; then
  echo "run.sh: the client exited with status $status after the session; $logs" >&2
fi
exit "$status"
