/*
 * Keeps the playback state that a sound backend reads: settings fill it, and one-shots go into a
 * bounded queue.
 */
#include "engine/AudioSource.hpp"

#include "engine/Settings.hpp"

#include <algorithm>
#include <cmath>

namespace ff::engine {

void AudioSource::setVolume(float volume) {
  // A NaN would pass through the clamp, so the old volume is kept.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::playOneShot(std::string clip, float volumeScale) {
  if (clip.empty()) return;
  ++oneShots_;
  lastOneShot_ = std::move(clip);
  // Source volume 0.5 with scale 0.5 queues 0.25; later volume changes do not alter it.
  lastOneShotVolume_ = volume_ * (std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f));
  // When full, the oldest effect makes room.
  if (queued_.size() >= kMostQueuedOneShots) queued_.erase(queued_.begin());
  queued_.push_back({lastOneShot_, lastOneShotVolume_});
}

void AudioSource::update(double) {
  // Starts once, in the first frame the source is active.
  playOnStart_ = false;
  play();
}

void AudioSource::configure(const Settings& settings) {
  clip_ = settings.text("clip");
  setVolume(settings.number("volume", 1));
  loop_ = settings.boolean("loop", false);
  playOnStart_ = settings.boolean("playOnStart", false);
}

}  // namespace ff::engine
