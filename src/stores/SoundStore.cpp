/*
 * Loads a screen's sound texts from its settings, binds the two audio outputs, and on request sets
 * the effects volume and starts the home music.
 */
#include "stores/SoundStore.hpp"

#include "models/Config.hpp"
#include "engine/Engine.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"

namespace ff {

void SoundStore::configure(const engine::Settings& settings) {
  soundHome = settings.text("soundHome");
  soundPVE = settings.text("soundPVE");
  soundWinBattle = settings.text("soundWinBattle");
  soundLoseBattle = settings.text("soundLoseBattle");
  soundGoodWeather = settings.text("soundGoodWeather");
  soundNormalWeather = settings.text("soundNormalWeather");
  soundBadWeather = settings.text("soundBadWeather");
}

void SoundStore::declareRefs(engine::RefBinder& refs) {
  refs.bind("musicSource", musicSource);
  refs.bind("SFXSource", SFXSource);
}

void SoundStore::PlaySoundHome() {
  // The 1 is the fallback when no effects volume is stored. This step comes before the music
  // check, so a missing music output does not stop it.
  if (SFXSource) SFXSource->setVolume(scene().engine().prefs().getFloat(Config::SFX_VOLUME, 1));
  if (!musicSource) return;
  musicSource->setClip(soundHome);
  musicSource->play();
}

}  // namespace ff
