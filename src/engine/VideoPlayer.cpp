/*
 * Turns elapsed time into a frame index and puts that frame's picture on the Image of the same
 * object. The first update starts playback if it is set to begin by itself; later updates spend
 * whole frame periods and carry the remainder over.
 */
#include "engine/VideoPlayer.hpp"

#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Settings.hpp"

#include <algorithm>

namespace ff::engine {

void VideoPlayer::play() {
  if (frames_.empty()) return;
  playing_ = true;
  begun_ = true;
  show();
}

void VideoPlayer::stop() {
  playing_ = false;
  frame_ = 0;
  time_ = 0;
}

void VideoPlayer::show() {
  if (auto* image = gameObject().getComponent<Image>(); image && frame_ < frames_.size()) {
    image->setSprite(frames_[frame_]);
  }
}

std::optional<double> VideoPlayer::nextChange() const {
  // Zero asks for an update at once, because playback begins inside update.
  if (!begun_ && playOnStart_) return 0.0;
  if (!playing_ || frames_.size() < 2 || fps_ <= 0) return std::nullopt;
  return std::max(0.0, 1.0 / fps_ - time_);
}

void VideoPlayer::update(double deltaSeconds) {
  if (!begun_ && playOnStart_) play();
  if (!playing_) return;
  time_ += deltaSeconds;
  const double perFrame = 1.0 / fps_;
  bool moved = false;
  // A long step can pass several frames: at 10 fps, 0.25 s moves two frames on and leaves about
  // 0.05 s.
  while (time_ >= perFrame && playing_) {
    time_ -= perFrame;
    moved = true;
    if (frame_ + 1 < frames_.size()) {
      ++frame_;
    } else if (loop_) {
      frame_ = 0;
    } else {
      playing_ = false;
    }
  }
  if (moved) show();
}

void VideoPlayer::configure(const Settings& settings) {
  frames_ = settings.texts("frames");
  fps_ = settings.number("fps", fps_);
  // Written as a negation so that NaN is refused too.
  if (!(fps_ > 0)) throw LayoutError(settings.where() + ": setting \"fps\": must be above 0");
  loop_ = settings.boolean("loop", loop_);
  playOnStart_ = settings.boolean("playOnStart", playOnStart_);
}

}  // namespace ff::engine
