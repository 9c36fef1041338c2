#!/usr/bin/env bash
# The one list of Debian packages farmfight needs to build, test and run. Installs only what is
# missing, without questions; uses sudo when not root. Add a package on a line of its own.
#
# usage: scripts/deps.sh [LOG]   apt's own output goes to LOG (default: a file under /tmp); the
# terminal gets one line, and the end of LOG when the install fails.
set -euo pipefail

packages=(
  # Compilers and build tools.
  g++
  cmake
  make
  pkg-config
  # Tests and benchmarks (GTest, GMock, benchmark); nodejs runs driver scripts in the tests.
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nodejs
  # Libraries of the client and the server, each named by a find_package or pkg_check_modules.
  libfmt-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libsimdjson-dev
  nlohmann-json3-dev
  libsqlite3-dev
  libsodium-dev
  # PahoMqttCpp's CMake package finds the C client (PahoMqttC) and OpenSSL, which
  # libpaho-mqttpp-dev does not bring along.
  libpaho-mqttpp-dev
  libpaho-mqtt-dev
  libssl-dev
  libcli11-dev
  libbox2d-dev
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  # The X connection's descriptor, which the idle frame loop waits on (SDL_syswm.h includes Xlib.h).
  libx11-dev
  fonts-dejavu-core
  # The broker that run.sh and the tests start, with mosquitto_ctrl and mosquitto_passwd.
  mosquitto
  mosquitto-clients
  # A virtual X server for the window tests when there is no display.
  xvfb
  xauth
  # Helper scripts: load test (wrk), sounds (sox), database and API by hand, benchmark tables.
  wrk
  sox
  sqlite3
  curl
  python3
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
  echo "deps.sh: all ${#packages[@]} packages are installed"
  exit 0
fi

log=${1:-${TMPDIR:-/tmp}/farmfight-deps.log}
mkdir -p "$(dirname "$log")"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
if [ ${#missing[@]} -eq 1 ]; then what="1 package"; else what="${#missing[@]} packages"; fi
echo "deps.sh: installing $what (log: $log)"
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade, a second set-up) holds the lock for a while: wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=300)
{
  echo "packages: ${missing[*]}"
  "${sudo[@]}" "${apt[@]}" update -q &&
    "${sudo[@]}" "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
} >"$log" 2>&1 </dev/null || {
  status=$?
  echo "deps.sh: installing ${missing[*]} failed (exit $status); the end of $log:" >&2
  tail -n 15 "$log" | sed 's/^/  /' >&2
  exit "$status"
}
