#!/usr/bin/env bash
# The client's soak: one client process, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# plays for a long time through its automation driver (docs/driver.md) against a real
# farmfight-server and mosquitto broker on free loopback ports. Each cycle plays the whole
# play-through (scripts/playthrough.sh's table, ending with a sign-out), signs in again, tours the
# home screen's panels that the play-through does not open (profile, warrior panel, level upgrade,
# change of name, a feature dialog), then taps at random among the controls a player could tap
# now (the driver's `controls`) on whatever screen it reaches, and finally finds its way to the
# settings or the pause panel and signs out. Between cycles the server restarts on a fresh
# database, so every play-through finds the game it expects; the client goes on.
#
# Random taps come from --seed (printed): the same seed picks the same control whenever a screen
# offers the same controls. Sign-out buttons are among the random targets, less often than the
# rest; a random sign-out is followed by signing in again. Nothing offers to quit the program.
#
# It fails on a failed play-through step, a tap the driver refuses, a screen offering nothing to
# tap for 30 s, a client or server that crashes or reports a sanitizer error, a client or server
# that does not exit cleanly at the end (LeakSanitizer reports count), and the client's resident
# memory (VmRSS) growing 5 % or more from the end of the warm-up (the first cycle, which has seen
# every screen, or more with --warm-up) to the end of the last cycle. ASan's quarantine of freed
# memory is held at a fixed size (quarantine_size_mb below), so that the resident memory plateaus
# once it is full; the soak appends that to ASAN_OPTIONS.
#
# usage: scripts/soak.sh [--minutes M | --seconds S] [--seed N] [--warm-up S] [--burst-seconds S]
#                        [--client FILE --server FILE] [--state-dir DIR]
#   --minutes, --seconds  how long to play (default 30 minutes): no cycle begins that would end
#                         much later, and there are always two (the first is the warm-up)
#   --seed N              the random taps' seed (default: a new one, printed)
#   --warm-up S           the resident memory's baseline is taken at the end of the first cycle
#                         that ends S seconds or more after the start (default 0, the first
#                         cycle, for runs up to five minutes, else 300): with ASan, memory keeps
#                         settling for some cycles after every screen has been seen
#   --burst-seconds S     random taps per cycle, in seconds (default 20 for runs up to five
#                         minutes, else 60)
#   --client, --server    the programs; without them the script builds both into build-asan/
#   --state-dir DIR       database, broker files and logs (default: a new temporary folder, removed
#                         after a run that passed)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

