#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ff {

// The weather's two pictures by its name ("Good Weather", "Bad Weather", "Normal Weather"): the
// plate behind the weather name and the farm's background. Any other name finds nothing.
class BgImageWeather {
 public:
  static std::optional<std::string> GetBgImageWeather(std::string_view effectName);
  static std::optional<std::string> GetBgLand(std::string_view effectName);
};

}  // namespace ff
