#!/usr/bin/env bash
# Starts mosquitto for farmfight-server on 127.0.0.1:<port>, keeping its state in <state-dir>.
#
# At first start it generates the game server's own broker admin login into
# <state-dir>/admin.credentials (mode 0600) and the dynamic-security file that knows only that
# login; anonymous clients are refused. Later starts reuse both, so player logins made by the
# server survive a broker restart. The script ends by exec'ing mosquitto, so its pid is the
# broker's pid and SIGTERM stops it.
#
# Started by root, the broker runs as the unprivileged `mosquitto` user that Debian's package
# makes: <state-dir> is handed to that user (the admin login file stays root's), provided the user
# can reach it. Otherwise (a folder inside root's own home, or no such user) it stays root.
#
# usage: start-broker.sh <state-dir> [port]      (port defaults to 1883)
set -euo pipefail

state_dir=${1:?usage: start-broker.sh <state-dir> [port]}
port=${2:-1883}
here=$(cd "$(dirname "$0")" && pwd)

if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "start-broker.sh: bad port '$port'" >&2
  exit 2
fi

plugin=""
for candidate in /usr/lib/*/mosquitto_dynamic_security.so /usr/lib/mosquitto_dynamic_security.so \
                 /usr/local/lib/mosquitto_dynamic_security.so; do
  if [ -f "$candidate" ]; then plugin=$candidate; break; fi
done
if [ -z "$plugin" ]; then
  echo "start-broker.sh: mosquitto's dynamic-security plugin is not installed (scripts/deps.sh)" >&2
  exit 1
fi

umask 077
mkdir -p "$state_dir"
state_dir=$(cd "$state_dir" && pwd)
creds="$state_dir/admin.credentials"
dynsec="$state_dir/dynamic-security.json"

if [ ! -s "$creds" ]; then
  admin_user="farmfight-server"
  admin_password=$(head -c 32 /dev/urandom | base64 | tr -d '/+=\n' | cut -c1-40)
  printf 'username=%s\npassword=%s\n' "$admin_user" "$admin_password" > "$creds.tmp"
  chmod 600 "$creds.tmp"
  mv "$creds.tmp" "$creds"
  rm -f "$dynsec"
fi
chmod 600 "$creds"

if [ ! -s "$dynsec" ]; then
  admin_user=$(sed -n 's/^username=//p' "$creds")
  admin_password=$(sed -n 's/^password=//p' "$creds")
  # The password goes in on stdin so it never shows in the process list.
  printf '%s\n%s\n' "$admin_password" "$admin_password" \
    | mosquitto_ctrl dynsec init "$dynsec" "$admin_user" >/dev/null
  # The game server publishes player commands; its admin role gets that right before the broker
  # first reads the file (granting it later would make the broker drop the server's connection).
  sed -i '0,/"acls":[[:space:]]*\[{/s//"acls": [{"acltype": "publishClientSend", "topic": "users\/+\/general", "allow": true}, {/' "$dynsec"
  chmod 600 "$dynsec"
fi

# mosquitto drops to its user before it loads the plugin, and the plugin rewrites its file next to
# itself on every change, so that user must be able to read the file and write the folder.
run_as=$(id -un)
if [ "$(id -u)" -eq 0 ] && id -u mosquitto >/dev/null 2>&1; then
  chown mosquitto: "$state_dir" "$dynsec"
  if runuser -u mosquitto -- test -r "$dynsec" -a -w "$state_dir"; then
    run_as=mosquitto
  else
    chown root: "$state_dir" "$dynsec"
    echo "start-broker.sh: the mosquitto user cannot reach $state_dir; the broker runs as root" >&2
  fi
fi

sed -e "s|@PORT@|$port|" -e "s|@STATE_DIR@|$state_dir|" -e "s|@PLUGIN@|$plugin|" \
    -e "s|@USER@|$run_as|" "$here/mosquitto.conf.in" > "$state_dir/mosquitto.conf"
[ "$run_as" = "$(id -un)" ] || chown "$run_as": "$state_dir/mosquitto.conf"

exec mosquitto -c "$state_dir/mosquitto.conf"
