#pragma once

#include "engine/Component.hpp"

#include <string>
#include <vector>

namespace ff::engine {

// A video as a sequence of pictures ("Sprites/Intro/0001", ...) shown at `fps` on the Image of the
// same object, looping or stopping on the last frame.
class VideoPlayer : public ComponentOf<VideoPlayer> {
 public:
  static constexpr std::string_view kTypeName = "VideoPlayer";

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  std::size_t frame() const { return frame_; }
  std::size_t frameCount() const { return frames_.size(); }
  void setFrames(std::vector<std::string> frames) { frames_ = std::move(frames); frame_ = 0; }

  void configure(const Settings& settings) override;
  bool wantsUpdate() const override { return true; }
  void update(double deltaSeconds) override;
  // The next picture is due when its share of a second has run.
  std::optional<double> nextChange() const override;

 private:
  void show();

  std::vector<std::string> frames_;
  float fps_ = 24;
  bool loop_ = true;
  bool playOnStart_ = true;
  bool playing_ = false;
  bool begun_ = false;
  std::size_t frame_ = 0;
  double time_ = 0;
};

}  // namespace ff::engine
