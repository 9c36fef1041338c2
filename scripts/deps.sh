#!/usr/bin/env bash
# The one list of Debian packages farmfight needs to build, test and run. Installs only what is
# missing, without questions; uses sudo when not root. Add a package on a line of its own.
set -euo pipefail

packages=(
  g++
  cmake
  make
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nodejs
  libfmt-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libsimdjson-dev
  nlohmann-json3-dev
  libsqlite3-dev
  libsodium-dev
  libpaho-mqttpp-dev
  libcli11-dev
  libbox2d-dev
  mosquitto
  mosquitto-clients
  wrk
  sox
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  fonts-dejavu-core
  xvfb
  xauth
  sqlite3
  curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm ships inside some nodejs builds; only ask for the Debian package when there is no npm at all.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
