#pragma once

#include <cstdint>
#include <string_view>

namespace ff::server {

// The weather of a land changes every period. Each kind has its yield factor and the sound key the
// client plays.
struct WeatherEffect {
  int id;
  std::string_view effectName;
  std::string_view effectCode;
  std::string_view description;
  std::string_view type;
  double efficiency;
  int probability;  // percent of periods with this weather
};

class Weather {
 public:
  static constexpr std::int64_t kPeriodSeconds = 600;

  static const WeatherEffect& good();
  static const WeatherEffect& normal();
  static const WeatherEffect& bad();
  // By id; the normal weather for an unknown id.
  static const WeatherEffect& byId(int id);

  // The weather of one land during the period that holds `unixSeconds`: the same answer for the
  // whole period, different lands see different weather.
  static const WeatherEffect& at(std::int64_t landId, std::int64_t unixSeconds);
};

}  // namespace ff::server
