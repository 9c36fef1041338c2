#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ff {

// The weather's sound by its sound key ("normal", "good", "bad", and "default" for no weather),
// as a resource path. Any other key finds nothing, and the land screen keeps its clip.
class SoundWeather {
 public:
  static std::optional<std::string> GetSoundWeather(std::string_view type);
};

}  // namespace ff
