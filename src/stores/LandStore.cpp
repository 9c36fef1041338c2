/*
 * Sends the land screen's requests: reading the plots, harvesting, planting, tending, weather,
 * remaining time and rank. Each call hands action::start its own state object, so calls that
 * overlap do not mix their outcomes, and the success handler stores the reply there. Planting and
 * tending store the returned plot in their own state and leave state_.DataLand alone, so the full
 * list changes only through getLandDetail. Calls that turn the result check off take a completed
 * call as a success.
 */
#include "stores/LandStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string>

namespace ff {

namespace {
// Shared by every call in this file, so a change here alters the failure handling of all of them.
constexpr auto kLogged = action::Failures::Logged;
}

LandStore::LandStore(HttpTransport& http) : http_(http) {}

void LandStore::getLandDetail(bool showLoading) {
  action::start(action::on(state_), {.phaseLabel = true, .showLoading = showLoading, .otherFailures = kLogged},
                [this] { return http_.Get<DataLandModel>("user-plot/detail"); },
                [this](const Ref<DataLandModel>& land) { state_.DataLand = land; }, "LandStore.getLandDetail");
}

void LandStore::harvestLand(int id, bool showLoading) {
  action::start(action::on(landHarvestOneState_),
                {.showLoading = showLoading, .resultCheck = false, .otherFailures = kLogged},
                [this, id] { return http_.Post<QuantityHavestModel>("user-plot/harvest", Parameters{}.add("id", id)); },
                [this, id](const Ref<QuantityHavestModel>& quantity) {
                  // The id comes from the call, not from the reply, and is written first, so a
                  // reaction to quantityHavest that runs at once already reads the plot it belongs
                  // to.
                  landHarvestOneState_.id = id;
                  landHarvestOneState_.quantityHavest = quantity;
                },
                "LandStore.harvestLand");
}

// Loading is not raised and nothing of the reply is kept, so the harvested plots show up only
// after getLandDetail is called again.
void LandStore::harvestLandAll() {
  // An empty map, so the body is {} rather than null.
  action::start(action::on(landHarvestAllState_),
                {.loading = action::Loading::Never, .resultCheck = false, .otherFailures = kLogged},
                [this] { return http_.Post<RawJson>("user-plot/harvest-all", Parameters{}); }, action::noData,
                "LandStore.harvestLandAll");
}

void LandStore::plantingLand(int plantId, int plotId, bool showLoading) {
  action::start(action::on(landPlantingState_), {.showLoading = showLoading, .otherFailures = kLogged},
                [this, plantId, plotId] {
                  return http_.Post<LandModel>("user-plot/forest",
                                               Parameters{}.add("plantId", plantId).add("plotId", plotId));
                },
                [this](const Ref<LandModel>& land) { landPlantingState_.Land = land; }, "LandStore.plantingLand");
}

// Both marks go out as the integers passed in: ActionLand(7, 1, 0, true) sends userPlotId 7,
// isWatered 1 and isFertilized 0.
void LandStore::ActionLand(int userPlotId, int isWatered, int isFertilized, bool showLoading) {
  action::start(action::on(landActionState_), {.showLoading = showLoading, .otherFailures = kLogged},
                [this, userPlotId, isWatered, isFertilized] {
                  return http_.Post<LandModel>("user-plot/watere-fertilizer-status",
                                               Parameters{}
                                                   .add("userPlotId", userPlotId)
                                                   .add("isWatered", isWatered)
                                                   .add("isFertilized", isFertilized));
                },
                [this](const Ref<LandModel>& land) { landActionState_.Land = land; }, "LandStore.ActionLand");
}

void LandStore::getLandWeather() {
  // No weather (null) is an answer too: the land screen then shows none.
  action::start(action::on(landWeatherState_),
                {.loading = action::Loading::Never, .resultCheck = false, .otherFailures = kLogged},
                [this] { return http_.Get<LandWeatherModel>("user-plot/weather"); },
                [this](const Ref<LandWeatherModel>& weather) { landWeatherState_.LandWeather = weather; },
                "LandStore.getLandWeather");
}

void LandStore::getTimeToHavest(int userPlotId, bool showLoading) {
  // The path is built at the call with the id in its query string, so plot 42 ends in
  // "?userPlotId=42", and the request owns its copy of the text.
  action::start(action::on(timeToHavestState_), {.showLoading = showLoading, .otherFailures = kLogged},
                [this, path = "user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(userPlotId)] {
                  return http_.Get<TimeToHavestModel>(path);
                },
                [this](const Ref<TimeToHavestModel>& time) { timeToHavestState_.TimeToHavest = time; },
                "LandStore.getTimeToHavest");
}

void LandStore::getRankUserLand(int userLandId) {
  // The result check is off as for the weather, so the handler stores the rank as it comes and
  // does not look into it.
  action::start(action::on(rankUserLandState_), {.resultCheck = false, .otherFailures = kLogged},
                [this, path = "farm-user-land/rank/detail?userLandId=" + std::to_string(userLandId)] {
                  return http_.Get<RankUserLandModel>(path);
                },
                [this](const Ref<RankUserLandModel>& rank) { rankUserLandState_.RankUserLand = rank; },
                "LandStore.getRankUserLand");
}

// Empties one Message and leaves Success and the data as they were. The switch has no default, so
// an Outcome without a case changes nothing; a new enumerator needs its own case here.
void LandStore::clearFailureText(Outcome outcome) {
  switch (outcome) {
    case Outcome::Land: state_.Message = ""; break;
    case Outcome::LandDetail: landDetailState_.Message = ""; break;
    case Outcome::HarvestOne: landHarvestOneState_.Message = ""; break;
    case Outcome::HarvestAll: landHarvestAllState_.Message = ""; break;
    case Outcome::Planting: landPlantingState_.Message = ""; break;
    case Outcome::Action: landActionState_.Message = ""; break;
    case Outcome::TimeToHavest: timeToHavestState_.Message = ""; break;
    case Outcome::RankUserLand: rankUserLandState_.Message = ""; break;
  }
}

// Drops only the outcome of the single harvest; id and quantityHavest keep their last values, so a
// screen should test Success before it reads them.
void LandStore::forgetHarvest() { landHarvestOneState_.Success = std::nullopt; }

}  // namespace ff
