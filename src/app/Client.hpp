#pragma once

#include "stores/Container.hpp"
#include "app/Settings.hpp"

#include <atomic>
#include <memory>

namespace ff {

namespace engine {
class Engine;
class Platform;
}

// One run of the game client: the container (declared first, so the transport outlives every
// scene that may still hold a request), the engine, the platform backends, the game's components
// and registrations, and the first screen.
class Client {
 public:
  explicit Client(Settings settings);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client();

  // True when the login screen was built.
  bool ready() const { return ready_; }
  // Runs the driver script, or frames until the window closes or `stop` turns true; the exit status.
  int run(const std::atomic<bool>& stop);

  engine::Engine& engine() { return *engine_; }
  engine::Platform& platform() { return *platform_; }
  Container& container() { return container_; }
  const Settings& settings() const { return settings_; }

  // The assets folder the client reads: installed with the program, else the source tree (empty
  // when neither has them).
  static std::filesystem::path assetsDir();

 private:
  int loop(const std::atomic<bool>& stop);
  bool windowClosed() const;

  Settings settings_;
  Container container_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Platform> platform_;
  bool ready_ = false;
};

}  // namespace ff
