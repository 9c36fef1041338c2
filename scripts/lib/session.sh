# Sourced by scripts/playthrough.sh and scripts/soak.sh: a game session through the client's
# automation driver (docs/driver.md) against a real farmfight-server and mosquitto broker on free
# loopback ports, and the play-through's table of steps with the runner that plays it.
#
# The caller sets `source_dir` (the repository), `tool` (its name in messages), `client` and
# `server` (the programs), `state_dir` (the folder for the database, the broker's files and the
# logs; empty: a new temporary one, and then `temporary_state` is 1), `shots` (1: the table's
# screenshots are taken) and `growth_scale` (the server's --growth-scale), then calls
# session_init, start_broker, start_server and start_client, and stop_all when it ends.

say() { echo "$tool: $*"; }

broker_pid=""
server_pid=""
driver_pid=""

# session_init: the state folder (made when none was named; an earlier session's preferences
# removed), the log files (emptied), the demo player's password for this session and the table's
# first values.
declare -A vars
session_init() {
  temporary_state=0
  if [ -z "$state_dir" ]; then
    state_dir=$(mktemp -d "${TMPDIR:-/tmp}/farmfight-$tool-XXXXXX")
    temporary_state=1
  fi
  mkdir -p "$state_dir"
  state_dir=$(cd "$state_dir" && pwd)
  rm -f "$state_dir/prefs.json"
  client_log="$state_dir/client.log"
  server_log="$state_dir/server.log"
  broker_log="$state_dir/broker.log"
  logs="logs: $client_log, $server_log, $broker_log"
  : >"$server_log"
  demo_password="$tool-$(head -c 16 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | cut -c1-12)"
  quoted_password=${demo_password//\\/\\\\}
  quoted_password=${quoted_password//\"/\\\"}
  vars[user]=demo
  vars[password]=\"$quoted_password\"
}

# stop_client [SECONDS]: the end of its input ends the client as quit does; one that does not go
# within SECONDS (default 5) is killed. Its exit status is in $client_status.
client_status=0
stop_client() {
  [ -n "$driver_pid" ] || return 0
  exec {to_driver}>&- {from_driver}<&- 2>/dev/null || true
  [ -n "${DRIVER[1]:-}" ] && eval "exec ${DRIVER[1]}>&-" 2>/dev/null || true
  for _ in $(seq $((${1:-5} * 10))); do kill -0 "$driver_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$driver_pid" 2>/dev/null || true
  client_status=0
  wait "$driver_pid" 2>/dev/null || client_status=$?
  driver_pid=""
}

# stop_server: SIGTERM, then its exit status in $server_status (0 when it stopped cleanly).
server_status=0
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  server_status=0
  wait "$server_pid" 2>/dev/null || server_status=$?
  server_pid=""
}

# stop_all: each child by its own id, the client first so that it does not watch its server go.
stop_all() {
  stop_client
  stop_server
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  [ -n "$broker_pid" ] && wait "$broker_pid" 2>/dev/null || true
  broker_pid=""
}

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# start_broker: the broker on a free port picked at random, in $mqtt_port (tests run side by side,
# so a fixed one would clash); when another program takes the port between the check and the
# start, the next try picks another.
start_broker() {
  for attempt in 1 2 3 4 5; do
    mqtt_port=$((20000 + RANDOM % 30000))
    port_busy "$mqtt_port" && continue
    "$source_dir/scripts/broker/start-broker.sh" "$state_dir/broker" "$mqtt_port" >"$broker_log" 2>&1 &
    broker_pid=$!
    for _ in $(seq 100); do
      port_busy "$mqtt_port" && break
      kill -0 "$broker_pid" 2>/dev/null || break
      sleep 0.1
    done
    port_busy "$mqtt_port" && kill -0 "$broker_pid" 2>/dev/null && return 0
    kill "$broker_pid" 2>/dev/null || true
    wait "$broker_pid" 2>/dev/null || true
    broker_pid=""
  done
  say "the MQTT broker did not start; $logs" >&2
  exit 1
}

# start_server [LISTEN [MORE FLAGS...]]: the game server on a fresh database with the demo account,
# at LISTEN (default 127.0.0.1:0: it picks its own free port and says which in its first line); its
# address is in $api_url, its log goes on at the end of $server_log.
start_server() {
  local listen=${1:-127.0.0.1:0}
  shift || true
  rm -f "$state_dir/game.db" "$state_dir/game.db-wal" "$state_dir/game.db-shm"
  server_out="$state_dir/server.out"
  FARMFIGHT_DEMO_PASSWORD="$demo_password" "$server" --listen "$listen" --db "$state_dir/game.db" --seed-demo \
    --mqtt-host 127.0.0.1 --mqtt-port "$mqtt_port" --mqtt-admin-file "$state_dir/broker/admin.credentials" \
    --password-cost min --http-threads 64 --growth-scale "$growth_scale" "$@" >"$server_out" 2>>"$server_log" &
  server_pid=$!
  api_url=""
  for _ in $(seq 300); do
    api_url=$(sed -n 's|.*listening on \(http://[^ ]*\)$|\1|p' "$server_out" 2>/dev/null)
    [ -n "$api_url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$api_url" ] || { say "the game server did not start; $logs" >&2; tail -5 "$server_log" >&2; exit 1; }
}

# start_client: the client, driven one command a line through a pair of pipes; its debug log says
# when the push channel listens.
start_client() {
  coproc DRIVER { exec "$client" --headless --fixed-step --mute --drive - --api-url "$api_url" --mqtt-host 127.0.0.1 \
    --mqtt-port "$mqtt_port" --prefs "$state_dir/prefs.json" --cache-dir "$state_dir/cache" --seed 7 \
    --log-level debug 2>"$client_log"; }
  driver_pid=$DRIVER_PID
  # Copies of the coprocess's pipes: bash keeps its own out of subshells, and the answers are read
  # inside command substitutions and pipelines.
  exec {to_driver}>&"${DRIVER[1]}" {from_driver}<&"${DRIVER[0]}"
}

# json QUERY [KEY] ANSWER: reads one driver answer. `ok` prints true/false, `error`, `scene`, `value`
# and `file` print those members, `text` the text (colour tags dropped), else the value or picture,
# of a dumped node, `texts` the shown texts of a dumped subtree as "name: text" a line, `pref KEY` a preference.
json() {
  python3 - "$@" <<'PY'
import json, re, sys
query, answer = sys.argv[1], sys.argv[-1]
try:
    data = json.loads(answer)
except ValueError:
    sys.exit(1)
plain = lambda text: re.sub(r"<[^>]*>", "", text).replace("\n", " / ")
if query == "ok":
    print("true" if data.get("ok") is True else "false")
elif query in ("error", "scene", "value", "file"):
    print(data.get(query, ""))
elif query == "text":
    node = data.get("node", {})
    shown = node["text"] if "text" in node else node.get("value", node.get("sprite", ""))
    print(plain(str(shown)))
elif query == "texts":
    # The subtree's own active flags decide, so that rows of a panel that is put away still count;
    # button labels say nothing about the game.
    def walk(node):
        if not node.get("active"):
            return
        if node.get("text") and node.get("name") != "Label":
            print("%s: %s" % (node["name"], plain(str(node["text"]))))
        for child in node.get("children", []):
            walk(child)
    walk(data.get("node", {}))
elif query == "row":
    # row NAME CHILD VALUE: the index among the NAME siblings under the dumped node of the first
    # whose CHILD shows VALUE (as its text or its picture), as `Name[i]` counts them.
    name, child, value = sys.argv[2:5]
    def rows(node):
        kids = node.get("children", [])
        if any(k.get("name") == name for k in kids):
            return [k for k in kids if k.get("name") == name]
        for k in kids:
            found = rows(k)
            if found:
                return found
        return []
    for i, row in enumerate(rows(data.get("node", {}))):
        for k in row.get("children", []):
            if row.get("active") and k.get("name") == child and value in (k.get("text"), k.get("sprite")):
                print(i)
                sys.exit(0)
elif query == "pref":
    value = data.get("prefs", {}).get(sys.argv[2], "")
    print(value if isinstance(value, str) else json.dumps(value))
PY
}

# send COMMAND: one driver command; its answer line goes to $answer (an `until` waits its time,
# so the answer may take a while). Fails when the client is gone.
answer=""
send() {
  answer=""
  printf '%s\n' "$1" >&"$to_driver" 2>/dev/null || return 1
  read -r -t 180 answer <&"$from_driver"
}

step=""
command=""
fail() {
  local reply=$1 why=$2 scene=""
  if send scene; then scene=$(json scene "$answer" || true); fi
  say "FAILED at step \"$step\": '${command//"$quoted_password"/***}' $why" >&2
  [ -n "$reply" ] && say "  the driver answered: $reply" >&2
  say "  scene: ${scene:-unknown (the client is gone)}; $logs" >&2
  exit 1
}

# drive COMMAND: the driver's answer to a command, in $answer, which must be ok. Called in the
# play-through's own shell, never in a subshell, so that a failure ends the script.
drive() {
  command=$1
  send "$command" || fail "$answer" "got no answer: the client stopped (see its log)"
  [[ "$answer" == '{"ok":true'* ]] || fail "$answer" "did not succeed"
}


# expand TEXT: {name} replaced by what the play-through read or worked out before.
expand() {
  local text=$1 name
  for name in "${!vars[@]}"; do text=${text//"{$name}"/${vars[$name]}}; done
  printf '%s' "$text"
}

# The client is ready to play when its push channel listens on the player's topic (a push sent
# before would be lost, and a screen would wait for a list that never comes) and the loading screen
# has stored the default plant, whose growth time the farm waits out. Only the client's log since
# the table began counts, so that a session that signs in again waits for its own subscription.
log_mark=0
await_push_channel() {
  local deadline=$((SECONDS + 40)) plant=""
  while true; do
    drive prefs
    plant=$(json pref PLANT_DEFAULT "$answer")
    if [ -n "$plant" ] && grep -q "The MQTT client subscribed to topic: users/demo/general" \
      < <(tail -c +$((log_mark + 1)) "$client_log"); then break; fi
    [ "$SECONDS" -lt "$deadline" ] || fail "" "timed out: the push channel or the default plant never came"
    drive "frames 10"
    sleep 0.05
  done
  vars[growSeconds]=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["timeMaturity"])' "$plant")
  vars[plant]=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["plantName"])' "$plant")
  echo "    the push channel listens; the default plant ${vars[plant]} ripens in ${vars[growSeconds]} s"
}

