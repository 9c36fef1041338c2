#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, as `cmake --install` puts it for a user, and
# checks the installed programs: both answer --help, and the installed client loads its first
# screen from the installed assets, not from the source tree it was built from.
#
# usage: installed-tree.sh CMAKE BUILD_DIR [server]   (server: farmfight-server is built too)
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ff-installed-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "installed-tree: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" || fail "cmake --install failed: $(cat "$prefix/install.log")"
[ -x "$prefix/bin/farmfight" ] || fail "no $prefix/bin/farmfight"
[ -d "$prefix/share/farmfight/assets/layouts" ] || fail "no layouts in $prefix/share/farmfight/assets"

"$prefix/bin/farmfight" --help >"$prefix/help.txt" || fail "farmfight --help exited $?"
grep -q '^Usage: farmfight \[OPTIONS\]' "$prefix/help.txt" || fail "farmfight --help: $(head -3 "$prefix/help.txt")"

printf 'scene\nquit\n' >"$prefix/session.txt"
"$prefix/bin/farmfight" --headless --mute --fixed-step --prefs "$prefix/prefs.json" --cache-dir "$prefix/cache" \
  --drive "$prefix/session.txt" >"$prefix/answers.txt" 2>"$prefix/client.log" || fail "the installed client exited $?: $(cat "$prefix/client.log")"
grep -q '"scene":"LoginScene"' "$prefix/answers.txt" || fail "no login screen: $(cat "$prefix/answers.txt" "$prefix/client.log")"
grep -qF "assets from $prefix/share/farmfight/assets" "$prefix/client.log" ||
  fail "the installed client did not read the installed assets: $(cat "$prefix/client.log")"

if [ "${3:-}" = server ]; then
  "$prefix/bin/farmfight-server" --help >"$prefix/server-help.txt" || fail "farmfight-server --help exited $?"
  grep -q '^Usage: farmfight-server \[OPTIONS\]' "$prefix/server-help.txt" || fail "farmfight-server --help: $(head -3 "$prefix/server-help.txt")"
  [ -x "$prefix/share/farmfight-server/broker/start-broker.sh" ] || fail "no start-broker.sh beside the server"
fi
echo "installed-tree: farmfight and its assets work from $prefix"
