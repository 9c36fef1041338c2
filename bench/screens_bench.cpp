// The frame cost of the game's real screens on one core: the home, land, arena, chest and combat
// screens built from their layouts, headless, against a loopback server that answers every path
// with a recorded reply (bench/fixtures/routes.json). A frame is what the client does 60 times a
// second: the engine's frame (input, network poll, timed waits, reactions, updates) and the
// software renderer drawing the scene into the offscreen 1920 × 1080 picture. The idle frame is
// the engine's frame alone on a screen where nothing changes. The combat screen is measured in its
// dice playback, after the server's rolls came back, the busiest moment of the game.
//
// Frames per second are the inverse of the time per iteration; the machine is shared, so run with
// --benchmark_repetitions and compare medians.

#include "app/GameComponents.hpp"
#include "app/GameInstaller.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"
#include "engine/sdl/Display.hpp"
#include "engine/sdl/FontLibrary.hpp"
#include "engine/sdl/SdlLibraries.hpp"
#include "engine/sdl/SdlRenderer.hpp"
#include "reactive/Reaction.hpp"
#include "stores/BattleStore.hpp"
#include "stores/CharacterMainStore.hpp"
#include "support/LoopbackServer.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace ff;
using Clock = std::chrono::steady_clock;

const std::string kEmptySuccess = R"({"success":1,"code":0,"message":"","data":null})";

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// API path → reply body: a file of tests/fixtures/json, or the envelope written in place. Keys
// starting with "_" are notes.
std::map<std::string, std::string> loadRoutes() {
  const std::string source = FF_SOURCE_DIR;
  const auto table = nlohmann::json::parse(readFile(source + "/bench/fixtures/routes.json"));
  std::map<std::string, std::string> routes;
  for (const auto& [path, reply] : table.items()) {
    if (path.starts_with("_")) continue;
    routes[path] = reply.is_string() ? readFile(source + "/tests/fixtures/json/" + reply.get<std::string>()) : reply.dump();
  }
  return routes;
}

// One screen as the client shows it: container, installer, engine and driver as in the game, the
// recorded server, and the software renderer the headless client draws with.
class ScreenRig {
 public:
  ScreenRig(const std::map<std::string, std::string>& routes, const std::string& scene) : routes_(routes), video_(engine::sdl::Video::Off) {
    server_.answer([this](const httplib::Request& request, httplib::Response& response) {
      ++requests_;
      if (request.path.ends_with("/roll-one")) ++rolls_;
      auto it = routes_.find(request.path.substr(std::string("/api/").size()));
      response.set_content(it != routes_.end() ? it->second : kEmptySuccess, "application/json");
    });
    settings_.BASE_URL = server_.baseUrl();
    settings_.MQTT_TCP_PORT = 1;  // no broker: the push channel fails quietly
    engine::EngineOptions options;
    options.assets = std::string(FF_SOURCE_DIR) + "/assets";
    options.prefsStorage = engine::PrefsStorage::Memory;
    engine_ = std::make_unique<engine::Engine>(options);
    container_.bind<engine::Engine>(*engine_);
    GameComponents::registerAll(engine_->components(), container_);
    GameInstaller(container_, *engine_, settings_).InstallBindings();
    driver_ = std::make_unique<automation::Driver>(*engine_);

    std::string error;
    display_ = engine::sdl::Display::open(engine::sdl::Target::Offscreen, error);
    if (!display_) throw std::runtime_error(error);
    fonts_.emplace(std::filesystem::path{});
    textures_.emplace(display_->renderer(), engine_->resources());
    painter_.emplace(display_->renderer(), *fonts_);
    renderer_.emplace(display_->renderer(), *textures_, *painter_);

    // Through the loading screen, which reads the player's records and goes on to the home screen,
    // as after signing in.
    if (!engine_->scenes().loadNow("LoadingScene")) throw std::runtime_error("no loading screen");
    frameUntil([&] { return engine_->activeScene()->name() == "HomeScene"; }, "the home screen");
    if (scene != "HomeScene" && !engine_->scenes().loadNow(scene)) throw std::runtime_error("no scene " + scene);
    settle();
  }
  ScreenRig(const ScreenRig&) = delete;
  ScreenRig& operator=(const ScreenRig&) = delete;
  ~ScreenRig() {
    renderer_.reset();
    painter_.reset();
    textures_.reset();
    driver_.reset();
    engine_.reset();
    // A reaction still queued when its screen went is freed by the next flush.
    reactive::flush();
  }

