#include "engine/sdl/Display.hpp"

#include <SDL_image.h>
#include <algorithm>
#include <fmt/format.h>

namespace ff::engine::sdl {
namespace {

// A window that fits on most desktops; the player resizes it, the picture follows.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

SDL_Rect letterbox(int outputWidth, int outputHeight) {
  const float scale = std::min(static_cast<float>(outputWidth) / Display::kLogicalWidth,
                               static_cast<float>(outputHeight) / Display::kLogicalHeight);
  const int w = std::max(1, static_cast<int>(Display::kLogicalWidth * scale));
  const int h = std::max(1, static_cast<int>(Display::kLogicalHeight * scale));
  return SDL_Rect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace

std::unique_ptr<Display> Display::open(Target target, std::string& error) {
  // Scaled pictures are filtered, not blocky; set before any texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::unique_ptr<Display> display(new Display());
  if (target == Target::Window) {
    display->window_.reset(SDL_CreateWindow("farmfight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            kWindowWidth, kWindowHeight,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!display->window_) {
      error = fmt::format("cannot open the window: {}", SDL_GetError());
      return nullptr;
    }
    display->renderer_.reset(
        SDL_CreateRenderer(display->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!display->renderer_) {
      // No GPU driver: the software renderer draws the same picture, only slower.
      display->renderer_.reset(SDL_CreateRenderer(display->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
  } else {
    display->surface_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!display->surface_) {
      error = fmt::format("cannot make the offscreen picture: {}", SDL_GetError());
      return nullptr;
    }
    display->renderer_.reset(SDL_CreateSoftwareRenderer(display->surface_.get()));
  }
  if (!display->renderer_) {
    error = fmt::format("cannot make a renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RenderSetLogicalSize(display->renderer_.get(), kLogicalWidth, kLogicalHeight);
  SDL_SetRenderDrawBlendMode(display->renderer_.get(), SDL_BLENDMODE_BLEND);
  return display;
}

float Display::pixelScale() const {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) return 1;
  return static_cast<float>(letterbox(w, h).w) / kLogicalWidth;
}

bool Display::savePng(const std::filesystem::path& file, std::string& error) const {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) {
    error = fmt::format("cannot read the picture size: {}", SDL_GetError());
    return false;
  }
  const SDL_Rect area = letterbox(w, h);
  // Opaque: whatever alpha the output keeps, a screenshot is what the player sees.
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGB888));
  if (!shot) {
    error = fmt::format("cannot make the screenshot picture: {}", SDL_GetError());
    return false;
  }
  // With no rectangle SDL reads the whole letterboxed viewport, in output pixels.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) != 0) {
    error = fmt::format("cannot read the frame: {}", SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
    error = fmt::format("cannot write {}: {}", file.string(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace ff::engine::sdl
