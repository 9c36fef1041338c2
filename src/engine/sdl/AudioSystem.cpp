/*
 * Compares the audio sources found in the scenes with a list of tracked voices and starts, adjusts
 * or stops voices until the two agree. Each update lets the output advance, clears the seen marks,
 * walks the object trees to sync every source, and finally sweeps out entries that were not seen
 * or whose source is gone.
 */
#include "engine/sdl/AudioSystem.hpp"

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"

#include <algorithm>

namespace ff::engine::sdl {

AudioSystem::AudioSystem(Resources& resources, std::unique_ptr<AudioOutput> output)
    : resources_(resources), output_(std::move(output)) {}

AudioSystem::~AudioSystem() {
  for (const Tracked& t : tracked_) output_->stop(t.voice);
}

AudioSystem::Tracked* AudioSystem::find(const AudioSource& source) {
  for (Tracked& t : tracked_) {
    if (t.source.get() == &source) return &t;
  }
  return nullptr;
}

// Only empties the entry, so the list keeps its size during the walk. With its handle cleared, the
// entry no longer matches in find, and the sweep in update removes it.
void AudioSystem::drop(Tracked& tracked) {
  output_->stop(tracked.voice);
  tracked.voice = AudioOutput::kNoVoice;
  tracked.source = {};  // removed at the end of the update
}

void AudioSystem::sync(AudioSource& source, bool active) {
  // One-shots come before the check for activity, so those of an inactive object are still played.
  for (const AudioSource::OneShot& shot : source.takeOneShots()) {
    if (muted_) continue;
    if (auto file = resources_.soundFile(shot.clip)) output_->oneShot(*file, shot.volume);
  }
  Tracked* tracked = find(source);
  const Loop loop = source.loop() ? Loop::Forever : Loop::Once;
  const bool wanted = active && source.isPlaying();
  if (tracked != nullptr) {
    tracked->seen = true;
    // A changed clip or looping mode falls through after the drop and starts a new voice in the
    // same frame.
    if (!wanted || tracked->clip != source.clip() || tracked->loop != loop) {
      drop(*tracked);
    } else if (tracked->voice != AudioOutput::kNoVoice && !output_->playing(tracked->voice)) {
      // Played to its end.
      drop(*tracked);
      source.stop();
      return;
    } else {
      if (tracked->volume != source.volume() && !muted_) output_->setVolume(tracked->voice, source.volume());
      // Remembered even while muted, so that setMuted can restore the latest volume.
      tracked->volume = source.volume();
      return;
    }
  }
  if (!wanted) return;
  AudioOutput::Voice voice = AudioOutput::kNoVoice;
  if (auto file = resources_.soundFile(source.clip())) voice = output_->start(*file, muted_ ? 0.0f : source.volume(), loop);
  // A looping source without a voice is tracked all the same: later frames then find its entry and
  // do not try to start the clip again.
  if (voice == AudioOutput::kNoVoice && loop == Loop::Once) {
    source.stop();
    return;
  }
  tracked_.push_back({source.gameObject().handleOf(&source), voice, source.clip(), loop, source.volume(), true});
}

void AudioSystem::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  for (const Tracked& t : tracked_) {
    if (t.voice != AudioOutput::kNoVoice) output_->setVolume(t.voice, muted_ ? 0.0f : t.volume);
  }
}

bool AudioSystem::endingClips() const {
  return std::any_of(tracked_.begin(), tracked_.end(),
                     [](const Tracked& t) { return t.loop == Loop::Once && t.voice != AudioOutput::kNoVoice; });
}

void AudioSystem::visit(GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (auto* source = dynamic_cast<AudioSource*>(&object.component(i))) sync(*source, object.activeInHierarchy());
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) visit(object.child(i));
}

void AudioSystem::update(double deltaSeconds, std::initializer_list<Scene*> scenes) {
  output_->advance(deltaSeconds);
  for (Tracked& t : tracked_) t.seen = false;
  for (Scene* scene : scenes) {
    // Null scenes are allowed. A source in a scene left out of the list stays unseen and loses its
    // voice.
    if (scene == nullptr) continue;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) visit(scene->root(i));
  }
  // Sources destroyed with their objects (or dropped above) give their voices back.
  std::erase_if(tracked_, [this](const Tracked& t) {
    if (t.source && t.seen) return false;
    output_->stop(t.voice);
    return true;
  });
}

}  // namespace ff::engine::sdl