# run_line COMMAND: one line of the table: a driver command, or one of the play-through's own.
run_line() {
  local line
  line=$(expand "$1")
  command=$line
  # Split into words without expanding them: paths such as itemGood[1] look like file patterns.
  local -a words
  read -ra words <<<"$line"
  set -- "${words[@]}"
  case $1 in
    @ready) await_push_channel ;;
    @read)  # @read NAME PATH: keeps the text PATH shows as {NAME}
      drive "dump $3"
      vars[$2]=$(json text "$answer")
      echo "    $3 shows \"${vars[$2]}\"" ;;
    @number)  # @number NAME PATH: keeps as {NAME} the number PATH shows once it has held for half a
      # second (a screen made while a reload is on its way shows its placeholder, then the number)
      local seen="" held=0 deadline=$((SECONDS + 20))
      while [ "$held" -lt 5 ]; do
        drive "dump $3"
        vars[$2]=$(json text "$answer")
        if [[ "${vars[$2]}" =~ ^-?[0-9]+(\.[0-9]+)?$ ]] && [ "${vars[$2]}" = "$seen" ]; then
          held=$((held + 1))
        else
          held=0
        fi
        seen=${vars[$2]}
        [ "$SECONDS" -lt "$deadline" ] || fail "$answer" "shows no steady number"
        drive "frames 6"
        sleep 0.1
      done
      echo "    $3 shows ${vars[$2]}" ;;
    @calc)  # @calc NAME EXPRESSION: {NAME} is the arithmetic's result, in its shortest form
      local name=$2; shift 2
      vars[$name]=$(python3 -c 'import sys; v = eval(sys.argv[1], {"__builtins__": {"int": int}}); print(int(v) if float(v).is_integer() else v)' "$*") ;;
    @find)  # @find NAME LIST ROW CHILD VALUE: {NAME} is the index of the ROW under LIST whose CHILD shows VALUE
      drive "dump $3"
      vars[$2]=$(json row "$4" "$5" "$6" "$answer")
      [ -n "${vars[$2]}" ] || fail "$answer" "shows no $4 whose $5 is $6"
      echo "    $3 lists $6 in $4[${vars[$2]}]" ;;
    @show)  # @show PATH: what the screen shows there
      drive "dump $2"
      json texts "$answer" | head -12 | sed 's/^/    shows  /' ;;
    @mark) vars[$2]=$SECONDS ;;
    @grow)  # @grow MARK SECONDS: waits real time until SECONDS have passed since the mark
      local left=$(($3 + 1 - (SECONDS - vars[$2])))
      if [ "$left" -gt 0 ]; then
        echo "    waiting $left s for the crop to ripen on the server's clock"
        sleep "$left"
      fi ;;
    @pref)  # @pref KEY [VALUE]: the client stored VALUE (or an empty text) under KEY
      local stored
      drive prefs
      stored=$(json pref "$2" "$answer")
      [ "$stored" = "${3:-}" ] || fail "" "found $2 = \"$stored\", not \"${3:-}\""
      echo "    stored $2 = ${stored:-(empty)}" ;;
    @shot)
      if [ "$shots" -eq 1 ]; then
        drive "screenshot $state_dir/$2.png"
        echo "    screenshot $(json file "$answer")"
      fi ;;
    *)
      drive "$line"
      # A caller's look at the screen once one it waited for shows ($after_wait, if set).
      if [ -n "${after_wait:-}" ] && [[ "$line" == "until scene "* || "$line" == "until visible "* ]]; then
        "$after_wait"
      fi ;;
  esac
}

