/*
 * Turns a weather record, or its absence, into text, pictures, rain and sound on the widgets given
 * at construction. The pictures are looked up by effect name, the sound by type. A key that the
 * sound table lacks leaves the earlier clip in place, and that clip is played again.
 */
#include "screens/LandWeatherView.hpp"

#include "tables/BgImageWeather.hpp"
#include "tables/SoundWeather.hpp"

namespace ff::screens {
namespace {

constexpr std::string_view kBadWeather = "Bad Weather";
constexpr std::string_view kNormalWeather = "Normal Weather";
constexpr std::string_view kDefaultSound = "default";

// A name the table lacks leaves the picture as it is.
void setSprite(engine::Image& image, const std::optional<std::string>& sprite) {
  if (sprite) image.setSprite(*sprite);
}

}  // namespace

void LandWeatherView::show(const Ref<LandWeatherModel>& weather, float musicVolume) {
  if (weather) {
    w_.showWeather->setActive(true);
    w_.weather->setText(weather->effectName);
    setSprite(*w_.bgWeather, BgImageWeather::GetBgImageWeather(weather->effectName));
    setSprite(*w_.bgLand, BgImageWeather::GetBgLand(weather->effectName));
    playSound(weather->type, musicVolume);
    // The match is exact: "Bad Weather" turns the rain on, and any other name, "Normal Weather"
    // included, turns it off.
    w_.badWeatherAnimation->setActive(weather->effectName == kBadWeather);
    return;
  }
  // No weather: the rain keeps whatever it showed.
  w_.showWeather->setActive(false);
  setSprite(*w_.bgLand, BgImageWeather::GetBgLand(kNormalWeather));
  setSprite(*w_.bgWeather, BgImageWeather::GetBgImageWeather(kNormalWeather));
  playSound(kDefaultSound, musicVolume);
}

void LandWeatherView::playSound(std::string_view key, float musicVolume) {
  engine::AudioSource& source = *w_.soundWeather;
  if (auto clip = SoundWeather::GetSoundWeather(key)) source.setClip(*clip);
  source.play();
  source.setVolume(musicVolume);
}

}  // namespace ff::screens
