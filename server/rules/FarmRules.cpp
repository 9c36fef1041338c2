/*
 * Works out a plot's state from its sowing time and the caller's clock, so no timer has to run.
 * remainingSeconds is the base: status reads zero seconds as ripe, and careOpen builds on status.
 */
#include "rules/FarmRules.hpp"

#include <algorithm>
#include <cmath>

namespace ff::server {

PlotStatus FarmRules::status(const PlotState& plot, const PlantSpec& plant, std::int64_t now) {
  if (!plot.sown) return PlotStatus::Empty;
  return remainingSeconds(plot, plant, now) == 0 ? PlotStatus::Ripe : PlotStatus::Growing;
}

std::int64_t FarmRules::remainingSeconds(const PlotState& plot, const PlantSpec& plant, std::int64_t now) {
  // Zero here does not mean ripe, which is why status tests sown first.
  if (!plot.sown) return 0;
  const std::int64_t ripeAt = plot.plantedAt + std::max(0, plant.timeMaturitySeconds);
  return std::max<std::int64_t>(0, ripeAt - now);
}

bool FarmRules::careOpen(const PlotState& plot, const PlantSpec& plant, std::int64_t now) {
  return status(plot, plant, now) == PlotStatus::Growing && (!plot.watered || !plot.fertilized);
}

int FarmRules::yield(const PlantSpec& plant, const PlotState& plot) {
  // The bonuses are added before the weather multiplies: a quantity of 10 with both marks at
  // efficiency 1.2 gives 10 × 1.5 × 1.2 = 18.
  const double care = 1.0 + (plot.watered ? kWateredBonus : 0.0) + (plot.fertilized ? kFertilizedBonus : 0.0);
  const double amount = plant.harvestQuantity * care * Weather::byId(plot.weatherId).efficiency;
  return std::max(1, static_cast<int>(std::lround(amount)));
}

}  // namespace ff::server
