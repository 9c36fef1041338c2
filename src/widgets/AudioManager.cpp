/*
 * Feeds a music output and an effects output with clips named in the layout settings. The stored
 * music volume is read when start() runs, while the stored effects volume is read again for each
 * effect, so a level set through ChangeVolumeSFX lasts only until the next PlaySFXSource call that
 * has a clip to play.
 */
#include "widgets/AudioManager.hpp"

#include "models/Config.hpp"
#include "engine/Engine.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"

namespace ff {

void AudioManager::configure(const engine::Settings& settings) {
  background = settings.text("background");
  badWeatherBackground = settings.text("badWeatherBackground");
  goodWeatherBackground = settings.text("goodWeatherBackground");
  soundButton = settings.text("soundButton");
  soundThroughTheGameScreen = settings.text("soundThroughTheGameScreen");
  soundWinPVE = settings.text("soundWinPVE");
  soundLosePVE = settings.text("soundLosePVE");
  succesBuyShop = settings.text("succesBuyShop");
}

void AudioManager::declareRefs(engine::RefBinder& refs) {
  refs.bind("musicSource", musicSource);
  refs.bind("SFXSource", SFXSource);
}

AudioManager* AudioManager::inScene(const engine::Scene& scene) {
  engine::GameObject* tagged = scene.findWithTag(kTag);
  // Null covers both a scene without the tag and a tagged object that lacks this component.
  return tagged ? tagged->getComponent<AudioManager>() : nullptr;
}

void AudioManager::start() {
  // Without a background clip the music output stays silent.
  if (background.empty() || !musicSource) return;
  musicSource->setClip(background);
  musicSource->setVolume(scene().engine().prefs().getFloat(Config::MUSIC_VOLUME, 1));
  musicSource->play();
}

void AudioManager::PlaySFXSource(const std::string& clip) {
  if (!SFXSource || clip.empty()) return;
  SFXSource->setVolume(scene().engine().prefs().getFloat(Config::SFX_VOLUME, 1));
  SFXSource->playOneShot(clip);
}

// Changes the output only and stores no preference, so start() would go back to the stored level.
void AudioManager::ChangeVolumeMusic(float volume) {
  if (musicSource) musicSource->setVolume(volume);
}

void AudioManager::ChangeVolumeSFX(float volume) {
  if (SFXSource) SFXSource->setVolume(volume);
}

}  // namespace ff