# The play-through: a step and its command a line. Driver commands as docs/driver.md lists them;
# @-commands are the script's own (above); {name} is a value read or worked out by an earlier line.
playthrough_table() {
  cat <<'TABLE'
sign in as the demo player          | type UF_Input {user}
sign in as the demo player          | type PF_Input {password}
sign in as the demo player          | tap Login_Button
sign in as the demo player          | until scene HomeScene 40
sign in as the demo player          | until text NamePlate/characterName Ember 30
sign in as the demo player          | @number coins /HomeScreen/TopBar/Coin/coinNumber
sign in as the demo player          | @ready
sign in as the demo player          | @shot home

sow an empty plot                   | tap LandButton
sow an empty plot                   | until scene Land 20
sow an empty plot                   | until visible Plot6/planting 20
sow an empty plot                   | until visible Plot1/harvest 10
sow an empty plot                   | @show showWeather
sow an empty plot                   | tap Plot6/planting
sow an empty plot                   | @mark sown
sow an empty plot                   | until visible Plot6/water 20
sow an empty plot                   | until visible Plot6/grass 5
water it                            | tap Plot6/water
water it                            | until hidden Plot6/water 20
fertilise it                        | until visible Plot6/Fertilize 5
fertilise it                        | tap Plot6/Fertilize
fertilise it                        | until visible Plot6/time 20
fertilise it                        | tap Plot6/time
fertilise it                        | until visible TimePlant6 5
fertilise it                        | until text TimePlant6/text_plating 00h00m 10
fertilise it                        | @shot land
wait for the crop                   | @grow sown {growSeconds}
harvest the ripe plots              | tap Plot1/harvest
harvest the ripe plots              | until visible Plot6/harvest 20
harvest the ripe plots              | tap Plot6/harvest
harvest the ripe plots              | until visible Plot6/planting 20

sell two sheaves in the warehouse   | tap buttonWareHouse
sell two sheaves in the warehouse   | until visible wareHouse 10
sell two sheaves in the warehouse   | until visible gameGoodParent/itemGood[1] 20
sell two sheaves in the warehouse   | tap gameGoodParent/itemGood[1]
sell two sheaves in the warehouse   | until visible goodDetail 10
sell two sheaves in the warehouse   | until text nameGood "{plant} Sheaf" 10
sell two sheaves in the warehouse   | @read stock gameGoodParent/itemGood[1]/Count
sell two sheaves in the warehouse   | @show goodDetail
sell two sheaves in the warehouse   | tap buttonPlusGood
sell two sheaves in the warehouse   | until text valueGood 2 5
sell two sheaves in the warehouse   | tap buttonSellGood
sell two sheaves in the warehouse   | until visible wareHouse/confirmPurchaseShop 5
sell two sheaves in the warehouse   | tap wareHouse/buttonConfirm
sell two sheaves in the warehouse   | until hidden goodDetail 20
sell two sheaves in the warehouse   | @calc left {stock} - 2
sell two sheaves in the warehouse   | until text gameGoodParent/itemGood[1]/Count {left} 20
sell two sheaves in the warehouse   | @read stock gameGoodParent/itemGood[1]/Count
sell two sheaves in the warehouse   | @shot warehouse
sell two sheaves in the warehouse   | tap wareHouse/close
sell two sheaves in the warehouse   | until hidden wareHouse 10
sell two sheaves in the warehouse   | tap buttonBackHome
sell two sheaves in the warehouse   | until scene HomeScene 20
sell two sheaves in the warehouse   | @number coins /HomeScreen/TopBar/Coin/coinNumber

buy two bags of seeds in the shop   | tap MenuButton
buy two bags of seeds in the shop   | tap ShopButton
buy two bags of seeds in the shop   | until visible ShopDialog 20
buy two bags of seeds in the shop   | until text ShopDialog/coinNumber {coins} 20
buy two bags of seeds in the shop   | until text ShopDialog/gameParent/ShopItem[0]/Name "Sunwheat Seeds" 20
buy two bags of seeds in the shop   | @read price ShopDialog/gameParent/ShopItem[0]/Coin_Buy_Value
buy two bags of seeds in the shop   | tap ShopDialog/gameParent/ShopItem[0]/Button_Buy
buy two bags of seeds in the shop   | until text ShopDialog/nameItemDetailShop "Sunwheat Seeds" 10
buy two bags of seeds in the shop   | tap ShopDialog/buttonPlus
buy two bags of seeds in the shop   | until text ShopDialog/value 2 5
buy two bags of seeds in the shop   | @shot shop
buy two bags of seeds in the shop   | tap ShopDialog/btnBuy
buy two bags of seeds in the shop   | until visible ShopDialog/confirmPurchaseShop 20
buy two bags of seeds in the shop   | tap ShopDialog/buttonConfirm
buy two bags of seeds in the shop   | until hidden ShopDialog/confirmPurchaseShop 20
buy two bags of seeds in the shop   | @calc coins {coins} - 2 * {price}
buy two bags of seeds in the shop   | until text ShopDialog/coinNumber {coins} 20
buy two bags of seeds in the shop   | until text /HomeScreen/TopBar/Coin/coinNumber {coins} 20
buy two bags of seeds in the shop   | @read coins ShopDialog/coinNumber
buy two bags of seeds in the shop   | tap ShopDialog/close
buy two bags of seeds in the shop   | until hidden ShopDialog 10

equip a blue stone on the warrior   | tap MenuButton
equip a blue stone on the warrior   | tap InventoryButton
equip a blue stone on the warrior   | until visible InventoryDialog 10
equip a blue stone on the warrior   | until text InventoryDialog/Inventory_BG/characterInfo/characterName Ember 10
equip a blue stone on the warrior   | until hidden InventoryDialog/Inventory_BG/characterInfo/Slots/Slot1/Item_Char 5
equip a blue stone on the warrior   | type InventoryDialog/Inventory_BG/search/InputField ""
equip a blue stone on the warrior   | tap InventoryDialog/Inventory_BG/search/Icon_Search_Inventory
equip a blue stone on the warrior   | tap InventoryDialog/Inventory_BG/buttonPlayer
equip a blue stone on the warrior   | until visible InventoryDialog/Inventory_BG/gameParent/InventoryItem 10
equip a blue stone on the warrior   | @find stone InventoryDialog/Inventory_BG/gameParent InventoryItem Picture Sprites/BLUE_STONE
equip a blue stone on the warrior   | tap InventoryDialog/Inventory_BG/gameParent/InventoryItem[{stone}]
equip a blue stone on the warrior   | until text InventoryDialog/Inventory_BG/gameDetail/Bar_Inventory_Item_Detail/Item_Name "Blue Stone" 10
equip a blue stone on the warrior   | until text InventoryDialog/Inventory_BG/gameDetail/Actions/Button_equip/Label Equip 5
equip a blue stone on the warrior   | @show InventoryDialog/Inventory_BG/gameDetail
equip a blue stone on the warrior   | tap InventoryDialog/Inventory_BG/gameDetail/Actions/Button_equip
equip a blue stone on the warrior   | until hidden InventoryDialog/Inventory_BG/gameDetail 10
equip a blue stone on the warrior   | until visible InventoryDialog/Inventory_BG/characterInfo/Slots/Slot1/Item_Char 10
equip a blue stone on the warrior   | @read worn InventoryDialog/Inventory_BG/characterInfo/Slots/Slot1/Item_Char
equip a blue stone on the warrior   | @shot inventory
equip a blue stone on the warrior   | tap InventoryDialog/Inventory_BG/close
equip a blue stone on the warrior   | until hidden InventoryDialog 10

craft an egg from its parts         | tap MenuButton
craft an egg from its parts         | tap CraftingButton
craft an egg from its parts         | until visible CraftingDialog 10
craft an egg from its parts         | until text CraftingDialog/quantity x7 10
craft an egg from its parts         | @show CraftingDialog
craft an egg from its parts         | tap CraftingDialog/buttonCrafting
craft an egg from its parts         | until hidden CraftingDialog 20
craft an egg from its parts         | until visible /HomeScreen/successDialog 10
craft an egg from its parts         | @read congratulation /HomeScreen/successDialog/Success_Dialog_BG/Content
craft an egg from its parts         | tap /HomeScreen/successDialog/Success_Dialog_BG/buttonOk
craft an egg from its parts         | until hidden /HomeScreen/successDialog 10
craft an egg from its parts         | tap MenuButton
craft an egg from its parts         | tap CraftingButton
craft an egg from its parts         | until text CraftingDialog/quantity x2 20
craft an egg from its parts         | tap CraftingDialog/close
craft an egg from its parts         | until hidden CraftingDialog 10

fight one battle                    | tap PVEButton
fight one battle                    | until scene PVE 30
fight one battle                    | until text energy 0/7 30
fight one battle                    | @number keys keysNumber
fight one battle                    | tap buttonPlay
fight one battle                    | until scene Combat 30
fight one battle                    | until text battleRound1 0/7 30
fight one battle                    | wait 1
fight one battle                    | tap buttonChallenge
fight one battle                    | until text battleRound1 1/7 30
fight one battle                    | until visible resultDialog 30
fight one battle                    | @show resultDialog
fight one battle                    | @shot battle
fight one battle                    | tap resultDialog/buttonChooseLv
fight one battle                    | until scene PVE 30
fight one battle                    | until text energy 1/7 30
fight all the other battles         | tap buttonPlay
fight all the other battles         | until scene Combat 30
fight all the other battles         | wait 1.2
fight all the other battles         | tap buttonSkipCombat
fight all the other battles         | until text battleRound1 7/7 30
fight all the other battles         | until visible resultDialog 30
fight all the other battles         | @show resultDialog
fight all the other battles         | tap resultDialog/buttonChooseLv
fight all the other battles         | until scene PVE 30
fight all the other battles         | until text energy 7/7 30
fight all the other battles         | @number keys keysNumber
fight all the other battles         | tap buttonBackHome
fight all the other battles         | until scene HomeScene 30

open a ruby chest                   | tap RewardButton
open a ruby chest                   | until scene Reward 30
open a ruby chest                   | until text rubyChestName "Ruby Chest" 30
open a ruby chest                   | until text receiveKeyPoint {keys} 30
open a ruby chest                   | until text valueOpenOneRuby 5 10
open a ruby chest                   | tap buttonOpenRuby
open a ruby chest                   | until visible resultRewad 30
open a ruby chest                   | until visible group/Slot1 30
open a ruby chest                   | until visible btnOk 5
open a ruby chest                   | @read reward group/Slot1/Image_Item
open a ruby chest                   | @read quantity group/Slot1/quantity
open a ruby chest                   | @calc keys {keys} - 5
open a ruby chest                   | until text receiveKeyPoint {keys} 30
open a ruby chest                   | @shot chest
open a ruby chest                   | tap btnOk
open a ruby chest                   | until hidden resultRewad 10
open a ruby chest                   | tap back
open a ruby chest                   | until scene HomeScene 30

accept kenji's friend request       | tap FriendButton
accept kenji's friend request       | until text listFriend/content/itemFriend[2]/Name tomas 20
accept kenji's friend request       | tap FriendButton
accept kenji's friend request       | until visible listFriendExtension 10
# The friends the panel reads as it opens must be in before the requests tab is chosen: a friend
# list answered later takes the panel's rows over, whichever tab is chosen.
accept kenji's friend request       | until hidden listFriendExtension/loading 20
accept kenji's friend request       | tap TabFriendRequest
accept kenji's friend request       | until text listFriendExtension/content/itemFriendExtendRequest[1]/Name kenji 20
accept kenji's friend request       | tap listFriendExtension/content/itemFriendExtendRequest[1]/Icon_Accept
accept kenji's friend request       | until text listFriend/content/itemFriend[3]/Name kenji 20
accept kenji's friend request       | @show listFriend/content
accept kenji's friend request       | @shot friends
accept kenji's friend request       | tap FriendButton
accept kenji's friend request       | until hidden listFriendExtension 10

turn the music down in the settings | tap MenuButton
turn the music down in the settings | tap SettingButton
turn the music down in the settings | until visible SettingDialog 10
turn the music down in the settings | slide SettingDialog/musicVolume 0.25
turn the music down in the settings | @pref MUSIC_VOLUME 0.25
turn the music down in the settings | tap SettingDialog/close
turn the music down in the settings | until hidden SettingDialog 10
turn the music down in the settings | tap MenuButton
turn the music down in the settings | tap SettingButton
turn the music down in the settings | until visible SettingDialog 10
turn the music down in the settings | @read volume SettingDialog/musicVolume

sign out                            | tap Logout
sign out                            | until scene LoginScene 30
sign out                            | until text UF_Input {user} 10
sign out                            | @read user UF_Input
sign out                            | @pref acces_token_pref
TABLE
}

done_step=""

# play_rows: plays the table rows read from standard input, saying each step as it begins.
play_rows() {
  local row done_step=""
  log_mark=$(stat -c %s "$client_log" 2>/dev/null || echo 0)
  while IFS= read -r row; do
    [[ -z "${row// /}" || "$row" == \#* ]] && continue
    step=$(sed 's/[[:space:]]*|.*//' <<<"$row")
    if [ "$step" != "$done_step" ]; then
      say "$step"
      done_step=$step
    fi
    run_line "$(sed 's/^[^|]*|[[:space:]]*//' <<<"$row")"
  done
}
