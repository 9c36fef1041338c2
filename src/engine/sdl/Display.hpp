#pragma once

#include "engine/sdl/SdlHandles.hpp"
#include "engine/sdl/WindowMemory.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ff::engine::sdl {

enum class Target { Window, Offscreen };

// Where frames are drawn: a resizable, high-DPI-aware window titled "farmfight", or (headless) an
// offscreen 1920 × 1080 surface behind SDL's software renderer. Either way the renderer works in
// the 1920 × 1080 logical units of the layouts, letterboxed into whatever the output is. The
// window opens at a given placement and goes fullscreen on the desktop's resolution; headless,
// the fullscreen flag is kept all the same, so the same keys can be tested without a display.
class Display {
 public:
  static constexpr int kLogicalWidth = 1920;
  static constexpr int kLogicalHeight = 1080;

  // Null with `error` set when the window or renderer cannot be made. The placement is used by
  // a window only (see WindowMemory::choose).
  static std::unique_ptr<Display> open(Target target, std::string& error, const WindowPlacement& placement = {});
  // The displays there are now, the primary first, with their usable areas.
  static std::vector<DisplayArea> displayAreas();

  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_.get(); }
  Target target() const { return window_ ? Target::Window : Target::Offscreen; }
  // Output pixels per logical unit (above 1 on a large or high-DPI window).
  float pixelScale() const;
  // Reads the letterboxed picture of the frame drawn so far and writes it as a PNG.
  bool savePng(const std::filesystem::path& file, std::string& error) const;
  void present() const { SDL_RenderPresent(renderer_.get()); }

  bool fullscreen() const { return fullscreen_; }
  // False with `error` set when the window could not change.
  bool setFullscreen(bool on, std::string& error);
  // The window's display, position and size now (position and size mean the windowed ones only
  // while not fullscreen); the headless target has none.
  std::optional<WindowPlacement> placement() const;
  // The descriptor of the connection to the display server, which is readable when events
  // arrive; -1 when there is no window or its system does not give one.
  int eventDescriptor() const { return eventDescriptor_; }

 private:
  Display() = default;
  WindowPtr window_;
  SurfacePtr surface_;
  RendererPtr renderer_;
  bool fullscreen_ = false;
  int eventDescriptor_ = -1;
};

}  // namespace ff::engine::sdl
