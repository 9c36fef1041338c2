#!/usr/bin/env bash
# Load benchmark of farmfight-server: 64 connections on loopback for 20 s, half reads and half writes
# (purchases, sales, battles, harvests, favourites, renames) on the demo account, through a real
# broker, with every endpoint group in the mix (scripts/load/mix.lua). Afterwards the
# database must hold exactly what the successful answers said: no purchase, sale, harvest or key lost
# or doubled. Prints throughput and latency; exits non-zero on any error or inconsistency.
#
# usage: scripts/load-test.sh [path/to/farmfight-server]   (default: a Release build in build-load/)
set -euo pipefail
cd "$(dirname "$0")/.."

connections=${FF_LOAD_CONNECTIONS:-64}
seconds=${FF_LOAD_SECONDS:-20}
binary=${1:-}
if [ -z "$binary" ]; then
  cmake -S . -B build-load -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF -DFARMFIGHT_BENCH=OFF >/dev/null
  cmake --build build-load -j "$(nproc)" --target farmfight-server >/dev/null
  binary=build-load/server/farmfight-server
fi

work=$(mktemp -d)
broker_pid=""
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
api_port=$(free_port)
mqtt_port=$(free_port)

scripts/broker/start-broker.sh "$work/broker" "$mqtt_port" >"$work/broker.log" 2>&1 &
broker_pid=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null && break; sleep 0.1; done

db="$work/load.db"
"$binary" --listen "127.0.0.1:$api_port" --db "$db" --mqtt-port "$mqtt_port" \
  --mqtt-admin-file "$work/broker/admin.credentials" --seed-demo --demo-password load-pass \
  --password-cost interactive --log-level warn >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 200); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
grep -q 'listening on' "$work/server.out" || { cat "$work/server.log" >&2; exit 1; }

api="http://127.0.0.1:$api_port/api"
token=$(curl -s -X POST -H 'Content-Type: application/json' -d '{"username":"demo","password":"load-pass"}' \
  "$api/auth/login" | sed -n 's/.*"accessToken":"\([0-9a-f]*\)".*/\1/p')
[ -n "$token" ] || { echo "load-test: cannot sign in" >&2; exit 1; }

