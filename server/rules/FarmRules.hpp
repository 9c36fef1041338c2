#pragma once

#include "rules/Weather.hpp"

#include <cstdint>
#include <optional>

namespace ff::server {

// What a plant needs and gives; the server's plant rows carry these numbers.
struct PlantSpec {
  int timeMaturitySeconds;
  int harvestQuantity;
  int expPoint;
};

// One plot as the rules see it.
struct PlotState {
  bool sown = false;
  std::int64_t plantedAt = 0;
  bool watered = false;
  bool fertilized = false;
  int weatherId = 0;  // the weather when it was sown
};

enum class PlotStatus { Empty = 0, Growing = 1, Ripe = 2 };

// Sowing, growth, care and harvest of a plot. Watering and fertilising are optional care marks that
// raise the yield; the weather of the period in which a plot was sown scales it.
class FarmRules {
 public:
  static constexpr double kWateredBonus = 0.2;
  static constexpr double kFertilizedBonus = 0.3;
  static constexpr int kPlotsPerLand = 8;

  static PlotStatus status(const PlotState& plot, const PlantSpec& plant, std::int64_t now);
  static std::int64_t remainingSeconds(const PlotState& plot, const PlantSpec& plant, std::int64_t now);
  // Care is offered while a growing plot still lacks a mark; then the client shows the timer.
  static bool careOpen(const PlotState& plot, const PlantSpec& plant, std::int64_t now);
  static int yield(const PlantSpec& plant, const PlotState& plot);
};

}  // namespace ff::server
