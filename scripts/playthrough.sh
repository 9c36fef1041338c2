#!/usr/bin/env bash
# Plays the whole game loop as the demo player, with purpose, through the client's automation driver
# (docs/driver.md) against a real farmfight-server and mosquitto broker on free loopback ports: it
# farms a plot from sowing to harvest, sells the crop, buys seeds, equips a stone on the warrior,
# crafts an egg from its parts, fights one battle and then all the rest, opens a chest, accepts
# kenji's friend request, turns the music down and signs out. Each step checks what the screen
# shows and says so; a failed step says which step, the driver's answer, the
# scene and where the logs are, and the script exits non-zero.
#
# usage: scripts/playthrough.sh [--short] [--client FILE --server FILE] [--state-dir DIR]
#   --short            crops ripen in about three seconds, no screenshots, and the state folder goes
#                      at the end of a run that passed (the test suite's run)
#   --client, --server the programs to play with; without them the script builds both in Release
#                      into build/, as run.sh does
#   --state-dir DIR    where the database, the broker's files, the logs and the screenshots go
#                      (default: a new temporary folder)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

short=0
client=""
server=""
state_dir=""
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1 ;;
    --client) client=${2:?--client needs a file}; shift ;;
    --server) server=${2:?--server needs a file}; shift ;;
    --state-dir) state_dir=${2:?--state-dir needs a folder}; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "playthrough.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "$client" ] || [ -z "$server" ]; then
  cd "$source_dir"
  source scripts/steps.sh
  ff_setup build -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF -DFARMFIGHT_BENCH=OFF
  client=${client:-$source_dir/build/src/app/farmfight}
  server=${server:-$source_dir/build/server/farmfight-server}
fi
for program in "$client" "$server"; do
  [ -x "$program" ] || { echo "playthrough.sh: no program at $program" >&2; exit 2; }
done

source "$source_dir/scripts/lib/session.sh"
tool=playthrough
shots=$((1 - short))

# A fresh database every run: the play-through changes the demo account (a friend accepted, chests
# opened), so a second run on the same state would find another game.
session_init

passed=0
finish() {
  stop_all
  if [ "$passed" -eq 1 ] && [ "$short" -eq 1 ] && [ "$temporary_state" -eq 1 ]; then rm -rf "$state_dir"; fi
}
trap finish EXIT
trap 'exit 130' INT TERM

start_broker
# Crops grow 1/40 of their time in a short run, 1/10 for people (two minutes become twelve seconds).
growth_scale=0.1
[ "$short" -eq 1 ] && growth_scale=0.025
start_server
say "game server $api_url, MQTT broker 127.0.0.1:$mqtt_port, state in $state_dir"
start_client

play_rows < <(playthrough_table)

command=quit
drive quit
stop_client 120
[ "$client_status" -eq 0 ] || { step="quit"; say "the client exited with status $client_status; $logs" >&2; exit 1; }
passed=1
say "played the whole loop; $([ "$short" -eq 1 ] && [ "$temporary_state" -eq 1 ] && echo "done" || echo "state and logs in $state_dir")"
