/*
 * Runs a player's farm: sowing, watering and fertilising, harvesting, and the views of plots,
 * weather, land rank, plants and levels. Growth is not advanced by any step here; ripeness and
 * remaining time are worked out by FarmRules from the plot's stored state, its plant and the
 * current time, so each handler reads the clock once and uses that moment throughout. Changing
 * routes check the plot first, write inside one database write and then push reload messages.
 * Harvesting one plot and harvesting all of them share harvestPlot.
 */
#include "api/FarmApi.hpp"

#include "api/Mappers.hpp"
#include "rules/LevelTable.hpp"
#include "rules/Weather.hpp"

#include <fmt/format.h>

namespace ff::server {

namespace {

// Searches by user and plot together and throws when nothing is found. An empty plot is a valid
// result, so callers must test plant before they use it.
PlotRow requirePlot(Connection& c, std::int64_t userId, std::int64_t plotId) {
  auto plot = Farms::plot(c, userId, plotId);
  if (!plot) throw ApiError(code::kNotFound, fmt::format("You have no plot {}", plotId));
  return *plot;
}

// Harvests one ripe plot into the warehouse; the land and the player gain the plant's experience.
QuantityHavestModel harvestPlot(Connection& c, const PlotRow& plot, std::int64_t userId, std::int64_t now) {
  // Dereferenced without a test: callers must already have made sure that the plot has a plant and
  // that it is ripe.
  const PlantRow& plant = *plot.plant;
  const int quantity = FarmRules::yield(plant.spec(), plot.state());
  Items::add(c, userId, plant.goodsItemId, quantity, now, "harvest");
  // The land is read again for each plot because harvestAll calls this in a loop. With 10
  // experience and two plots worth 5 each, the second call must start from 15; a row loaded before
  // the loop would store 15 twice and lose 5, level changes aside.
  const LandRow land = Farms::land(c, userId);
  const auto progress = LevelTable::gain({land.level, land.expPoint}, plant.expPoint);
  // The land receives the new level and experience as final values worked out above, while the
  // player's experience below is passed as an amount to add.
  Farms::setLandProgress(c, land.id, progress.level, progress.exp, now);
  Users::addExp(c, userId, plant.expPoint, now);
  // Clearing comes after the yield and experience have been taken from the plant. The plot passed
  // in is the caller's copy, so its index can still be read for the answer.
  Farms::clear(c, plot.id);
  QuantityHavestModel model;
  model.harvestQuantity = quantity;
  model.plotIndex = plot.plotIndex;
  return model;
}

// Sowing uses this as well, because it takes a seed from the player's items besides changing the
// land.
void pushHarvest(RequestContext& request) {
  request.push("reloadLand");
  request.push("reloadWarehouse");
  request.push("reloadInventory");
}

}  // namespace

void FarmApi::bind(ApiRouter& router) {
  router.get("user-plot/detail", [this](RequestContext& r) { return plots(r); });
  router.get("user-plot/weather", [this](RequestContext& r) { return weather(r); });
  router.get("user-plot/remaining-time-harves-plot", [this](RequestContext& r) { return remainingTime(r); });
  router.get("farm-user-land/rank/detail", [this](RequestContext& r) { return landRank(r); });
  router.get("plant/get-default", [this](RequestContext& r) { return defaultPlant(r); });
  router.get("maps-level", [this](RequestContext& r) { return levels(r); });
  router.post("user-plot/harvest", [this](RequestContext& r) { return harvest(r); });
  router.post("user-plot/harvest-all", [this](RequestContext& r) { return harvestAll(r); });
  router.post("user-plot/forest", [this](RequestContext& r) { return sow(r); });
  router.post("user-plot/watere-fertilizer-status", [this](RequestContext& r) { return care(r); });
}

Reply FarmApi::plots(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t now = s_.clock.now();
  return s_.db.read([&](Connection& c) {
    const LandRow land = Farms::land(c, caller.userId);
    DataLandModel model;
    model.userPlots = Mappers::list<LandModel>();
    for (const auto& plot : Farms::plots(c, caller.userId)) model.userPlots->push_back(Mappers::plot(plot, land, now));
    model.userLandLevel = land.level;
    model.userLandExpPoint = land.expPoint;
    // The threshold belongs to the land's current level, so the client can set it beside the
    // experience reported above.
    model.levelUpEpx = LevelTable::levelUpExp(land.level);
    return Reply::of(model);
  });
}

Reply FarmApi::weather(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t now = s_.clock.now();
  const LandRow land = s_.db.read([&](Connection& c) { return Farms::land(c, caller.userId); });
  // The weather is worked out from the land's id and the time, so nothing but the land has to be
  // read from the database.
  const WeatherEffect& effect = Weather::at(land.id, now);
  LandWeatherModel model;
  model.id = effect.id;
  model.effectName = std::string(effect.effectName);
  model.effectCode = std::string(effect.effectCode);
  model.description = std::string(effect.description);
  model.type = std::string(effect.type);
  model.efficiency = static_cast<float>(effect.efficiency);
  model.probability = effect.probability;
  // Rounds the time down to the start of the current weather period. If a period lasted 3600
  // seconds, a time of 7300 would give 7300 - 100 = 7200. Both times in the answer therefore stay
  // the same until the period changes.
  const std::int64_t periodStart = now - now % Weather::kPeriodSeconds;
  model.createdAt = Mappers::time(periodStart);
  model.updatedAt = Mappers::time(periodStart);
  return Reply::of(model);
}

Reply FarmApi::remainingTime(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t plotId = request.params().requireInt("userPlotId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  return s_.db.read([&](Connection& c) {
    const PlotRow plot = requirePlot(c, caller.userId, plotId);
    // An empty plot has no remaining time, so it is an error here rather than an answer of 0.
    if (!plot.plant) throw ApiError(code::kNotAllowed, fmt::format("Nothing grows on plot {}", plot.plotIndex));
    TimeToHavestModel model;
    model.remainingTimeToHarvest = static_cast<int>(FarmRules::remainingSeconds(plot.state(), plot.plant->spec(), now));
    return Reply::of(model);
  });
}