  // Frames until the screen has had its replies and the server has been quiet a while, then a
  // second more of game time for the openings' animations.
  void settle() {
    run("wait 1");
    auto quietSince = Clock::now();
    int seen = requests_.load();
    while (Clock::now() - quietSince < std::chrono::milliseconds(300)) {
      engine_->runFrame();
      if (requests_.load() != seen) {
        seen = requests_.load();
        quietSince = Clock::now();
      }
    }
    run("wait 1");
  }
  void run(const std::string& command) {
    const std::string answer = driver_->execute(command);
    if (answer.find(R"("ok":true)") == std::string::npos) throw std::runtime_error(command + ": " + answer);
  }
  void frameUntil(const std::function<bool()>& done, const char* what) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > deadline) throw std::runtime_error(std::string("timed out waiting for ") + what);
      engine_->runFrame();
    }
  }

  void idleFrame() { engine_->runFrame(); }
  void frame() {
    engine_->runFrame();
    draw();
  }
  void draw() {
    renderer_->setFrame(display_->pixelScale(), true);
    renderer_->setScaleQuality(engine_->scaleQuality());
    engine::SceneRenderer::draw(*engine_->activeScene(), *renderer_);
    display_->present();
  }
  // The picture being timed, for a look at what a figure measured.
  void shoot(const std::string& folder, const std::string& name) {
    if (folder.empty()) return;
    draw();
    std::string error;
    if (!display_->savePng(std::filesystem::path(folder) / (name + ".png"), error)) throw std::runtime_error(error);
  }
  int rolls() const { return rolls_.load(); }
  template <class T>
  T& store() {
    return container_.get<T>();
  }

 private:
  const std::map<std::string, std::string>& routes_;
  std::atomic<int> requests_{0};
  std::atomic<int> rolls_{0};
  test::LoopbackServer server_;
  Settings settings_;
  Container container_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<automation::Driver> driver_;
  engine::sdl::SdlLibraries video_;
  std::unique_ptr<engine::sdl::Display> display_;
  std::optional<engine::sdl::FontLibrary> fonts_;
  std::optional<engine::sdl::TextureCache> textures_;
  std::optional<engine::sdl::TextPainter> painter_;
  std::optional<engine::sdl::SdlRenderer> renderer_;
};

// The settled screens keep one rig across the runs of their two benchmarks (Google Benchmark calls
// a function several times while it finds an iteration count); one rig lives at a time, so the
// reactions of one screen never run in another's frames.
class Rigs {
 public:
  Rigs(std::map<std::string, std::string> routes, std::string shots) : routes_(std::move(routes)), shots_(std::move(shots)) {}
  const std::string& shots() const { return shots_; }
  ScreenRig& settled(const std::string& scene) {
    if (!rig_ || scene_ != scene) fresh(scene);
    return *rig_;
  }
  ScreenRig& fresh(const std::string& scene) {
    rig_.reset();
    rig_ = std::make_unique<ScreenRig>(routes_, scene);
    scene_ = scene;
    return *rig_;
  }
  void drop() { rig_.reset(); }

 private:
  std::map<std::string, std::string> routes_;
  std::unique_ptr<ScreenRig> rig_;
  std::string scene_;
  std::string shots_;
};

void countFps(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frames on a screen that has settled: its pictures were rasterised and its texts laid out by the
// first draw, as after the screen's first frame.
void settledFrame(benchmark::State& state, Rigs& rigs, const std::string& scene) {
  try {
    ScreenRig& rig = rigs.settled(scene);
    rig.shoot(rigs.shots(), scene);
    for (auto _ : state) rig.frame();
    countFps(state);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void idleFrame(benchmark::State& state, Rigs& rigs, const std::string& scene) {
  try {
    ScreenRig& rig = rigs.settled(scene);
    for (auto _ : state) rig.idleFrame();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// The dice playback lasts about four seconds of game time (240 frames): each run challenges on a
// fresh combat screen, waits out the three-second throw and the server's reply, then times the
// first 120 frames of the dice rolling to the server's faces.
constexpr int kPlaybackFrames = 120;

void combatFrame(benchmark::State& state, Rigs& rigs) {
  try {
    ScreenRig& rig = rigs.fresh("Combat");
    rig.run("tap buttonChallenge");
    rig.run("wait 2.9");
    auto& battle = rig.store<BattleStore>();
    rig.frameUntil([&] { return rig.rolls() > 0 && !battle.State.Loading.get() && !battle.State.Success.get().has_value(); },
                   "the roll");
    rig.shoot(rigs.shots(), "CombatDice");
    for (auto _ : state) rig.frame();
    countFps(state);
    rigs.drop();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

// --shots=FOLDER (before the benchmark's own flags): writes each screen's picture there as its
// timing starts.
int main(int argc, char** argv) {
  std::string shots;
  if (argc > 1 && std::string_view(argv[1]).starts_with("--shots=")) {
    shots = std::string(argv[1]).substr(8);
    std::filesystem::create_directories(shots);
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  benchmark::Initialize(&argc, argv);
  Rigs rigs(loadRoutes(), std::move(shots));
  const std::pair<const char*, const char*> screens[] = {
      {"Home", "HomeScene"}, {"Land", "Land"}, {"Arena", "PVE"}, {"Chest", "Reward"}};
  for (const auto& [name, scene] : screens) {
    const std::string s = scene;
    benchmark::RegisterBenchmark(fmt::format("BM_Frame/{}", name).c_str(),
                                 [&rigs, s](benchmark::State& st) { settledFrame(st, rigs, s); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(fmt::format("BM_IdleFrame/{}", name).c_str(),
                                 [&rigs, s](benchmark::State& st) { idleFrame(st, rigs, s); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("BM_Frame/CombatDice", [&rigs](benchmark::State& st) { combatFrame(st, rigs); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(kPlaybackFrames);
  benchmark::RunSpecifiedBenchmarks();
  rigs.drop();
  benchmark::Shutdown();
  return 0;
}
