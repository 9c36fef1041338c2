// The CPU time the client spends on a screen where nothing happens, in a window: the idle loop
// (a frame only when something needs one, as the client runs) side by side with a loop that draws
// every frame at 60 a second (as it ran before it could sleep). Each run is the whole client in
// this process: the game's container, stores, controllers and real layouts, the SDL platform with
// a window, the push channel, against the development server and its broker as child processes
// (their time is theirs, not counted). The client signs in as the demo player, goes to the
// screen named by --scene (HomeScene unless told otherwise; any scene the home screen can switch
// to, such as Land) and settles; then the process's CPU time (getrusage: every thread of it) is
// measured over --seconds of wall time (10 unless told otherwise).
//
//   xvfb-run -a build-rel/bench/idle_bench --scene=Land --seconds=10
//
// Counters: cpu_percent (of one core), frames_per_second (frames drawn).

#include "app/Client.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/sdl/Platform.hpp"
#include "support/DevServer.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string scene = "HomeScene";
  double seconds = 10;
};

// How the loop waits between frames.
enum class Loop { Idle, EveryFrame };

double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void expectOk(ff::automation::Driver& driver, const std::string& line) {
  const std::string answer = driver.execute(line);
  if (answer.rfind(R"({"ok":true)", 0) != 0) throw std::runtime_error(line + " -> " + answer);
}

// Runs the client's loop for `seconds`; the frames drawn.
std::uint64_t runLoop(ff::engine::Engine& engine, Loop loop, double seconds) {
  ff::engine::FrameLoop& frames = engine.frames();
  const std::uint64_t before = frames.frameCount();
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto source = frames.idle().addSource("bench end", [end] {
    return std::optional<double>(std::chrono::duration<double>(end - Clock::now()).count());
  });
  auto next = Clock::now();
  while (Clock::now() < end) {
    engine.runFrame();
    if (loop == Loop::Idle) {
      frames.waitForNextFrame();
    } else {
      // The loop before the idle wait: a frame every sixtieth of a second, whatever happens.
      next += ff::engine::FrameLoop::kFramePeriod;
      next = std::max(next, Clock::now());
      std::this_thread::sleep_until(next);
    }
  }
  frames.idle().removeSource(source);
  return frames.frameCount() - before;
}

void idleScreen(benchmark::State& state, const Options& options, Loop loop) {
  ff::test::DevServer server;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ff-idle-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // The window's place goes to the bench's own folder, not the player's.
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ff::Settings settings;
  settings.BASE_URL = server.baseUrl();
  settings.MQTT_TCP_PORT = server.brokerPort();
  settings.prefsFile = folder / "prefs.json";
  settings.cacheDir = folder / "cache";
  settings.window = ff::WindowMode::Window;
  settings.mute = true;
  settings.logLevel = ff::log::Level::Error;
  {
    ff::Client client(settings);
    ff::engine::Engine& engine = client.engine();
    ff::automation::Driver driver(engine);
    expectOk(driver, std::string("type UF_Input ") + ff::test::DevServer::kDemoUser);
    expectOk(driver, "type PF_Input " + server.demoPassword());
    expectOk(driver, "tap Login_Button");
    expectOk(driver, "until scene HomeScene 60");
    if (options.scene != "HomeScene") {
      if (!engine.scenes().load(options.scene)) throw std::runtime_error("no scene " + options.scene);
      expectOk(driver, "until scene " + options.scene + " 60");
    }
    runLoop(engine, Loop::Idle, 3);  // pictures arrive, the push channel connects
    for (auto _ : state) {
      const double cpu = cpuSeconds();
      const auto start = Clock::now();
      const std::uint64_t frames = runLoop(engine, loop, options.seconds);
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      state.SetIterationTime(wall);
      state.counters["cpu_percent"] = 100 * (cpuSeconds() - cpu) / wall;
      state.counters["frames_per_second"] = static_cast<double>(frames) / wall;
    }
    state.SetLabel(options.scene + (client.platform().windowed() ? ", window" : ", no window"));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--scene=", 0) == 0) {
      options.scene = arg.substr(8);
    } else if (arg.rfind("--seconds=", 0) == 0) {
      options.seconds = std::stod(arg.substr(10));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::cerr << "idle_bench measures a window: run it with a display, or under xvfb-run -a\n";
    return 2;
  }
  for (const auto& [name, loop] : {std::pair{"idle_loop", Loop::Idle}, std::pair{"every_frame", Loop::EveryFrame}}) {
    benchmark::RegisterBenchmark(name, [options, loop = loop](benchmark::State& state) { idleScreen(state, options, loop); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