Reply FarmApi::landRank(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t landId = request.params().requireInt("userLandId", 1, INT32_MAX);
  return s_.db.read([&](Connection& c) {
    const LandRow land = Farms::land(c, caller.userId);
    // The land is found through the caller, and the id from the request is just compared with it.
    // Asking for another player's land therefore ends as not found instead of showing its rank.
    if (land.id != landId) throw ApiError(code::kNotFound, fmt::format("You have no land {}", landId));
    auto inRank = std::make_shared<UserlandInRankModel>();
    inRank->id = static_cast<int>(land.id);
    inRank->userId = static_cast<int>(land.userId);
    inRank->blockchainAddress = fmt::format("farmfight:land:{}", land.tokenId);
    inRank->season = land.season;
    inRank->isUnlock = 1;
    inRank->imageUrl = fmt::format("Sprites/Land_{}", land.season);
    inRank->tokenId = static_cast<int>(land.tokenId);
    inRank->level = land.level;
    inRank->expPoint = land.expPoint;
    inRank->createdAt = Mappers::time(land.createdAt);
    inRank->updatedAt = Mappers::time(land.updatedAt);
    RankUserLandModel model;
    model.userId = static_cast<int>(caller.userId);
    model.username = caller.username;
    model.land = inRank;
    model.rank = Farms::rank(c, land.id);
    return Reply::of(model);
  });
}

Reply FarmApi::defaultPlant(RequestContext& request) {
  request.caller();
  return s_.db.read([&](Connection& c) {
    auto plant = Farms::defaultPlant(c);
    if (!plant) throw ApiError(code::kNotFound, "There is no default plant");
    PlantModel model;
    model.id = static_cast<int>(plant->id);
    model.plantName = plant->plantName;
    // This is the item that sowing uses up, not the goods that a harvest adds to the warehouse.
    model.itemId = static_cast<int>(plant->seedItemId);
    model.plantCode = plant->plantCode;
    model.isDefault = plant->isDefault;
    model.description = plant->description;
    model.harvestQuantity = plant->harvestQuantity;
    model.timeMaturity = plant->timeMaturity;
    model.purchase = plant->purchase;
    model.sell = plant->sell;
    model.expPoint = plant->expPoint;
    return Reply::of(model);
  });
}

// Built from the rules table alone, without a database read; id and level carry the same number.
Reply FarmApi::levels(RequestContext& request) {
  request.caller();
  std::vector<Ref<SettingMapModel>> rows;
  for (const auto& row : LevelTable::rows()) {
    auto model = std::make_shared<SettingMapModel>();
    model->id = row.level;
    model->title = std::string(row.title);
    model->level = row.level;
    model->levelUpExp = row.levelUpExp;
    model->image = fmt::format("Sprites/Level_{}", row.level);
    rows.push_back(model);
  }
  return Reply::of(rows);
}

Reply FarmApi::harvest(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t plotId = request.params().requireInt("id", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    const PlotRow plot = requirePlot(c, caller.userId, plotId);
    // This test and the ripeness test below must both stand before harvestPlot, which relies on
    // them. It also stops a repeated request once the first one has cleared the plot.
    if (!plot.plant) throw ApiError(code::kNotAllowed, fmt::format("Nothing grows on plot {}", plot.plotIndex));
    const auto left = FarmRules::remainingSeconds(plot.state(), plot.plant->spec(), now);
    if (left > 0) {
      throw ApiError(code::kNotReady, fmt::format("Plot {} is not ripe yet: {} s to go", plot.plotIndex, left));
    }
    return Reply::of(harvestPlot(c, plot, caller.userId, now));
  });
  pushHarvest(request);
  return reply;
}