q() { sqlite3 -cmd '.timeout 5000' "$db" "$1"; }
user=$(q "SELECT id FROM users WHERE username = 'demo'")
seed_item=$(q "SELECT id FROM items WHERE item_code = 'HAT_GIONG'")
goods_item=$(q "SELECT id FROM items WHERE item_code = 'SEED_WORLD'")
warrior=$(q "SELECT id FROM warriors WHERE user_id = $user AND is_default = 1")
warrior_number=$(q "SELECT unique_number FROM warriors WHERE id = $warrior")
# An item and a stack of the player's that no counted write moves, for the single-record reads.
other_item=$(q "SELECT i.id FROM items i JOIN shop_products p ON p.item_id = i.id
                WHERE i.item_code NOT IN ('HAT_GIONG', 'SEED_WORLD') ORDER BY i.id LIMIT 1")
other_stack=$(q "SELECT s.id FROM storage s JOIN items i ON i.id = s.item_id
                 WHERE s.user_id = $user AND i.item_code NOT IN ('HAT_GIONG', 'SEED_WORLD') ORDER BY s.id LIMIT 1")
plots=$(q "SELECT group_concat(id, ',') FROM plots WHERE user_id = $user")
# Enough money, energy and ripe plots that every kind of write can succeed for the whole run.
q "UPDATE wallets SET balance_cents = 100000000000 WHERE user_id = $user;
   UPDATE warriors SET energy = 100000000 WHERE id = $warrior;
   UPDATE plots SET plant_id = (SELECT id FROM plants WHERE is_default = 1), planted_at = 0, weather_id = 2,
     is_watered = 0, is_fertilized = 0 WHERE user_id = $user;
   UPDATE storage SET quantity = quantity + 100000 WHERE user_id = $user AND item_id = $goods_item;"

# The wallet, both stacks with their purchase, sale and harvest counters, the warrior, the battle
# history and the sown plots: every figure a write moves.
state() {
  q "SELECT (SELECT balance_cents FROM wallets WHERE user_id = $user),
            (SELECT key_point FROM wallets WHERE user_id = $user),
            (SELECT quantity || '|' || purchase FROM storage WHERE user_id = $user AND item_id = $seed_item),
            (SELECT quantity || '|' || sell || '|' || harvest FROM storage WHERE user_id = $user AND item_id = $goods_item),
            (SELECT used_energy || '|' || key_point FROM warriors WHERE id = $warrior),
            (SELECT COUNT(*) || '|' || COALESCE(SUM(key_point), 0) FROM battles WHERE user_id = $user),
            (SELECT COUNT(*) FROM plots WHERE user_id = $user AND plant_id IS NOT NULL)"
}
IFS='|' read -r money0 keys0 seeds0 bought0 goods0 sold0 grown0 used0 wkeys0 battles0 bkeys0 sown0 <<<"$(state)"

FF_TOKEN=$token FF_WARRIOR_ID=$warrior FF_SEED_ITEM=$seed_item FF_GOODS_ITEM=$goods_item FF_PLOTS=$plots \
  FF_OTHER_ITEM=$other_item FF_OTHER_STACK=$other_stack FF_WARRIOR_NUMBER=$warrior_number \
  wrk -t4 -c"$connections" -d"${seconds}s" --latency -s scripts/load/mix.lua "http://127.0.0.1:$api_port" \
  | tee "$work/wrk.txt"

IFS='|' read -r money1 keys1 seeds1 bought1 goods1 sold1 grown1 used1 wkeys1 battles1 bkeys1 sown1 <<<"$(state)"
counts=$(sed -n 's/^COUNTS //p' "$work/wrk.txt")
figures=$(sed -n 's/^FIGURES //p' "$work/wrk.txt")
eval "$counts"
eval "$figures"
seed_price=$(q "SELECT purchase_cents FROM items WHERE id = $seed_item")
goods_sale=$(q "SELECT sale_cents FROM items WHERE id = $goods_item")
yield=$(q "SELECT harvest_quantity FROM plants WHERE is_default = 1")

failed=0
check() {
  if [ "$2" != "$3" ]; then echo "load-test: $1: $2, expected $3" >&2; failed=1; fi
}
# Every figure must agree with every other: money, stock, keys and energy move together.
purchases=$((bought1 - bought0))
sales=$((sold1 - sold0))
fought=$((battles1 - battles0))
check "balance (cents)" "$money1" "$((money0 - purchases * seed_price + sales * goods_sale))"
check "seeds" "$seeds1" "$((seeds0 + purchases))"
check "goods" "$goods1" "$((goods0 + grown1 - grown0 - sales))"
check "harvested goods" "$((grown1 - grown0))" "$(((sown0 - sown1) * yield))"
check "wallet keys" "$((keys1 - keys0))" "$((bkeys1 - bkeys0))"
check "warrior keys" "$((wkeys1 - wkeys0))" "$((bkeys1 - bkeys0))"
check "energy used" "$((used1 - used0))" "$fought"
# What the answers reported is in the database; only the requests still in flight when wrk stopped
# (at most one per connection) can have been done without their answer being counted.
within() {
  if [ "$2" -lt "$3" ] || [ "$2" -gt $(($3 + connections)) ]; then
    echo "load-test: $1: the database has $2, the answers $3" >&2
    failed=1
  fi
}
within "purchases" "$purchases" "$buys"
within "sales" "$sales" "$sells"
within "battles" "$fought" "$battles"
within "harvests" "$((sown0 - sown1))" "$harvests"
[ $((bkeys1 - bkeys0)) -ge "$keys" ] || { echo "load-test: keys answered ($keys) exceed the keys stored" >&2; failed=1; }
[ "$errors" = 0 ] && [ "$non2xx" = 0 ] || { echo "load-test: $errors socket errors, $non2xx HTTP errors" >&2; failed=1; }
if grep -q ERROR "$work/server.log"; then echo "load-test: the server logged errors:" >&2; grep ERROR "$work/server.log" | head -5 >&2; failed=1; fi

echo "load-test: $connections connections, ${seconds}s: $requests requests, $rps requests/s, p50 ${p50_ms} ms, p99 ${p99_ms} ms, max ${max_ms} ms, errors $errors"
echo "load-test: successful writes: $buys purchases, $sells sales, $battles battles ($keys keys), $harvests harvests ($harvested goods); $refusals refusals"
[ "$failed" = 0 ] && echo "load-test: data consistent" || exit 1
