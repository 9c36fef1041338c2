#pragma once

#include "engine/AudioSource.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

#include <string>

namespace ff {

// The scene's audio: the music output with the screen's background clip, and the effects output
// on which every button and battle sound plays. It sits on the scene object tagged "Audio".
class AudioManager final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";
  static constexpr std::string_view kTag = "Audio";

  // Plays `clip` once on the effects output, on top of whatever it plays, at the stored effects
  // volume.
  void PlaySFXSource(const std::string& clip);
  void ChangeVolumeMusic(float volume);
  void ChangeVolumeSFX(float volume);

  // The AudioManager of the object tagged "Audio" in `scene`, or null.
  static AudioManager* inScene(const engine::Scene& scene);

  engine::Handle<engine::AudioSource> musicSource;
  engine::Handle<engine::AudioSource> SFXSource;
  std::string background;
  std::string badWeatherBackground;
  std::string goodWeatherBackground;
  std::string soundButton;
  std::string soundThroughTheGameScreen;
  std::string soundWinPVE;
  std::string soundLosePVE;
  std::string succesBuyShop;

  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

 protected:
  void start() override;
};

}  // namespace ff
