#include "engine/sdl/SdlLibraries.hpp"

#include <SDL_ttf.h>
#include <fmt/format.h>

namespace ff::engine::sdl {

SdlLibraries::SdlLibraries(Video video) {
  const Uint32 wanted = SDL_INIT_EVENTS | (video == Video::On ? SDL_INIT_VIDEO : 0);
  if (SDL_InitSubSystem(wanted) == 0) {
    started_ = wanted;
  } else {
    error_ = fmt::format("SDL could not start: {}", SDL_GetError());
    return;
  }
  if (TTF_Init() == 0) {
    ttf_ = true;
  } else {
    error_ = fmt::format("SDL_ttf could not start: {}", TTF_GetError());
  }
  // SDL_image needs no start: it loads PNG and SVG on first use (and IMG_Quit is not counted,
  // so calling it here could pull it from under another platform).
}

SdlLibraries::~SdlLibraries() {
  if (ttf_) TTF_Quit();
  if (started_ != 0) SDL_QuitSubSystem(started_);
}

}  // namespace ff::engine::sdl
