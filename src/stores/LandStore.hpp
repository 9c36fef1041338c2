#pragma once

#include "models/FarmModels.hpp"
#include "reactive/State.hpp"

#include <optional>

namespace ff {

class HttpTransport;

using LandCommonProps = reactive::State<reactive::props::Loading, reactive::props::Success, reactive::props::Message>;

// The whole farm: plots, land level and experience.
struct LandState : reactive::State<reactive::props::StateName, reactive::props::Success, reactive::props::Loading,
                                   reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<DataLandModel>> DataLand{this};
};
// Watched by the land screen; no action writes it.
struct LandDetailState : LandCommonProps {
  using State::State;
  reactive::Observable<Ref<LandModel>> Land{this};
};
// The plot last harvested and what it yielded.
struct LandHarvestOneState : LandCommonProps {
  using State::State;
  reactive::Observable<std::optional<int>> id{this};
  reactive::Observable<Ref<QuantityHavestModel>> quantityHavest{this};
};
// The plot as returned after sowing.
struct LandPlantingState : LandCommonProps {
  using State::State;
  reactive::Observable<Ref<LandModel>> Land{this};
};
// The plot as returned after watering or fertilising.
struct LandActionState : LandCommonProps {
  using State::State;
  reactive::Observable<Ref<LandModel>> Land{this};
};
struct LandHarvestAllState : LandCommonProps {
  using State::State;
};
struct LandWeatherState : LandCommonProps {
  using State::State;
  reactive::Observable<Ref<LandWeatherModel>> LandWeather{this};
};
struct TimeToHavestState : LandCommonProps {
  using State::State;
  reactive::Observable<Ref<TimeToHavestModel>> TimeToHavest{this};
};
struct RankUserLandState : reactive::State<reactive::props::Success, reactive::props::Loading,
                                           reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<RankUserLandModel>> RankUserLand{this};
};

// Every server call of the farm. Failures of the store's own code are logged, not left to escape.
// The harvest of all plots and the weather never raise Loading: the land screen keeps its busy
// indicator for the calls the player waits on.
class LandStore {
 public:
  explicit LandStore(HttpTransport& http);
  LandStore(const LandStore&) = delete;
  LandStore& operator=(const LandStore&) = delete;

  void getLandDetail(bool showLoading);
  void harvestLand(int id, bool showLoading);
  void harvestLandAll();
  void plantingLand(int plantId, int plotId, bool showLoading);
  void ActionLand(int userPlotId, int isWatered, int isFertilized, bool showLoading);
  void getLandWeather();
  void getTimeToHavest(int userPlotId, bool showLoading);
  void getRankUserLand(int userLandId);

  // The state objects whose failure the land screen shows and then empties, so that the same
  // failure is not shown twice.
  enum class Outcome { Land, LandDetail, HarvestOne, HarvestAll, Planting, Action, TimeToHavest, RankUserLand };
  void clearFailureText(Outcome outcome);
  // Empties the outcome of the last single harvest once the land screen has acted on it, so that a
  // later change of the harvest state does not act on the same harvest again.
  void forgetHarvest();

  const LandState& State = state_;
  const ff::LandDetailState& LandDetailState = landDetailState_;
  const ff::LandHarvestOneState& LandHarvestOneState = landHarvestOneState_;
  const ff::LandPlantingState& LandPlantingState = landPlantingState_;
  const ff::LandActionState& LandActionState = landActionState_;
  const ff::LandHarvestAllState& LandHarvestAllState = landHarvestAllState_;
  const ff::LandWeatherState& LandWeatherState = landWeatherState_;
  const ff::TimeToHavestState& TimeToHavestState = timeToHavestState_;
  const ff::RankUserLandState& RankUserLandState = rankUserLandState_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  LandState state_{lifetime_};
  ff::LandDetailState landDetailState_{lifetime_};
  ff::LandHarvestOneState landHarvestOneState_{lifetime_};
  ff::LandPlantingState landPlantingState_{lifetime_};
  ff::LandActionState landActionState_{lifetime_};
  ff::LandHarvestAllState landHarvestAllState_{lifetime_};
  ff::LandWeatherState landWeatherState_{lifetime_};
  ff::TimeToHavestState timeToHavestState_{lifetime_};
  ff::RankUserLandState rankUserLandState_{lifetime_};
};

}  // namespace ff
