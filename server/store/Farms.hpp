/*
 * Declares the rows of the farm tables and the queries that fill and change them. spec() and
 * state() translate rows into the types of FarmRules, so the rules work without the database.
 */
#pragma once

#include "db/Connection.hpp"
#include "rules/FarmRules.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::server {

struct PlantRow {
  std::int64_t id = 0;
  std::string plantCode;
  std::string plantName;
  std::string description;
  std::int64_t seedItemId = 0;
  std::int64_t goodsItemId = 0;
  int isDefault = 0;
  int harvestQuantity = 0;
  int timeMaturity = 0;
  int purchase = 0;
  int sell = 0;
  int expPoint = 0;

  // PlantSpec takes the maturity time before the harvest quantity, the reverse of the order above.
  // Both are int, so a swap would still compile.
  PlantSpec spec() const { return {timeMaturity, harvestQuantity, expPoint}; }
};

struct LandRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::string season;
  int level = 1;
  int expPoint = 0;
  std::int64_t tokenId = 0;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

struct PlotRow {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::int64_t landId = 0;
  int plotIndex = 0;
  // Has a value only on a sown plot. Farms::sow and Farms::clear set and reset plantedAt and
  // weatherId in the same statement as the plant.
  std::optional<PlantRow> plant;
  std::optional<std::int64_t> plantedAt;
  bool watered = false;
  bool fertilized = false;
  std::optional<int> weatherId;

  // An absent weather becomes 0, which Weather::byId answers with the normal weather and its
  // factor of 1.0.
  PlotState state() const {
    return {plant.has_value(), plantedAt.value_or(0), watered, fertilized, weatherId.value_or(0)};
  }
};

// Lands, plots and plants.
class Farms {
 public:
  static std::optional<PlantRow> defaultPlant(Connection& c);
  static std::optional<PlantRow> plant(Connection& c, std::int64_t plantId);
  static LandRow land(Connection& c, std::int64_t userId);
  static std::vector<PlotRow> plots(Connection& c, std::int64_t userId);
  static std::optional<PlotRow> plot(Connection& c, std::int64_t userId, std::int64_t plotId);

  static void sow(Connection& c, std::int64_t plotId, std::int64_t plantId, std::int64_t now, int weatherId);
  static void care(Connection& c, std::int64_t plotId, bool watered, bool fertilized);
  // Empties the plot but keeps its row, so the id and the plot index stay the same for the next
  // sowing.
  static void clear(Connection& c, std::int64_t plotId);
  static void setLandProgress(Connection& c, std::int64_t landId, int level, int exp, std::int64_t now);
  // Position in the land ranking: by level, then experience, then the older land.
  static int rank(Connection& c, std::int64_t landId);
};

}  // namespace ff::server
