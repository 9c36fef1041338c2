#pragma once

#include "engine/AudioSource.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

#include <string>

namespace ff {

// The screens' music and effect clips with the two outputs they play on. Placed on a screen
// object; PlaySoundHome can be bound to a control of that screen.
class SoundStore final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "SoundStore";

  engine::Handle<engine::AudioSource> musicSource;
  engine::Handle<engine::AudioSource> SFXSource;
  std::string soundHome;
  std::string soundPVE;
  std::string soundWinBattle;
  std::string soundLoseBattle;
  std::string soundGoodWeather;
  std::string soundNormalWeather;
  std::string soundBadWeather;

  // The effects output takes the stored effects volume; the home music starts on the music output.
  void PlaySoundHome();

  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace ff
