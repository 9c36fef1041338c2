#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ff::engine {

class Engine;

struct PlatformOptions {
  bool headless = false;             // no window: SDL's software renderer into an offscreen 1920x1080 surface
  bool mute = false;                 // silent audio backend (also used when headless or when no device opens)
  std::filesystem::path font;        // empty: DejaVu Sans found on the system
};

// Opens the window (or the offscreen target) and audio, and hooks input polling, rendering and
// audio into the engine's frame loop. One per run.
class Platform {
 public:
  Platform(Engine& engine, PlatformOptions options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool quitRequested() const;        // the window was closed
  // Renders the current frame into a PNG; false and a reason on failure.
  bool screenshot(const std::filesystem::path& file, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ff::engine
