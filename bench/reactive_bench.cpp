// The reactive core on the five workloads of the MobX anchor (W1 fan-out, W2 fan-in, W3 equal
// writes, W4 create/dispose and its W4b variant with bare cells, W5 batch), mirrored one to one.
// Each benchmark repetition is one full run with fresh state; only the loop the workload names is
// timed (manual time). The first repetition of each workload is preceded by an untimed warm-up run.
// Counters: "per_op" is the workload's unit (ns or us, see the name), "bad" counts wrong reaction-run
// counts, which must stay 0.

#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ff::reactive;
using Clock = std::chrono::steady_clock;

volatile long long sink = 0;
long long runs = 0;

constexpr int kW1N = 1000, kW1Frames = 1000;
constexpr int kW2N = 1000, kW2Writes = 10, kW2Frames = 10000;
constexpr int kW3N = 1000, kW3Frames = 1000;
constexpr int kW4Cycles = 100000;
constexpr int kW5Frames = 100000;

const std::array<std::optional<bool>, 3> kSuccessCycle{true, false, std::nullopt};
const std::array<std::string, 2> kMessages{"Error", "Timeout"};

// One observable int: the single property of a small state object.
struct Cell : StateBase {
  Cell(ff::reactive::Lifetime& lifetime, int v) : StateBase(lifetime), value(this, v) {}
  Observable<int> value;
};

struct State4 : StateBase {
  using StateBase::StateBase;
  Observable<bool> loading{this, false};
  Observable<std::optional<bool>> success{this};
  Observable<int> count{this, 0};
  Observable<std::string> message{this, ""};
};

struct Result {
  double ns = 0;          // the timed loop
  long long ops = 1;      // what the time is divided by
  bool ok = true;         // every reaction-run count as expected
  double unit = 1;        // 1 for ns per op, 1e-3 for us per op
};

// Cells are allocated one after the other, as a JS engine's young generation places new objects.
class Cells {
 public:
  Cells(Lifetime& lifetime, int n, bool identity)
      : n_(n), storage_(static_cast<Cell*>(::operator new(sizeof(Cell) * n))) {
    for (int i = 0; i < n; ++i) new (&storage_[i]) Cell(lifetime, identity ? i : 0);
  }
  Cells(const Cells&) = delete;
  Cells& operator=(const Cells&) = delete;
  ~Cells() {
    for (int i = 0; i < n_; ++i) storage_[i].~Cell();
    ::operator delete(storage_);
  }
  Cell& operator[](int i) { return storage_[i]; }

 private:
  int n_;
  Cell* storage_;
};

Cells makeCells(Lifetime& lifetime, int n, bool identity) { return Cells(lifetime, n, identity); }

double elapsedNs(Clock::time_point t0, Clock::time_point t1) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
}

Result w1() {
  Lifetime cellsLife;
  auto cells = makeCells(cellsLife, kW1N, true);
  auto reactions = std::make_unique<Lifetime>();
  runs = 0;
  for (int i = 0; i < kW1N; ++i) {
    Cell* c = &cells[i];
    reaction(*reactions, [c] { sink = sink + c->value.get(); ++runs; }, nullptr, "bench");
  }
  flush();
  const bool setupOk = runs == kW1N;
  runs = 0;
  auto t0 = Clock::now();
  for (int f = 0; f < kW1Frames; ++f) {
    for (int i = 0; i < kW1N; ++i) cells[i].value = i + f + 1;
    flush();
  }
  auto t1 = Clock::now();
  const bool ok = setupOk && runs == 1LL * kW1N * kW1Frames;
  reactions.reset();
  return {elapsedNs(t0, t1), 1LL * kW1N * kW1Frames, ok};
}

Result w2() {
  Lifetime cellsLife;
  auto cells = makeCells(cellsLife, kW2N, false);
  Lifetime reactionLife;
  runs = 0;
  reaction(reactionLife, [&] {
    long long s = 0;
    for (int i = 0; i < kW2N; ++i) s += cells[i].value.get();
    sink = sink + s;
    ++runs;
  }, nullptr, "bench");
  flush();
  const bool setupOk = runs == 1;
  runs = 0;
  auto t0 = Clock::now();
  for (int f = 0; f < kW2Frames; ++f) {
    const int base = f * kW2Writes;
    for (int k = 0; k < kW2Writes; ++k) cells[(base + k) % kW2N].value = f + 1;
    flush();
  }
  auto t1 = Clock::now();
  return {elapsedNs(t0, t1), kW2Frames, setupOk && runs == kW2Frames, 1e-3};
}

Result w3() {
  Lifetime cellsLife;
  auto cells = makeCells(cellsLife, kW3N, true);
  Lifetime reactions;
  runs = 0;
  for (int i = 0; i < kW3N; ++i) {
    Cell* c = &cells[i];
    reaction(reactions, [c] { sink = sink + c->value.get(); ++runs; }, nullptr, "bench");
  }
  flush();
  const bool setupOk = runs == kW3N;
  runs = 0;
  auto t0 = Clock::now();
  for (int f = 0; f < kW3Frames; ++f) {
    for (int i = 0; i < kW3N; ++i) cells[i].value = i;
    flush();
  }
  auto t1 = Clock::now();
  const bool timedOk = runs == 0;
  runs = 0;
  cells[7].value = -7;
  flush();
  const bool aliveOk = runs == 1;
  return {elapsedNs(t0, t1), 1LL * kW3N * kW3Frames, setupOk && timedOk && aliveOk};
}

