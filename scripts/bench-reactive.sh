#!/usr/bin/env bash
# Runs the reactive core's benchmark and the MobX / @preact/signals-core programs of the shared
# anchor on the same machine, one after the other, and prints them side by side with the ratios.
# BUILD_DIR names an existing Release build folder; otherwise one is built in build-bench/.
# BASELINE_DIR may name a Release build of another commit (an earlier one, say): its benchmark
# then runs in the same session and its figures and ratios are printed next to ours.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
anchor="${REACTIVE_ANCHOR:-$root/../shared/bench/reactive}"
[ -f "$anchor/bench.mjs" ] || { echo "bench-reactive: no anchor at $anchor (set REACTIVE_ANCHOR)" >&2; exit 2; }

build="${BUILD_DIR:-}"
if [ -z "$build" ]; then
  build="$root/build-bench"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target reactive_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$anchor/bench.mjs" "$anchor/package.json" "$work/"
[ -f "$anchor/package-lock.json" ] && cp "$anchor/package-lock.json" "$work/"
(cd "$work" && { npm ci --silent --no-audit --no-fund 2>/dev/null || npm install --silent --no-audit --no-fund; })

baseline="${BASELINE_DIR:-}"
if [ -n "$baseline" ]; then
  [ -x "$baseline/bench/reactive_bench" ] || { echo "bench-reactive: no reactive_bench in $baseline" >&2; exit 2; }
  echo "running the baseline C++ core..." >&2
  "$baseline/bench/reactive_bench" --benchmark_format=json --benchmark_out="$work/base.json" \
    --benchmark_out_format=json >/dev/null 2>/dev/null
fi
echo "running the C++ core..." >&2
"$build/bench/reactive_bench" --benchmark_format=json --benchmark_out="$work/cpp.json" \
  --benchmark_out_format=json >/dev/null 2>"$work/cpp.err"
echo "running MobX and preact (about 20 s)..." >&2
(cd "$work" && node bench.mjs --json "$work/js.json" >/dev/null)

python3 - "$work/cpp.json" "$work/js.json" "$work/cpp.err" "${baseline:+$work/base.json}" <<'PY'
import json, statistics, sys
cpp = json.load(open(sys.argv[1]))
js = json.load(open(sys.argv[2]))
size_line = open(sys.argv[3]).read().strip().splitlines()
base = json.load(open(sys.argv[4])) if len(sys.argv) > 4 and sys.argv[4] else None
names = {"W1": "W1_fan_out", "W2": "W2_fan_in", "W3": "W3_equal_writes", "W4": "W4_create_dispose_us",
         "W4b": "W4b_create_dispose_cells", "W5": "W5_batch"}
units = {"W1": "ns per write+run", "W2": "us per frame", "W3": "ns per write", "W4": "us per cycle",
         "W4b": "us per cycle", "W5": "ns per frame"}
def per_op(report):
    values, wrong = {}, {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        for w, prefix in names.items():
            if b["name"].startswith(prefix):
                values.setdefault(w, []).append(b["per_op"])
                wrong[w] = wrong.get(w, 0) + b.get("bad", 0)
    return values, wrong
ours, bad = per_op(cpp)
before, before_bad = per_op(base) if base else ({}, {})
def js_min(lib, w):
    for r in js["results"]:
        if r["lib"] == lib and r["workload"] == w and r.get("min") is not None:
            return r["min"], r["median"], r["ok"]
    return None
header = f"{'load':<6}{'unit':<18}{'mobx min / median':>20}{'preact min / median':>20}"
if base:
    header += f"{'before min / median':>21}{'mobx/before':>12}{'preact/before':>14}"
header += f"{'ours min / median':>18}{'mobx/ours':>11}{'preact/ours':>12}"
print(header)
allok = True
for w in names:
    o = ours.get(w)
    if not o:
        continue
    omin, omed = min(o), statistics.median(o)
    m, p = js_min("mobx", w), js_min("preact", w)
    ok = bad.get(w, 0) == 0 and before_bad.get(w, 0) == 0 and (m is None or m[2]) and (p is None or p[2])
    allok &= ok
    cell = lambda r: f"{r[0]:.3g} / {r[1]:.3g}" if r else "n/a"
    ratio = lambda r, mine: f"{r[0] / mine:.1f}x" if r else "n/a"
    line = f"{w:<6}{units[w]:<18}{cell(m):>20}{cell(p):>20}"
    if base:
        b = before.get(w)
        if b:
            bmin = min(b)
            line += f"{f'{bmin:.3g} / {statistics.median(b):.3g}':>21}{ratio(m, bmin):>12}{ratio(p, bmin):>14}"
        else:
            line += f"{'n/a':>21}{'':>12}{'':>14}"
    line += f"{f'{omin:.3g} / {omed:.3g}':>18}{ratio(m, omin):>11}{ratio(p, omin):>12}"
    print(line + ("" if ok else "  COUNTS WRONG"))
print()
print("ratios are min over min; goal: mobx/ours >= 20x and preact/ours >= 5x")
for line in size_line:
    if line.startswith("state4_size"):
        print(line)
print("all reaction-run counts as expected" if allok else "SOME COUNTS WRONG")
sys.exit(0 if allok else 1)
PY
