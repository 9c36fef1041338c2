#pragma once

#include "engine/sdl/AudioOutput.hpp"
#include "engine/sdl/SdlHandles.hpp"

#include <map>
#include <memory>
#include <string>

namespace ff::engine::sdl {

// Sound through SDL_mixer. Audio sources get channels of their own (kSourceChannels are kept
// for them, so a one-shot never takes a source's channel); one-shots mix on the rest, on top of
// the music. Clips are decoded once and kept.
class MixerOutput : public AudioOutput {
 public:
  // Null with `error` set when no audio device opens.
  static std::unique_ptr<MixerOutput> open(std::string& error);
  ~MixerOutput() override;

  Voice start(const std::filesystem::path& file, float volume, Loop loop) override;
  void stop(Voice voice) override;
  void setVolume(Voice voice, float volume) override;
  bool playing(Voice voice) const override;
  void oneShot(const std::filesystem::path& file, float volume) override;
  bool silent() const override { return false; }

  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 16;

 private:
  MixerOutput() = default;
  Mix_Chunk* chunk(const std::filesystem::path& file);

  std::map<std::string, ChunkPtr> chunks_;
  bool sourceBusy_[kSourceChannels] = {};
};

}  // namespace ff::engine::sdl
