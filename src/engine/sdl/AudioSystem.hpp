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
// source stays "playing" in silence), the same with sound or without. Muted, every voice plays on
// at no volume and one-shots are dropped, so unmuting brings the music back where it is by now.
class AudioSystem {
 public:
  AudioSystem(Resources& resources, std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void update(double deltaSeconds, std::initializer_list<Scene*> scenes);
  const AudioOutput& output() const { return *output_; }
  std::size_t voices() const { return tracked_.size(); }
  bool muted() const { return muted_; }
  void setMuted(bool muted);
  // Whether a clip played once is sounding: its end stops its source, which a frame must see.
  bool endingClips() const;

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
  bool muted_ = false;
};

}  // namespace ff::engine::sdl
