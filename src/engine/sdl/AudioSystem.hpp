#pragma once

#include "engine/Handle.hpp"
#include "engine/sdl/AudioOutput.hpp"

#include <memory>
#include <string>
#include <vector>

namespace ff::engine {
class AudioSource;
class GameObject;
class Resources;
class Scene;
}  // namespace ff::engine

namespace ff::engine::sdl {

// Makes the output play what the audio sources of the scenes say, once per frame: a source that
// plays gets a voice with its clip, volume and looping; one that stops, changes clip, goes
// inactive or is destroyed loses it; a clip played once that ends stops its source; one-shots
// play on top of everything. A clip that cannot be played ends at once unless it loops (a looping
// source stays "playing" in silence), the same with sound or without.
class AudioSystem {
 public:
  AudioSystem(Resources& resources, std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void update(double deltaSeconds, std::initializer_list<Scene*> scenes);
  const AudioOutput& output() const { return *output_; }
  std::size_t voices() const { return tracked_.size(); }

 private:
  struct Tracked {
    Handle<AudioSource> source;
    AudioOutput::Voice voice;
    std::string clip;
    Loop loop;
    float volume;
    bool seen;
  };
  void visit(GameObject& object);
  void sync(AudioSource& source, bool active);
  Tracked* find(const AudioSource& source);
  void drop(Tracked& tracked);

  Resources& resources_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Tracked> tracked_;
};

}  // namespace ff::engine::sdl
