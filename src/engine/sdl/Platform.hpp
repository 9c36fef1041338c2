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
  std::filesystem::path windowFile;  // where the window's place is kept (WindowMemory); empty: nowhere
};

// Opens the window (or the offscreen target) and audio, and hooks input polling, rendering and
// audio into the engine's frame loop. One per run.
//
// It also carries out the keys that are about the program rather than the screen: F11 and
// Alt+Enter toggle fullscreen (headless, only the flag), F12 saves a screenshot into the
// pictures folder and says where in a toast, M mutes and unmutes the sound. The driver's keys
// come in through the same event translation as the keyboard's. For the idle frame loop it tells
// when it needs a frame (events waiting, the caret's blink, a window place to write, a clip that
// is about to end) and gives the display connection to wait on.
class Platform {
 public:
  Platform(Engine& engine, PlatformOptions options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool quitRequested() const;        // the window was closed
  // Renders the current frame into a PNG; false and a reason on failure.
  bool screenshot(const std::filesystem::path& file, std::string& error);

  bool fullscreen() const;
  bool muted() const;
  // Whether frames go to a window (not headless, and the window opened).
  bool windowed() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ff::engine
