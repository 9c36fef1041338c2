#pragma once

#include "engine/sdl/SdlHandles.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace ff::engine::sdl {

enum class Target { Window, Offscreen };

// Where frames are drawn: a resizable, high-DPI-aware window titled "farmfight", or (headless) an
// offscreen 1920 × 1080 surface behind SDL's software renderer. Either way the renderer works in
// the 1920 × 1080 logical units of the layouts, letterboxed into whatever the output is.
class Display {
 public:
  static constexpr int kLogicalWidth = 1920;
  static constexpr int kLogicalHeight = 1080;

  // Null with `error` set when the window or renderer cannot be made.
  static std::unique_ptr<Display> open(Target target, std::string& error);

  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_.get(); }
  Target target() const { return window_ ? Target::Window : Target::Offscreen; }
  // Output pixels per logical unit (above 1 on a large or high-DPI window).
  float pixelScale() const;
  // Reads the letterboxed picture of the frame drawn so far and writes it as a PNG.
  bool savePng(const std::filesystem::path& file, std::string& error) const;
  void present() const { SDL_RenderPresent(renderer_.get()); }

 private:
  Display() = default;
  WindowPtr window_;
  SurfacePtr surface_;
  RendererPtr renderer_;
};

}  // namespace ff::engine::sdl
