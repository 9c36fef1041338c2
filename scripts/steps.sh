# Sourced by run.sh and test.sh: the set-up steps they share, each announced on one line. The
# packages' and the configure step's own output goes to a log file that is shown (its end) only
# when the step fails; the build prints as CMake prints it.
#
# ff_setup BUILD_DIR CMAKE_ARGS...   installs the packages, configures and builds BUILD_DIR, with
# CMAKE_BUILD_PARALLEL_LEVEL jobs (default: one per core).

ff_step_name=${0##*/}

# ff_fail STEP LOG STATUS: says which step failed, where its log is and how that log ends, then exits.
ff_fail() {
  echo "$ff_step_name: $1 failed (exit $3); the end of $2:" >&2
  tail -n 25 "$2" | sed 's/^/  /' >&2
  exit "$3"
}

ff_setup() {
  local build=$1
  shift
  local logs="$build/logs"
  ./scripts/deps.sh "$logs/apt.log"

  echo "$ff_step_name: configuring $build (log: $logs/configure.log)"
  mkdir -p "$logs"
  local status=0
  cmake -S . -B "$build" "$@" >"$logs/configure.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || ff_fail configuring "$logs/configure.log" "$status"

  # The configure step lists the programs and libraries it set up, one a line.
  local targets="all"
  if [ -s "$build/farmfight-targets.txt" ]; then targets=$(grep -c . "$build/farmfight-targets.txt"); fi
  echo "$ff_step_name: building $targets targets"
  cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}
