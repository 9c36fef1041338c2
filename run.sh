#!/usr/bin/env bash
# Installs what is missing, builds farmfight in Release into build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF -DFARMFIGHT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

if [ ! -x build/src/app/farmfight ]; then
  echo "run.sh: the farmfight client is not built yet; nothing to start."
  exit 0
fi
exec build/src/app/farmfight "$@"
