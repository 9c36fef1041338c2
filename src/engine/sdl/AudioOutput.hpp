#pragma once

#include <filesystem>

namespace ff::engine::sdl {

enum class Loop { Once, Forever };

// Where sound goes: the SDL_mixer device, or the silent output that keeps the same timing with
// no device. A voice is one playing clip of one audio source; one-shots are fire-and-forget.
class AudioOutput {
 public:
  using Voice = int;
  static constexpr Voice kNoVoice = -1;

  virtual ~AudioOutput() = default;
  // Starts a clip; kNoVoice when it cannot be played (unreadable file, no free voice).
  virtual Voice start(const std::filesystem::path& file, float volume, Loop loop) = 0;
  virtual void stop(Voice voice) = 0;
  virtual void setVolume(Voice voice, float volume) = 0;
  // False once a clip played once has ended.
  virtual bool playing(Voice voice) const = 0;
  virtual void oneShot(const std::filesystem::path& file, float volume) = 0;
  // Game time passing (the silent output ends its clips by it; the device keeps its own time).
  virtual void advance(double) {}
  virtual bool silent() const = 0;
};

}  // namespace ff::engine::sdl