void body4(State4& s) {
  const auto& success = s.success.get();
  sink = sink + s.count.get() + (s.loading.get() ? 1 : 0) + (!success ? 2 : *success ? 3 : 4) +
         static_cast<long long>(s.message.get().size());
  ++runs;
}

Result w4() {
  runs = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < kW4Cycles; ++i) {
    Lifetime lifetime;
    State4 s(lifetime);
    reaction(lifetime, [&s] { body4(s); }, nullptr, "bench");
    lifetime.end();
  }
  auto t1 = Clock::now();
  bool ok = runs == kW4Cycles;
  // One more cycle; a write after the end throws and the flush runs nothing.
  Lifetime lifetime;
  State4 s(lifetime);
  reaction(lifetime, [&s] { body4(s); }, nullptr, "bench");
  lifetime.end();
  const long long before = runs;
  bool threw = false;
  try {
    s.count = 99;
  } catch (const LifetimeEnded&) {
    threw = true;
  }
  flush();
  ok = ok && threw && runs == before;
  return {elapsedNs(t0, t1), kW4Cycles, ok, 1e-3};
}

Result w4b() {
  runs = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < kW4Cycles; ++i) {
    Lifetime lifetime;
    StateBase owner(lifetime);
    Observable<bool> loading(&owner, false);
    Observable<std::optional<bool>> success(&owner);
    Observable<int> count(&owner, 0);
    Observable<std::string> message(&owner, "");
    reaction(lifetime, [&] {
      const auto& sc = success.get();
      sink = sink + count.get() + (loading.get() ? 1 : 0) + (!sc ? 2 : *sc ? 3 : 4) +
             static_cast<long long>(message.get().size());
      ++runs;
    }, nullptr, "bench");
    lifetime.end();
  }
  auto t1 = Clock::now();
  return {elapsedNs(t0, t1), kW4Cycles, runs == kW4Cycles, 1e-3};
}

Result w5() {
  Lifetime lifetime;
  State4 s(lifetime);
  bool seenLoading = false;
  std::optional<bool> seenSuccess;
  int seenCount = 0;
  const std::string* seenMessage = nullptr;
  runs = 0;
  reaction(lifetime, [&] {
    seenLoading = s.loading.get();
    seenSuccess = s.success.get();
    seenCount = s.count.get();
    seenMessage = &s.message.get();
    ++runs;
  }, nullptr, "bench");
  flush();
  const bool setupOk = runs == 1;
  runs = 0;
  long long bad = 0;
  auto t0 = Clock::now();
  for (int f = 0; f < kW5Frames; ++f) {
    s.loading = (f & 1) == 0;
    s.success = kSuccessCycle[f % 3];
    s.count = f + 1;
    s.message = kMessages[f & 1];
    flush();
    if (runs != f + 1 || seenCount != f + 1 || seenLoading != ((f & 1) == 0) ||
        seenSuccess != kSuccessCycle[f % 3] || *seenMessage != kMessages[f & 1]) {
      ++bad;
    }
  }
  auto t1 = Clock::now();
  return {elapsedNs(t0, t1), kW5Frames, setupOk && runs == kW5Frames && bad == 0};
}

template <Result (*Workload)()>
void run(benchmark::State& state) {
  static bool warmedUp = false;
  if (!warmedUp) {
    warmedUp = true;
    if (!Workload().ok) state.SkipWithError("wrong reaction-run count in the warm-up run");
  }
  long long bad = 0;
  double perOp = 0;
  for (auto _ : state) {
    Result r = Workload();
    bad += r.ok ? 0 : 1;
    perOp = r.ns / static_cast<double>(r.ops) * r.unit;
    state.SetIterationTime(r.ns * 1e-9);
  }
  state.counters["per_op"] = perOp;
  state.counters["bad"] = static_cast<double>(bad);
}

}  // namespace

BENCHMARK(run<w1>)->Name("W1_fan_out_ns_per_write_and_run")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(run<w2>)->Name("W2_fan_in_us_per_frame")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(run<w3>)->Name("W3_equal_writes_ns_per_write")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(run<w4>)->Name("W4_create_dispose_us_per_cycle")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(run<w4b>)->Name("W4b_create_dispose_cells_us_per_cycle")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(run<w5>)->Name("W5_batch_ns_per_frame")->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The size of a state object with four unread properties: its fields plus one pointer each
  // (plus the owner's lifetime pointer every state object has).
  const std::size_t fields = sizeof(bool) + sizeof(std::optional<bool>) + sizeof(int) + sizeof(std::string);
  std::fprintf(stderr, "state4_size %zu bytes; fields %zu + 4 pointers %zu + lifetime pointer %zu\n",
               sizeof(State4), fields, 4 * sizeof(void*), sizeof(void*));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("sink %lld\n", static_cast<long long>(sink));
  return 0;
}
