#!/usr/bin/env bash
# Runs every benchmark in one go and prints each figure with its goal and the ratio to it, one line
# each, then how many goals were met: the reactive core against MobX and preact (bench-reactive.sh),
# the JSON codec against simdjson's own parse, the software renderer, the real screens' frames and
# the client's start-up and memory. BUILD_DIR names an existing Release build folder; otherwise
# one is built in build-bench/. CPU=N pins the single-core programs to that processor (default: the
# last one). The machine may be shared: the figures are medians of repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${BUILD_DIR:-}"
if [ -z "$build" ]; then
  build="$root/build-bench"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF >/dev/null
fi
cpu="${CPU:-$(($(nproc) - 1))}"
reps="${REPETITIONS:-5}"
echo "building in $build..." >&2
cmake --build "$build" -j "${JOBS:-6}" --target codec_bench render_bench screens_bench farmfight >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gbench() {  # program, output name, extra flags
  local program=$1 out=$2
  shift 2
  echo "running $program..." >&2
  taskset -c "$cpu" "$build/bench/$program" --benchmark_repetitions="$reps" --benchmark_format=json \
    --benchmark_out="$work/$out.json" --benchmark_out_format=json "$@" >/dev/null 2>"$work/$out.err"
}
gbench codec_bench codec --benchmark_filter='Floor|Codec'
gbench render_bench render
gbench screens_bench screens
echo "running start-up, headless..." >&2
taskset -c "$cpu" python3 bench/startup.py "$build/src/app/farmfight" >"$work/startup-headless.json"
echo "running start-up, in a window..." >&2
if [ -n "${DISPLAY:-}" ]; then
  python3 bench/startup.py "$build/src/app/farmfight" --window >"$work/startup-window.json"
elif command -v xvfb-run >/dev/null; then
  xvfb-run -a python3 bench/startup.py "$build/src/app/farmfight" --window >"$work/startup-window.json"
fi
echo "running the reactive comparison..." >&2
BUILD_DIR="$build" scripts/bench-reactive.sh >"$work/reactive.txt" 2>"$work/reactive.err" || true

python3 - "$work" <<'PY'
import json, os, re, statistics, sys
work = sys.argv[1]
rows = []  # (figure, value text, goal text, ratio, met)

def add(name, value, unit, goal, most):
    """most: the goal is an upper bound (times, memory); otherwise a lower bound (speed-ups)."""
    ratio = value / goal if most else goal / value
    rows.append((name, f"{value:.3g} {unit}", f"{'<=' if most else '>='} {goal:g} {unit}", ratio, ratio <= 1))

def show(name, value, unit):
    rows.append((name, f"{value:.3g} {unit}", "(none)", None, None))

def medians(path):
    data = json.load(open(path))
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            times[b["run_name"]] = (b["real_time"], b["cpu_time"], b["time_unit"])
        elif b.get("error_occurred"):
            times[b["run_name"]] = None
    return times

scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}
def ms(entry, which=0):
    return entry[which] * scale[entry[2]]

# Reactive core: ours against MobX (goal 20x) and preact (goal 5x), minimum over minimum.
reactive = open(os.path.join(work, "reactive.txt")).read() if os.path.exists(os.path.join(work, "reactive.txt")) else ""
for line in reactive.splitlines():
    m = re.match(r"(W\w+)\s.*?([\d.]+)x\s+([\d.]+)x", line)
    if m:
        add(f"reactive {m[1]} MobX / ours", float(m[2]), "x", 20, False)
        add(f"reactive {m[1]} preact / ours", float(m[3]), "x", 5, False)
if not rows:
    rows.append(("reactive comparison", "did not run", "", float("inf"), False))

# Codec: CPU time over simdjson's own full parse of the same text.
codec = medians(os.path.join(work, "codec.json"))
for page in ("Shop", "Inventory"):
    floor, ours = codec.get(f"BM_{page}_Floor"), codec.get(f"BM_{page}_Codec")
    if floor and ours:
        add(f"codec {page.lower()} page / simdjson floor", ours[1] / floor[1], "x", 2, True)

# Drawing alone and the real screens: at least 60 frames a second on one core.
for name, entry in medians(os.path.join(work, "render.json")).items():
    if entry:
        add(f"render {name.removeprefix('BM_').removesuffix('/real_time')}", ms(entry), "ms", 16.7, True)
for name, entry in medians(os.path.join(work, "screens.json")).items():
    label = name.removeprefix("BM_").removesuffix("/real_time").replace("/iterations:120", "")
    if entry is None:
        rows.append((f"screen {label}", "failed", "", float("inf"), False))
    elif "Idle" in name:
        add(f"screen {label}", ms(entry) * 1000, "us", 50, True)
    else:
        add(f"screen {label}", ms(entry), "ms", 16.7, True)

# Start-up to the login screen's first frame and memory at the home screen: goals headless; the
# window's figures (a GL context, the window system's buffers) are shown beside them.
for mode in ("headless", "window"):
    path = os.path.join(work, f"startup-{mode}.json")
    if os.path.exists(path) and os.path.getsize(path):
        s = json.load(open(path))
        (add if mode == "headless" else lambda n, v, u, *goal: show(n, v, u))(f"start-up {mode}", s["startup_ms"], "ms", 150, True)
        (add if mode == "headless" else lambda n, v, u, *goal: show(n, v, u))(f"memory at home {mode}", s["rss_mb"], "MB", 40, True)
    elif mode == "headless":
        rows.append(("start-up headless", "did not run", "", float("inf"), False))

width = max(len(r[0]) for r in rows)
for name, value, goal, ratio, met in rows:
    verdict = "" if met is None else f"{ratio:6.2f} of goal  {'met' if met else 'MISSED'}"
    print(f"{name:<{width}}  {value:>12}  goal {goal:<12}  {verdict}".rstrip())
goals = [r for r in rows if r[4] is not None]
print(f"{sum(r[4] for r in goals)} of {len(goals)} goals met")
sys.exit(0 if all(r[4] for r in goals) else 1)
PY