Reply FarmApi::harvestAll(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    std::vector<Ref<QuantityHavestModel>> harvested;
    for (const auto& plot : Farms::plots(c, caller.userId)) {
      // Empty and unripe plots are passed over without an error. The plant is tested first because
      // status needs its spec.
      if (!plot.plant || FarmRules::status(plot.state(), plot.plant->spec(), now) != PlotStatus::Ripe) continue;
      harvested.push_back(std::make_shared<QuantityHavestModel>(harvestPlot(c, plot, caller.userId, now)));
    }
    // An empty result is reported as an error rather than an empty list; no plot has been
    // harvested at this point.
    if (harvested.empty()) throw ApiError(code::kNotReady, "No plot is ripe yet");
    return Reply::of(harvested);
  });
  pushHarvest(request);
  return reply;
}

Reply FarmApi::sow(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t plantId = request.params().requireInt("plantId", 1, INT32_MAX);
  const std::int64_t plotId = request.params().requireInt("plotId", 1, INT32_MAX);
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    auto plant = Farms::plant(c, plantId);
    if (!plant) throw ApiError(code::kNotFound, fmt::format("There is no plant {}", plantId));
    const PlotRow plot = requirePlot(c, caller.userId, plotId);
    if (plot.plant) throw ApiError(code::kConflict, fmt::format("Plot {} is already sown", plot.plotIndex));
    auto seeds = Items::stackOfItem(c, caller.userId, plant->seedItemId);
    // The seed is taken after the plant and the plot have been checked, so an unknown plant or an
    // occupied plot costs the player nothing.
    if (!seeds || !Items::take(c, caller.userId, seeds->id, 1, now, "sowing")) {
      throw ApiError(code::kNotEnoughStock, "You have no seeds left: buy seeds in the shop");
    }
    const LandRow land = Farms::land(c, caller.userId);
    // The id of the weather at this moment is stored with the plot, so the plot keeps the weather
    // it was sown in when the period changes.
    Farms::sow(c, plot.id, plant->id, now, Weather::at(land.id, now).id);
    // The plot is read again because the copy above dates from before the sowing and has no plant.
    return Reply::of(*Mappers::plot(requirePlot(c, caller.userId, plotId), land, now));
  });
  pushHarvest(request);
  return reply;
}

Reply FarmApi::care(RequestContext& request) {
  const Caller& caller = request.caller();
  const std::int64_t plotId = request.params().requireInt("userPlotId", 1, INT32_MAX);
  // Both flags must be sent, each as 0 or 1; a request with two zeros is refused below before the
  // database is used.
  const bool water = request.params().requireInt("isWatered", 0, 1) == 1;
  const bool fertilize = request.params().requireInt("isFertilized", 0, 1) == 1;
  if (!water && !fertilize) throw ApiError(code::kBadRequest, "Say what to do: isWatered or isFertilized must be 1");
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    const PlotRow plot = requirePlot(c, caller.userId, plotId);
    if (!plot.plant) throw ApiError(code::kNotAllowed, fmt::format("Nothing grows on plot {}", plot.plotIndex));
    // Tested before the two flags, so the owner of a ripe plot is told to harvest it even if it
    // was already watered.
    if (FarmRules::status(plot.state(), plot.plant->spec(), now) == PlotStatus::Ripe) {
      throw ApiError(code::kNotAllowed, fmt::format("Plot {} is ripe: harvest it", plot.plotIndex));
    }
    // A request for both is refused as a whole if either is already done: on a watered plot,
    // asking for water and fertiliser ends here and fertilises nothing.
    if (water && plot.watered) throw ApiError(code::kConflict, fmt::format("Plot {} is already watered", plot.plotIndex));
    if (fertilize && plot.fertilized) {
      throw ApiError(code::kConflict, fmt::format("Plot {} is already fertilised", plot.plotIndex));
    }
    // The call is given the final state of both flags, so the old values are merged in. On a
    // watered plot a request to fertilise alone passes true and true; without the merge it would
    // pass false for the water.
    Farms::care(c, plot.id, plot.watered || water, plot.fertilized || fertilize);
    return Reply::of(*Mappers::plot(requirePlot(c, caller.userId, plotId), Farms::land(c, caller.userId), now));
  });
  // Care uses up no items, so the land is the one thing the client has to reload.
  request.push("reloadLand");
  return reply;
}

}  // namespace ff::server
