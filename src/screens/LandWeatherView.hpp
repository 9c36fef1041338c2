#pragma once

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/FarmModels.hpp"

#include <string>

namespace ff::screens {

// The land screen's weather: its name on a plate, the farm's background, the bad-weather rain and
// the weather sound at the stored music volume. Without a weather record (none yet, or the read
// failed) it shows the normal-weather pictures and plays the default sound.
class LandWeatherView {
 public:
  struct Widgets {
    engine::Handle<engine::Text> weather;
    engine::Handle<engine::Image> bgWeather;
    engine::Handle<engine::Image> bgLand;
    engine::Handle<engine::AudioSource> soundWeather;
    engine::Handle<engine::GameObject> showWeather;
    engine::Handle<engine::GameObject> badWeatherAnimation;
  };

  LandWeatherView() = default;
  explicit LandWeatherView(Widgets widgets) : w_(std::move(widgets)) {}

  // Shows `weather` (null: none), the sound at `musicVolume`.
  void show(const Ref<LandWeatherModel>& weather, float musicVolume);

 private:
  void playSound(std::string_view key, float musicVolume);

  Widgets w_;
};

}  // namespace ff::screens
