/*
 * Reads and writes lands, plots and plants over the caller's connection and turns the results into
 * plain structs. Plot reads share one SELECT that joins the plant, so a sown plot arrives with its
 * plant filled in. The updates go by plot or land id alone, while plot() is the lookup that ties a
 * plot to its user.
 */
#include "store/Farms.hpp"

#include "db/DbError.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// readPlant reads these by position, so both lists must change together and in the same order.
constexpr const char* kPlantColumns =
    "p.id, p.plant_code, p.plant_name, p.description, p.seed_item_id, p.goods_item_id, p.is_default, "
    "p.harvest_quantity, p.time_maturity, p.purchase, p.sell, p.exp_point";

// `at` is the index of the first plant column: 0 when plants are selected alone, 9 behind the plot
// columns.
PlantRow readPlant(Statement& s, int at) {
  PlantRow p;
  p.id = s.int64(at);
  p.plantCode = s.text(at + 1);
  p.plantName = s.text(at + 2);
  p.description = s.text(at + 3);
  p.seedItemId = s.int64(at + 4);
  p.goodsItemId = s.int64(at + 5);
  p.isDefault = s.int32(at + 6);
  p.harvestQuantity = s.int32(at + 7);
  p.timeMaturity = s.int32(at + 8);
  p.purchase = s.int32(at + 9);
  p.sell = s.int32(at + 10);
  p.expPoint = s.int32(at + 11);
  return p;
}

// The LEFT JOIN keeps empty plots in the result. Column 8, the IS NOT NULL test, tells them from
// sown ones.
const std::string kPlotSelect = fmt::format(
    "SELECT t.id, t.user_id, t.land_id, t.plot_index, t.planted_at, t.is_watered, t.is_fertilized, t.weather_id, "
    "t.plant_id IS NOT NULL, {} FROM plots t LEFT JOIN plants p ON p.id = t.plant_id",
    kPlantColumns);

PlotRow readPlot(Statement& s) {
  PlotRow row;
  row.id = s.int64(0);
  row.userId = s.int64(1);
  row.landId = s.int64(2);
  row.plotIndex = s.int32(3);
  row.plantedAt = s.optInt64(4);
  row.watered = s.int32(5) != 0;
  row.fertilized = s.int32(6) != 0;
  row.weatherId = s.optInt32(7);
  // On an empty plot the plant columns are all NULL, so they are skipped and plant stays nullopt,
  // which state() reports as not sown.
  if (s.int32(8) != 0) row.plant = readPlant(s, 9);
  return row;
}

}  // namespace

std::optional<PlantRow> Farms::defaultPlant(Connection& c) {
  // Ordering by id keeps the choice stable if several plants are marked as default.
  auto s = c.query(fmt::format("SELECT {} FROM plants p WHERE p.is_default = 1 ORDER BY p.id LIMIT 1", kPlantColumns));
  if (!s.step()) return std::nullopt;
  return readPlant(s, 0);
}

std::optional<PlantRow> Farms::plant(Connection& c, std::int64_t plantId) {
  auto s = c.query(fmt::format("SELECT {} FROM plants p WHERE p.id = ?1", kPlantColumns), plantId);
  if (!s.step()) return std::nullopt;
  return readPlant(s, 0);
}

LandRow Farms::land(Connection& c, std::int64_t userId) {
  auto s = c.query(
      "SELECT id, user_id, season, level, exp_point, token_id, created_at, updated_at FROM lands WHERE user_id = ?1",
      userId);
  // A missing land is treated as broken data and throws, unlike a missing plant or plot, which
  // gives nullopt.
  if (!s.step()) throw DbError("a user has no land row");
  return {s.int64(0), s.int64(1), s.text(2), s.int32(3), s.int32(4), s.int64(5), s.int64(6), s.int64(7)};
}

std::vector<PlotRow> Farms::plots(Connection& c, std::int64_t userId) {
  auto s = c.query(kPlotSelect + " WHERE t.user_id = ?1 ORDER BY t.plot_index", userId);
  std::vector<PlotRow> rows;
  while (s.step()) rows.push_back(readPlot(s));
  return rows;
}

std::optional<PlotRow> Farms::plot(Connection& c, std::int64_t userId, std::int64_t plotId) {
  // With the user in the condition, another user's plot gives the same nullopt as one that does
  // not exist.
  auto s = c.query(kPlotSelect + " WHERE t.id = ?1 AND t.user_id = ?2", plotId, userId);
  if (!s.step()) return std::nullopt;
  return readPlot(s);
}

// Sowing resets both care marks, so a new plant does not inherit the bonuses of the last one.
void Farms::sow(Connection& c, std::int64_t plotId, std::int64_t plantId, std::int64_t now, int weatherId) {
  c.run("UPDATE plots SET plant_id = ?2, planted_at = ?3, is_watered = 0, is_fertilized = 0, weather_id = ?4 "
        "WHERE id = ?1",
        plotId, plantId, now, weatherId);
}

// Both marks are written as given, so a caller that sets one must pass the present value of the
// other or it is lost.
void Farms::care(Connection& c, std::int64_t plotId, bool watered, bool fertilized) {
  c.run("UPDATE plots SET is_watered = ?2, is_fertilized = ?3 WHERE id = ?1", plotId, watered ? 1 : 0,
        fertilized ? 1 : 0);
}

void Farms::clear(Connection& c, std::int64_t plotId) {
  c.run("UPDATE plots SET plant_id = NULL, planted_at = NULL, is_watered = 0, is_fertilized = 0, weather_id = NULL "
        "WHERE id = ?1",
        plotId);
}

void Farms::setLandProgress(Connection& c, std::int64_t landId, int level, int exp, std::int64_t now) {
  c.run("UPDATE lands SET level = ?2, exp_point = ?3, updated_at = ?4 WHERE id = ?1", landId, level, exp, now);
}

int Farms::rank(Connection& c, std::int64_t landId) {
  // Counts the lands ahead and adds one. Lands 4, 7 and 9 with equal level and experience follow
  // each other in that order, since the id breaks ties and no two lands share a rank.
  auto s = c.query(
      "SELECT COUNT(*) + 1 FROM lands o, lands me WHERE me.id = ?1 AND "
      "(o.level > me.level OR (o.level = me.level AND o.exp_point > me.exp_point) OR "
      "(o.level = me.level AND o.exp_point = me.exp_point AND o.id < me.id))",
      landId);
  return s.step() ? s.int32(0) : 0;
}

}  // namespace ff::server
