// The engine's per-frame costs side by side: a frame of an empty scene against a frame of a
// screen-sized tree (rows of buttons and labels, one behaviour per row), a depth-first path
// lookup against an absolute one, one hit test, and the preference store's atomic write against
// building its JSON alone. Compare the rows of one run; the machine is shared and noisy.

#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "automation/Driver.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace ff::engine;

struct RowBehaviour : Behaviour {
  int frames = 0;
  void update(double) override { ++frames; }
};

EngineOptions options() {
  EngineOptions o;
  o.assets = std::string(FF_SOURCE_DIR) + "/assets";
  o.prefsStorage = PrefsStorage::Memory;
  return o;
}

// rows × (row object with an image, a button and a behaviour; a label; an icon) below two panels.
void fill(Scene& scene, int rows) {
  GameObject& canvas = scene.createRoot("Canvas");
  canvas.transform().size = {1920, 1080};
  GameObject& list = canvas.addChild("Panel").addChild("List");
  for (int i = 0; i < rows; ++i) {
    GameObject& row = list.addChild("Row");
    row.transform().position = {0, 500.0f - i * 10, 0};
    row.transform().size = {600, 8};
    row.addComponent<Image>();
    row.addComponent<Button>();
    row.addComponent<RowBehaviour>();
    row.addChild("Label").addComponent<Text>().setText("row " + std::to_string(i));
    row.addChild("Icon").addComponent<Image>().setTakesClicks(false);
  }
  list.addChild("Target");
}

void frames(benchmark::State& state) {
  Engine engine(options());
  engine.scenes().loadNow("LoginScene");
  fill(*engine.activeScene(), static_cast<int>(state.range(0)));
  engine.runFrame();
  for (auto _ : state) engine.runFrame();
  state.counters["objects"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(frames)->Arg(0)->Arg(100)->Arg(500);

// A state object like a store's, read by idle reactions: nothing changes, so no reaction runs.
struct IdleState : ff::reactive::State<ff::reactive::props::Success, ff::reactive::props::Loading,
                                       ff::reactive::props::Message> {
  using State::State;
};

// The screen-sized case: 2,000 objects (about 667 rows of three) with 200 idle reactions registered
// on a store's lifetime and a controller's, in fixed-step headless frames. Compare with frames/0.
void screenFrame(benchmark::State& state) {
  Engine engine(options());
  engine.scenes().loadNow("LoginScene");
  fill(*engine.activeScene(), 667);
  ff::reactive::Lifetime store;
  ff::reactive::Lifetime controller;
  IdleState idle(store);
  for (int i = 0; i < 200; ++i) {
    ff::reactive::reaction(store, controller, [&idle] {
      benchmark::DoNotOptimize(idle.Loading.get());
      benchmark::DoNotOptimize(idle.Success.get());
    }, nullptr, "idle");
  }
  engine.runFrame();
  for (auto _ : state) engine.runFrame();
  state.counters["objects"] = 667 * 3;
  state.counters["reactions"] = 200;
}
BENCHMARK(screenFrame);

// The driver's dump of that whole scene as JSON.
void dumpScene(benchmark::State& state) {
  Engine engine(options());
  engine.scenes().loadNow("LoginScene");
  fill(*engine.activeScene(), 667);
  engine.runFrame();
  ff::automation::Driver driver(engine);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string answer = driver.execute("dump");
    bytes = answer.size();
    benchmark::DoNotOptimize(answer.data());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(dumpScene)->Unit(benchmark::kMillisecond);

void findDepthFirst(benchmark::State& state) {
  Scene scene("S", 0);
  fill(scene, 500);
  for (auto _ : state) benchmark::DoNotOptimize(scene.find("Target"));
}
BENCHMARK(findDepthFirst);

void findAbsolute(benchmark::State& state) {
  Scene scene("S", 0);
  fill(scene, 500);
  for (auto _ : state) benchmark::DoNotOptimize(scene.find("/Canvas/Panel/List/Target"));
}
BENCHMARK(findAbsolute);

void hitTest(benchmark::State& state) {
  Engine engine(options());
  engine.scenes().loadNow("LoginScene");
  fill(*engine.activeScene(), 500);
  for (auto _ : state) benchmark::DoNotOptimize(engine.input().hitTest({0, 0}));
}
BENCHMARK(hitTest);

void prefsJson(benchmark::State& state) {
  Preferences prefs;
  for (int i = 0; i < 14; ++i) prefs.setString("key" + std::to_string(i), std::string(40, 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(prefs.toJson(SecretValues::Shown));
}
BENCHMARK(prefsJson);

void prefsAtomicWrite(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / ("ff-bench-prefs-" + std::to_string(::getpid())) / "prefs.json";
  {
    Preferences prefs(file);
    for (int i = 0; i < 14; ++i) prefs.setString("key" + std::to_string(i), std::string(40, 'x'));
    int n = 0;
    for (auto _ : state) {
      prefs.setInt("counter", ++n);
      prefs.flushIfChanged();
    }
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(prefsAtomicWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
