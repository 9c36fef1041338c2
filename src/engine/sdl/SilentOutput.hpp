#pragma once

#include "engine/sdl/AudioOutput.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ff::engine::sdl {

// No device: clips "play" for as long as they last, counted in game time, so audio sources end
// and loop exactly as they would with sound. The length comes from the WAV file's header.
class SilentOutput : public AudioOutput {
 public:
  Voice start(const std::filesystem::path& file, float volume, Loop loop) override;
  void stop(Voice voice) override { voices_.erase(voice); }
  void setVolume(Voice, float) override {}
  bool playing(Voice voice) const override;
  void oneShot(const std::filesystem::path& file, float volume) override;
  void advance(double seconds) override;
  bool silent() const override { return true; }

  std::uint64_t oneShotsPlayed() const { return oneShots_; }
  // Seconds of sound in a WAV file; nothing when it cannot be read.
  static std::optional<double> clipLength(const std::filesystem::path& file);

 private:
  struct Playing {
    double remaining;
    Loop loop;
  };
  std::optional<double> length(const std::filesystem::path& file);

  std::map<std::string, std::optional<double>> lengths_;
  std::map<Voice, Playing> voices_;
  Voice last_ = 0;
  std::uint64_t oneShots_ = 0;
};

}  // namespace ff::engine::sdl
