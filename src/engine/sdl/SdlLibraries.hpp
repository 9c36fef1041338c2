#pragma once

#include <SDL.h>

#include <string>

namespace ff::engine::sdl {

// The SDL subsystems one platform needs, started in the constructor and stopped in the
// destructor (SDL counts them, so two of these may overlap). Pictures and text need no display:
// a headless run starts only events, while a window adds video.
enum class Video { Off, On };

class SdlLibraries {
 public:
  explicit SdlLibraries(Video video);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  // Empty when everything started; otherwise what failed (the platform then cannot draw).
  const std::string& error() const { return error_; }
  bool videoStarted() const { return (started_ & SDL_INIT_VIDEO) != 0; }

 private:
  Uint32 started_ = 0;
  bool ttf_ = false;
  std::string error_;
};

}  // namespace ff::engine::sdl
