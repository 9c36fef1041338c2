#include "engine/sdl/Display.hpp"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <fmt/format.h>

namespace ff::engine::sdl {
namespace {

SDL_Rect letterbox(int outputWidth, int outputHeight) {
  const float scale = std::min(static_cast<float>(outputWidth) / Display::kLogicalWidth,
                               static_cast<float>(outputHeight) / Display::kLogicalHeight);
  const int w = std::max(1, static_cast<int>(Display::kLogicalWidth * scale));
  const int h = std::max(1, static_cast<int>(Display::kLogicalHeight * scale));
  return SDL_Rect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// The X connection's descriptor: readable whenever the X server sends something. Other window
// systems give none here, and the idle loop then asks SDL often instead.
int connectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

}  // namespace

std::unique_ptr<Display> Display::open(Target target, std::string& error, const WindowPlacement& placement) {
  // Scaled pictures are filtered, not blocky; set before any texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::unique_ptr<Display> display(new Display());
  if (target == Target::Window) {
    // A placement without a size (no display could be asked) is the default size, centred.
    const bool placed = placement.width > 0 && placement.height > 0;
    const int x = placed ? placement.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placed ? placement.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int width = placed ? placement.width : WindowMemory::kDefaultWidth;
    const int height = placed ? placement.height : WindowMemory::kDefaultHeight;
    display->window_.reset(SDL_CreateWindow("farmfight", x, y, width, height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!display->window_) {
      error = fmt::format("cannot open the window: {}", SDL_GetError());
      return nullptr;
    }
    // Made as a window first and then made fullscreen, as F11 does: the window keeps its windowed
    // place for leaving fullscreen, and the flag says what really happened.
    if (placement.fullscreen) {
      display->fullscreen_ =
          SDL_SetWindowFullscreen(display->window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    display->eventDescriptor_ = connectionOf(display->window_.get());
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

std::vector<DisplayArea> Display::displayAreas() {
  std::vector<DisplayArea> areas;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    const char* name = SDL_GetDisplayName(i);
    areas.push_back({name ? name : "", bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return areas;
}

bool Display::setFullscreen(bool on, std::string& error) {
  if (on == fullscreen_) return true;
  if (window_ && SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    error = fmt::format("cannot {} fullscreen: {}", on ? "go" : "leave", SDL_GetError());
    return false;
  }
  fullscreen_ = on;
  return true;
}

std::optional<WindowPlacement> Display::placement() const {
  if (!window_) return std::nullopt;
  WindowPlacement p;
  p.displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  const char* name = SDL_GetDisplayName(p.displayIndex);
  p.display = name ? name : "";
  SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
  SDL_GetWindowSize(window_.get(), &p.width, &p.height);
  // The place of the frame, not of the picture inside it: a window manager puts a new window's
  // frame where it is asked to, so keeping the inside's place would move the window down by its
  // title bar at every start.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
    p.x -= left;
    p.y -= top;
  }
  p.fullscreen = fullscreen_;
  return p;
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
