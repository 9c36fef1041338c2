/*
 * Computes a land's weather from its id and the time instead of storing it. The land and the
 * period are mixed into a roll from 0 to 99, which is compared with the running sum of the
 * probabilities.
 */
#include "rules/Weather.hpp"

namespace ff::server {

namespace {

constexpr WeatherEffect kGood{1, "Good Weather", "GOOD", "Sun and soft rain: harvests yield a fifth more.",
                              "good", 1.2, 25};
constexpr WeatherEffect kNormal{2, "Normal Weather", "NORMAL", "An ordinary day on the farm.", "normal", 1.0, 50};
// Its probability is not read when rolling: bad weather takes the rolls the other two leave, 75 to
// 99, so the three numbers must add up to 100.
constexpr WeatherEffect kBad{3, "Bad Weather", "BAD", "Storms: harvests yield less.", "bad", 0.7, 25};

// A fixed mix of the land and the period (splitmix64), so the weather needs no storage.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

const WeatherEffect& Weather::good() { return kGood; }
const WeatherEffect& Weather::normal() { return kNormal; }
const WeatherEffect& Weather::bad() { return kBad; }

const WeatherEffect& Weather::byId(int id) {
  if (id == kGood.id) return kGood;
  if (id == kBad.id) return kBad;
  return kNormal;
}

const WeatherEffect& Weather::at(std::int64_t landId, std::int64_t unixSeconds) {
  // Seconds 1200 to 1799 all give period 2, and every time before zero shares period -1.
  const std::int64_t period = unixSeconds >= 0 ? unixSeconds / kPeriodSeconds : -1;
  // Unsigned arithmetic lets the product wrap without undefined behaviour.
  const auto roll = static_cast<int>(mix(static_cast<std::uint64_t>(landId) * 1000003u ^
                                         static_cast<std::uint64_t>(period)) % 100);
  if (roll < kGood.probability) return kGood;
  if (roll < kGood.probability + kNormal.probability) return kNormal;
  return kBad;
}

}  // namespace ff::server
