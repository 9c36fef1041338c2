#pragma once

#include "engine/Component.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ff::engine {

// An audio output: a clip by resource path ("sound/click"), a volume from 0 to 1, looping and
// whether it plays. The state is kept here whatever the backend: the sound backend plays what it
// finds, and without one (headless, muted, no device) the state is still what tests read.
// One-shot effects are counted with the last clip played, and queued until the sound backend
// takes them (a few at most: a backlog nobody plays is not kept).
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  const std::string& clip() const { return clip_; }
  void setClip(std::string clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool isPlaying() const { return playing_; }
  void play() { playing_ = !clip_.empty(); }
  void stop() { playing_ = false; }
  // Plays `clip` once on top of whatever this source plays.
  void playOneShot(std::string clip, float volumeScale = 1);
  std::uint64_t oneShotCount() const { return oneShots_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }

  struct OneShot {
    std::string clip;
    float volume;
  };
  static constexpr std::size_t kMostQueuedOneShots = 16;
  // The one-shots played since the last call, oldest first.
  std::vector<OneShot> takeOneShots() { return std::exchange(queued_, {}); }

  void configure(const Settings& settings) override;
  bool wantsUpdate() const override { return playOnStart_; }
  void update(double) override;

 private:
  std::string clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playing_ = false;
  bool playOnStart_ = false;
  std::uint64_t oneShots_ = 0;
  std::string lastOneShot_;
  float lastOneShotVolume_ = 0;
  std::vector<OneShot> queued_;
};

}  // namespace ff::engine