seconds=1800
seed=""
burst_seconds=""
warm_up=""
client=""
server=""
state_dir=""
number() { [[ "$2" =~ ^[0-9]+$ ]] || { echo "soak.sh: $1 needs a whole number, not '$2'" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) number "$1" "${2:-}"; seconds=$((10#$2 * 60)); shift ;;
    --seconds) number "$1" "${2:-}"; seconds=$((10#$2)); shift ;;
    --seed) number "$1" "${2:-}"; seed=$((10#$2)); shift ;;
    --warm-up) number "$1" "${2:-}"; warm_up=$((10#$2)); shift ;;
    --burst-seconds) number "$1" "${2:-}"; burst_seconds=$((10#$2)); shift ;;
    --client) client=${2:?--client needs a file}; shift ;;
    --server) server=${2:?--server needs a file}; shift ;;
    --state-dir) state_dir=${2:?--state-dir needs a folder}; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$seed" ] || seed=$(( (RANDOM << 15) | RANDOM ))
[ -n "$burst_seconds" ] || burst_seconds=$([ "$seconds" -le 300 ] && echo 20 || echo 60)
[ -n "$warm_up" ] || warm_up=$([ "$seconds" -le 300 ] && echo 0 || echo 300)

if [ -z "$client" ] || [ -z "$server" ]; then
  cd "$source_dir"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFARMFIGHT_SANITIZE=ON >/dev/null
  cmake --build build-asan -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target farmfight farmfight-server >/dev/null
  client=${client:-$source_dir/build-asan/src/app/farmfight}
  server=${server:-$source_dir/build-asan/server/farmfight-server}
fi
for program in "$client" "$server"; do
  [ -x "$program" ] || { echo "soak.sh: no program at $program" >&2; exit 2; }
done

# The sanitizer settings of ./test.sh, and a fixed quarantine: ASan keeps freed blocks out of use
# until its quarantine (256 MB by default) is full, which would read as growth for a long while.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}:quarantine_size_mb=16"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$source_dir/scripts/lsan.supp}"

source "$source_dir/scripts/lib/session.sh"
tool=soak
shots=0
growth_scale=0.025

session_init
playthrough_log="$state_dir/playthrough.log"
taps_log="$state_dir/taps.log"
: >"$playthrough_log"
: >"$taps_log"

# What the run saw, printed at the end whatever happened.
declare -A visits
taps=0
cycles=0
sign_ins=0
random_sign_outs=0
rss_start=""
rss_end=""
warm_cycles=0
warm_seconds=0
warm_screens=""
phase="starting"
verdict=""
started=$SECONDS

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$driver_pid/status" 2>/dev/null || true; }

# Sanitizer reports in a log: ASan, LSan and UBSan all name themselves or say "runtime error".
sanitizer_report() { grep -m1 -E "ERROR: (Address|Leak|Undefined)Sanitizer|SUMMARY: .*Sanitizer|runtime error:" "$1" || true; }

report() {
  local status=$1 screen requests refused growth=""
  # The server logs each answered request as "api: METHOD TARGET", and a refusal once more with its reason.
  requests=$(grep -cE "^DEBUG api: [A-Z]+ [^ ]+$" "$server_log" || true)
  refused=$(grep -cE "^DEBUG api: [A-Z]+ [^ ]+ refused with " "$server_log" || true)
  echo "soak: seed $seed, $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s, $cycles cycles"
  echo "soak: screens visited (screen: visits):"
  for screen in $(printf '%s\n' "${!visits[@]}" | sort); do
    printf 'soak:   %-44s %d\n' "$screen" "${visits[$screen]}"
  done
  echo "soak: requests answered by the server: $requests ($refused of them refused, as the game's rules refuse)"
  echo "soak: random taps: $taps (sign-outs among them: $random_sign_outs), sign-ins: $sign_ins"
  if [ -n "$rss_start" ]; then
    local later=""
    for screen in $(printf '%s\n' "${!visits[@]}" | sort); do
      [[ " $warm_screens " == *" $screen "* ]] || later+=" $screen"
    done
    echo "soak: warm-up: $warm_cycles cycle(s), $warm_seconds s; screens first seen after it:${later:- none}"
  fi
  if [ -n "$rss_start" ] && [ -n "$rss_end" ]; then
    growth=$(awk -v a="$rss_start" -v b="$rss_end" 'BEGIN {printf "%.2f", (b - a) * 100 / a}')
    echo "soak: client resident memory after warm-up $rss_start kB, at the end $rss_end kB, growth $growth %"
  else
    echo "soak: client resident memory after warm-up ${rss_start:-not measured} kB, at the end ${rss_end:-not measured} kB"
  fi
  if [ "$status" -ne 0 ] && [ -s "$state_dir/failure-dump.json" ]; then
    echo "soak: the screen at the failure: $state_dir/failure-dump.json"
  fi
  if [ -z "$verdict" ] && [ "$status" -ne 0 ]; then
    local log found
    for log in "$client_log" "$server_log"; do
      found=$(sanitizer_report "$log")
      [ -z "$found" ] || { verdict="FAIL: sanitizer report in $log while $phase: $found"; break; }
    done
    [ -n "$verdict" ] || verdict="FAIL: stopped while $phase (see above; $logs)"
  fi
  echo "soak: $verdict"
}

finish() {
  local status=$?
  trap - EXIT
  exec >&"$soak_out" 2>&"$soak_err"
  # What the screen held when a run failed, for a look afterwards.
  if [ "$status" -ne 0 ] && [ -n "$driver_pid" ] && send dump; then printf '%s\n' "$answer" >"$state_dir/failure-dump.json"; fi
  stop_all
  report "$status"
  if [ "${verdict%%:*}" = PASS ] && [ "$temporary_state" -eq 1 ]; then rm -rf "$state_dir"; fi
  [ "${verdict%%:*}" = PASS ] || exit 1
}
# The report goes where the soak's own output goes, even when a step fails inside a redirection.
exec {soak_out}>&1 {soak_err}>&2
trap finish EXIT
trap 'exit 130' INT TERM

# pick SEED NUMBER ANSWER: reads a `controls` answer. The first line is the scene, the second the
# screens shown (the scene, and scene/PANEL for each panel, the outermost object named like one,
# that holds a control), the third the control paths one per tab; with SEED and NUMBER it adds a fourth, the
# random command for that tap: most often a tap, text typed into an input field, a slider set;
# sign-out buttons a twentieth as often as the rest.
pick() {
  python3 - "$@" <<'PY'
import json, random, re, sys
seed, number, answer = sys.argv[1], sys.argv[2], sys.argv[3]
data = json.loads(answer)
controls = data.get("controls", [])
scene = data.get("scene", "")
panel = re.compile(r"(?i)dialog|panel|list|warehouse|warrior|menu|result|upgrade|confirm|popup|pause")
# Containers of a screen's own controls are not panels of their own.
base = {"panels", "panelBar", "levelUpgradeWarriorUI", "LoginPanel", "WarriorCard"}
def panel_of(path):
    for step in path.split("/")[2:-1]:
        name = re.sub(r"\[\d+\]$", "", step)
        if name not in base and panel.search(name):
            return name
panels = sorted({p for p in map(panel_of, controls) if p})
print(scene)
print(" ".join([scene] + ["%s/%s" % (scene, p) for p in panels]))
print("\t".join(controls))
if number != "-":
    rng = random.Random("%s:%s" % (seed, number))
    leaf = lambda c: c.rsplit("/", 1)[-1]
    weights = [0.05 if re.fullmatch(r"(?i)(button)?logout", leaf(c)) else 1.0 for c in controls]
    quote = lambda text: '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if not controls:
        print("frames 30")
    else:
        target = rng.choices(controls, weights)[0]
        roll = rng.random()
        if re.search(r"(?i)input|field", leaf(target)) and roll < 0.5:
            alphabet = "abcdefghijklmnopqrstuvwxyz0123456789 _-.,!?'\"\\/<>&éüßдж漢字🙂"
            text = "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 30)))
            print("type %s %s" % (quote(target), quote(text)))
        elif re.search(r"(?i)slider|volume", leaf(target)) and roll < 0.5:
            print("slide %s %s" % (quote(target), round(rng.uniform(-0.2, 1.2), 3)))
        else:
            print("tap %s" % quote(target))
PY
}

# observe [NUMBER]: asks for the controls, counts each screen that was not shown at the last look,
# and (with NUMBER) leaves the random command for that tap in $random_command.
shown=" "
scene_now=""
controls_now=""
random_command=""
observe() {
  local saved_command=$command parsed screen now=" "
  drive controls
  parsed=$(pick "$seed" "${1:--}" "$answer")
  scene_now=$(sed -n 1p <<<"$parsed")
  for screen in $(sed -n 2p <<<"$parsed"); do
    now+="$screen "
    [[ "$shown" == *" $screen "* ]] || visits[$screen]=$((${visits[$screen]:-0} + 1))
  done
  shown=$now
  controls_now=$(sed -n 3p <<<"$parsed")
  random_command=$(sed -n 4p <<<"$parsed")
  command=$saved_command
}
# The play-through's runner looks at the screen after each line that waits for one to show.
after_wait=observe

sign_in() {
  phase="signing in"
  play_rows >>"$playthrough_log" <<'ROWS'
sign in again | type UF_Input {user}
sign in again | type PF_Input {password}
sign in again | tap Login_Button
sign in again | until scene HomeScene 40
sign in again | @ready
ROWS
  sign_ins=$((sign_ins + 1))
  observe
}

# The home screen's panels that the play-through does not open, each closed with Escape.
tour() {
  local button
  phase="touring the home screen's panels"
  for button in ProfileButton buttonCharacterNumber butonLevelUpgrade buttonChangeNameCharacter btnClan; do
    drive "tap $button"
    drive "frames 30"
    observe
    drive "key Escape"
    drive "frames 10"
  done
  observe
}

# burst SECONDS: random commands on whatever screen shows; a sign-in screen is signed in again,
# a screen with nothing to tap is given frames, and one that stays so for 30 s is a hang.
burst() {
  local end=$((SECONDS + $1)) idle_since=""
  phase="tapping at random"
  observe
  while [ "$SECONDS" -lt "$end" ]; do
    if [ "$scene_now" = LoginScene ]; then
      random_sign_outs=$((random_sign_outs + 1))
      sign_in
      phase="tapping at random"
      continue
    fi
    taps=$((taps + 1))
    observe "$taps"
    if [ -z "$controls_now" ]; then
      idle_since=${idle_since:-$SECONDS}
      if [ $((SECONDS - idle_since)) -ge 30 ]; then
        verdict="FAIL: the $scene_now screen offered nothing to tap for 30 s"
        exit 1
      fi
    else
      idle_since=""
    fi
    echo "$taps $scene_now $random_command" >>"$taps_log"
    case $random_command in
      type*) send "$random_command" || { command=$random_command; fail "" "got no answer: the client stopped"; } ;;
      *) drive "$random_command" ;;
    esac
    # Mostly a few frames; now and then a second of game time, so that answers come in.
    if [ $((taps % 8)) -eq 0 ]; then drive "wait 1"; else drive "frames $((1 + taps % 13))"; fi
    observe
  done
}

# sign_out: from wherever the random taps left the client, the way a player goes: a panel's close
# or OK, back home, then the menu's settings (or a battle's pause panel) and the sign-out button.
sign_out() {
  local attempt name found
  phase="finding the way to sign out"
  for attempt in $(seq 60); do
    observe
    [ "$scene_now" = LoginScene ] && return 0
    found=""
    for name in Button_Yes Logout buttonLogout SettingButton close btnOk buttonOk buttonChooseLv buttonBackHome back buttonQuit MenuButton; do
      found=$(tr '\t' '\n' <<<"$controls_now" | grep -m1 -E "/$name(\[[0-9]+\])?$" || true)
      [ -n "$found" ] && break
    done
    if [ -n "$found" ]; then drive "tap \"$found\""; else drive "key Escape"; fi
    drive "wait 0.5"
  done
  verdict="FAIL: found no way to sign out from $scene_now in 60 steps; it offered: ${controls_now//$'\t'/, }"
  exit 1
}

# The server's port is fixed for the run, as the client's API address is; the server restarts on it.
for attempt in 1 2 3 4 5; do
  api_port=$((20000 + RANDOM % 30000))
  port_busy "$api_port" || break
done
phase="starting the broker and the server"
start_broker
start_server "127.0.0.1:$api_port" --log-level debug
say "seed $seed; game server $api_url, MQTT broker 127.0.0.1:$mqtt_port, state in $state_dir"
say "playing for $seconds s: play-through cycles with $burst_seconds s of random taps each"
start_client

deadline=$((started + seconds))
while true; do
  cycle_began=$SECONDS
  cycles=$((cycles + 1))
  phase="playing the play-through (cycle $cycles; its steps in $playthrough_log)"
  play_rows < <(playthrough_table) >>"$playthrough_log"
  sign_ins=$((sign_ins + 1))
  sign_in
  tour
  burst "$burst_seconds"
  sign_out
  drive "frames 60"
  rss_now=$(rss)
  if [ -n "$rss_start" ]; then
    rss_end=$rss_now
  elif [ $((SECONDS - started)) -ge "$warm_up" ]; then
    rss_start=$rss_now
    warm_cycles=$cycles
    warm_seconds=$((SECONDS - started))
    warm_screens=${!visits[*]}
  fi
  say "cycle $cycles done in $((SECONDS - cycle_began)) s: $taps random taps so far, client resident memory $rss_now kB"
  # No cycle begins that would end much after the deadline, once one has followed the warm-up.
  [ -n "$rss_end" ] && [ $((SECONDS + SECONDS - cycle_began)) -gt "$deadline" ] && break
  phase="restarting the server"
  stop_server
  [ "$server_status" -eq 0 ] || { verdict="FAIL: the server exited with status $server_status (see $server_log)"; exit 1; }
  start_server "127.0.0.1:$api_port" --log-level debug
done

phase="quitting"
drive quit
stop_client 120
stop_server
for log in "$client_log" "$server_log"; do
  found=$(sanitizer_report "$log")
  [ -z "$found" ] || { verdict="FAIL: sanitizer report in $log: $found"; exit 1; }
done
[ "$client_status" -eq 0 ] || { verdict="FAIL: the client exited with status $client_status (see $client_log)"; exit 1; }
[ "$server_status" -eq 0 ] || { verdict="FAIL: the server exited with status $server_status (see $server_log)"; exit 1; }
growth=$(awk -v a="$rss_start" -v b="$rss_end" 'BEGIN {printf "%.2f", (b - a) * 100 / a}')
if awk -v g="$growth" 'BEGIN {exit !(g >= 5)}'; then
  verdict="FAIL: the client's resident memory grew $growth % after warm-up (limit 5 %)"
  exit 1
fi
verdict="PASS: no crash, no sanitizer report, clean exits, resident memory growth $growth % (under 5 %)"
