#include "engine/Preferences.hpp"
#include "models/Config.hpp"
#include "stores/DefaultPlantStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/WareHouseStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::outcomeOnly;
using test::probe;

// Shared plot record: spliced into a detail reply as a one-element userPlots array and used alone
// as the reply to planting, watering and fertilising. plotDigest turns it into "12 3 Rice"; status
// is not part of that text.
constexpr const char* kPlot = R"({"id":12,"plotIndex":3,"status":1,"plantName":"Rice"})";
std::string plotDigest(const LandModel& l) { return fmt::format("{} {} {}", l.id, l.plotIndex, l.plantName); }

struct FarmStoresTest : test::StoreActionFixture {
  void finish() {
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
  }

  // Declared before the stores because two of them receive it in their initializers; members are
  // built in this order and destroyed in reverse.
  engine::Preferences preferences;
  LandStore land{http};
  DefaultPlantStore plant{http, preferences};
  SettingMapStore settingMap{http, preferences};
  WareHouseStore wareHouse{http};
};

TEST_F(FarmStoresTest, EachLandActionSendsItsRequestAndWritesItsState) {
  // A row reads: label, call, probe, HTTP method, target, request body, reply data, expected probe
  // text and whether Loading is raised; some rows go on with the outcome at the start, the phase
  // label and the result check. The reply column holds only what the other tests put under "data".
  // Several actions appear once with their loading argument true and once with false, which shows
  // in the Loading column. Ids are passed on as given: -1 goes out as userPlotId=-1.
  runTable({
      {"getLandDetail(true)", [&] { land.getLandDetail(true); },
       probe<LandState, DataLandModel>(land.State, &LandState::DataLand,
                                       [](const DataLandModel& d) {
                                         // userPlots can be null, in which case the text ends in
                                         // 0; the reply here has level 4 and one plot, giving "4
                                         // 1".
                                         return fmt::format("{} {}", d.userLandLevel, d.userPlots ? d.userPlots->size() : 0);
                                       }),
       "GET", "/api/user-plot/detail", "", std::string(R"({"userLandLevel":4,"userPlots":[)") + kPlot + "]}", "4 1",
       true, test::StartOutcome::Empty, true},
      // The push-triggered reload: no Loading, but the phase label all the same.
      {"getLandDetail(false)", [&] { land.getLandDetail(false); },
       probe<LandState, DataLandModel>(land.State, &LandState::DataLand,
                                       [](const DataLandModel& d) { return std::to_string(d.userLandLevel); }),
       "GET", "/api/user-plot/detail", "", R"({"userLandLevel":5})", "5", false, test::StartOutcome::Empty, true},
      // No result check: an absent record is a success with no quantity.
      {"harvestLand(12, false)", [&] { land.harvestLand(12, false); },
       probe<LandHarvestOneState, QuantityHavestModel>(
           land.LandHarvestOneState, &LandHarvestOneState::quantityHavest,
           [](const QuantityHavestModel& q) { return fmt::format("{} {}", q.harvestQuantity, q.plotIndex); }),
       "POST", "/api/user-plot/harvest", R"({"id":12})", R"({"harvestQuantity":8,"plotIndex":3})", "8 3", false,
       test::StartOutcome::Empty, false, false},
      {"harvestLand(4, true)", [&] { land.harvestLand(4, true); },
       probe<LandHarvestOneState, QuantityHavestModel>(land.LandHarvestOneState, &LandHarvestOneState::quantityHavest,
                                                       [](const QuantityHavestModel& q) { return std::to_string(q.harvestQuantity); }),
       "POST", "/api/user-plot/harvest", R"({"id":4})", R"({"harvestQuantity":2})", "2", true,
       test::StartOutcome::Empty, false, false},
      // Never raises Loading; an empty map makes the body {}.
      {"harvestLandAll", [&] { land.harvestLandAll(); }, outcomeOnly(land.LandHarvestAllState), "POST",
       "/api/user-plot/harvest-all", "{}", R"([{"harvestQuantity":1}])", "", false, test::StartOutcome::Empty, false,
       false},
      {"plantingLand", [&] { land.plantingLand(2, 12, true); },
       probe<LandPlantingState, LandModel>(land.LandPlantingState, &LandPlantingState::Land, plotDigest), "POST",
       "/api/user-plot/forest", R"({"plantId":2,"plotId":12})", kPlot, "12 3 Rice", true},
      {"ActionLand (water)", [&] { land.ActionLand(12, 1, 0, true); },
       probe<LandActionState, LandModel>(land.LandActionState, &LandActionState::Land, plotDigest), "POST",
       "/api/user-plot/watere-fertilizer-status", R"({"userPlotId":12,"isWatered":1,"isFertilized":0})", kPlot,
       "12 3 Rice", true},
      {"ActionLand (fertilise, no loading)", [&] { land.ActionLand(12, 0, 1, false); },
       probe<LandActionState, LandModel>(land.LandActionState, &LandActionState::Land, plotDigest), "POST",
       "/api/user-plot/watere-fertilizer-status", R"({"userPlotId":12,"isWatered":0,"isFertilized":1})", kPlot,
       "12 3 Rice", false},
      // Never raises Loading; no weather (null) is a success that shows none.
      {"getLandWeather", [&] { land.getLandWeather(); },
       probe<LandWeatherState, LandWeatherModel>(
           land.LandWeatherState, &LandWeatherState::LandWeather,
           [](const LandWeatherModel& w) { return fmt::format("{} {}", w.id, w.effectCode); }),
       "GET", "/api/user-plot/weather", "", R"({"id":3,"effectCode":"RAIN","efficiency":0.5})", "3 RAIN", false,
       test::StartOutcome::Empty, false, false},
      // The plot id goes into the path's query; no parameter map.
      {"getTimeToHavest(57, true)", [&] { land.getTimeToHavest(57, true); },
       probe<TimeToHavestState, TimeToHavestModel>(
           land.TimeToHavestState, &TimeToHavestState::TimeToHavest,
           [](const TimeToHavestModel& t) { return std::to_string(t.remainingTimeToHarvest); }),
       "GET", "/api/user-plot/remaining-time-harves-plot?userPlotId=57", "", R"({"remainingTimeToHarvest":90})", "90",
       true},
      {"getTimeToHavest(-1, false)", [&] { land.getTimeToHavest(-1, false); },
       probe<TimeToHavestState, TimeToHavestModel>(
           land.TimeToHavestState, &TimeToHavestState::TimeToHavest,
           [](const TimeToHavestModel& t) { return std::to_string(t.remainingTimeToHarvest); }),
       "GET", "/api/user-plot/remaining-time-harves-plot?userPlotId=-1", "", R"({"remainingTimeToHarvest":0})", "0",
       false},
      // Always raises Loading; no result check.
      {"getRankUserLand", [&] { land.getRankUserLand(8); },
       probe<RankUserLandState, RankUserLandModel>(
           land.RankUserLandState, &RankUserLandState::RankUserLand,
           [](const RankUserLandModel& r) { return fmt::format("{} {}", r.rank, r.land ? r.land->level : -1); }),
       "GET", "/api/farm-user-land/rank/detail?userLandId=8", "", R"({"rank":2,"land":{"level":6}})", "2 6", true,
       test::StartOutcome::Empty, false, false},
  });
}

TEST_F(FarmStoresTest, AHarvestRemembersThePlotAndTheDetailStateIsNeverWritten) {
  server.answerJson(R"({"success":1,"data":{"harvestQuantity":8}})");
  land.harvestLand(12, false);
  // The second argument is false, so Loading must stay down even right after the call, before
  // finish() has driven the request to its end.
  EXPECT_FALSE(land.LandHarvestOneState.Loading.peek());
  finish();
  // The reply names no plot, so 12 can only come from the argument of harvestLand.
  EXPECT_EQ(land.LandHarvestOneState.id.peek(), 12);
  // These results belong to other states: the detail goes to land.State and the weather to
  // LandWeatherState. LandDetailState must keep its starting values, with no outcome and no plot.
  land.getLandDetail(true);
  land.getLandWeather();
  finish();
  EXPECT_EQ(land.LandDetailState.Success.peek(), std::nullopt);
  EXPECT_EQ(land.LandDetailState.Land.peek(), nullptr);
}

TEST_F(FarmStoresTest, DefaultPlantAndLevelTableActionsWriteTheirStates) {
  runTable({
      {"getDefautPlant", [&] { plant.getDefautPlant(); },
       probe<DefaultPlantState, PlantModel>(plant.State, &DefaultPlantState::Plant,
                                            [](const PlantModel& p) { return fmt::format("{} {}", p.id, p.plantName); }),
       "GET", "/api/plant/get-default", "", R"({"id":2,"plantName":"Rice"})", "2 Rice", true},
      {"getSettingMap", [&] { settingMap.getSettingMap(); },
       probe<SettingMapState, std::vector<Ref<SettingMapModel>>>(
           settingMap.State, &SettingMapState::SettingMaps,
           [](const std::vector<Ref<SettingMapModel>>& rows) {
             // One "level:levelUpExp" piece per row, each with a trailing space, so the two levels
             // of the reply give "1:100 2:250 " and their order is checked as well.
             std::string out;
             for (const auto& r : rows) out += fmt::format("{}:{} ", r->level, r->levelUpExp);
             return out;
           }),
       "GET", "/api/maps-level", "", R"([{"level":1,"levelUpExp":100},{"level":2,"levelUpExp":250}])", "1:100 2:250 ",
       true},
  });
}

// The stored texts are the whole record, every field with absent values as null, written only on
// success: a later failure or an absent record keeps the earlier text.
TEST_F(FarmStoresTest, TheStoredPlantAndLevelTableChangeOnlyOnSuccess) {
  // The first successful pair of calls puts the reference texts in place; without them the checks
  // below could not tell a kept text from one never written.
  server.answerJson(R"({"success":1,"data":{"id":2,"plantName":"Rice","harvestQuantity":5}})");
  plant.getDefautPlant();
  finish();
  server.answerJson(R"({"success":1,"data":[{"id":1,"title":"One","level":1,"levelUpExp":100}]})");
  settingMap.getSettingMap();
  finish();
  // Compared as exact text, so field order and spacing count. Numbers the reply left out are
  // written too: itemId appears as 0.
  const std::string plantText =
      R"({"id":2,"plantName":"Rice","itemId":0,"plantCode":"","isDefault":0,"description":"","harvestQuantity":5,)"
      R"("timeMaturity":0,"purchase":0,"sell":0,"expPoint":0})";
  // The reply also lacks the three timestamps, and those are stored as null rather than dropped.
  const std::string tableText =
      R"([{"id":1,"title":"One","level":1,"levelUpExp":100,"image":"","createdAt":null,"updatedAt":null,"deletedAt":null}])";
  EXPECT_EQ(preferences.getString(Config::PLANT_DEFAULT), plantText);
  EXPECT_EQ(preferences.getString(Config::SETTING_MAP), tableText);

  // Two different ways to miss a record: an envelope that reports success but carries null data,
  // and one that reports failure with a code. Both must end with Success false, unlike
  // harvestLand, which takes an absent record as a success.
  for (const char* reply : {R"({"success":1,"data":null})", R"({"success":0,"code":603,"message":"no"})"}) {
    // One answer is set for both requests of this pass, so finish() has to complete them before
    // the next pass replaces it.
    server.answerJson(reply);
    plant.getDefautPlant();
    settingMap.getSettingMap();
    finish();
    EXPECT_EQ(plant.State.Success.peek(), false) << reply;
    EXPECT_EQ(preferences.getString(Config::PLANT_DEFAULT), plantText) << reply;
    EXPECT_EQ(preferences.getString(Config::SETTING_MAP), tableText) << reply;
  }
  // The third way to fail is the HTTP status: with 500 the plant text must survive as well.
  server.answerJson("{}", 500);
  plant.getDefautPlant();
  finish();
  EXPECT_EQ(preferences.getString(Config::PLANT_DEFAULT), plantText);
}

TEST_F(FarmStoresTest, EachWarehouseActionSendsItsRequestAndWritesItsState) {
  // Writes each stack as id, "x", quantity and a space. A stack with quantity 0 is still listed,
  // so the page below gives "5x3 6x0 ".
  auto stacks = [](const std::vector<Ref<InventoryModel>>& list) {
    std::string out;
    for (const auto& s : list) out += fmt::format("{}x{} ", s->id, s->quantity);
    return out;
  };
  const char* page = R"({"total":2,"page":"1","pageSize":"100","data":[{"id":5,"quantity":3},{"id":6,"quantity":0}]})";
  // The goods and seed actions share one reply and differ in the isPlant query value and in the
  // state they fill, so target and probe together tell them apart.
  runTable({
      {"getWareHouseGood(true)", [&] { wareHouse.getWareHouseGood(true); },
       probe<WareHouseGoodState, std::vector<Ref<InventoryModel>>>(wareHouse.State, &WareHouseGoodState::ListInventory,
                                                                   stacks),
       "GET", "/api/storage/warehouse?page=1&pageSize=100&isPlant=goods", "", page, "5x3 6x0 ", true},
      {"getWareHouseGood(false)", [&] { wareHouse.getWareHouseGood(false); },
       probe<WareHouseGoodState, std::vector<Ref<InventoryModel>>>(wareHouse.State, &WareHouseGoodState::ListInventory,
                                                                   stacks),
       "GET", "/api/storage/warehouse?page=1&pageSize=100&isPlant=goods", "", page, "5x3 6x0 ", false},
      {"getWareHouseSeed(true)", [&] { wareHouse.getWareHouseSeed(true); },
       probe<WareHouseSeedState, std::vector<Ref<InventoryModel>>>(wareHouse.WareHouseSeedState,
                                                                   &WareHouseSeedState::ListInventory, stacks),
       "GET", "/api/storage/warehouse?page=1&pageSize=100&isPlant=seed", "", page, "5x3 6x0 ", true},
      {"getWareHouseSeed(false)", [&] { wareHouse.getWareHouseSeed(false); },
       probe<WareHouseSeedState, std::vector<Ref<InventoryModel>>>(wareHouse.WareHouseSeedState,
                                                                   &WareHouseSeedState::ListInventory, stacks),
       "GET", "/api/storage/warehouse?page=1&pageSize=100&isPlant=seed", "", page, "5x3 6x0 ", false},
      {"getItemWareHouseDetail", [&] { wareHouse.getItemWareHouseDetail(); },
       probe<DetailItemWareHouseState, DetailWareHouseModel>(
           wareHouse.DetailWareHouseState, &DetailItemWareHouseState::detailWarehouse,
           [](const DetailWareHouseModel& d) { return fmt::format("{} {}", d.itemCode, d.isPlant); }),
       "GET", "/api/storage/warehouse?page=1&pageSize=100&isPlant=seed", "", R"({"itemCode":"RICE","isPlant":2})",
       "RICE 2", true},
  });
}

TEST_F(FarmStoresTest, TheWarehouseStartsWithAFailedOutcomeAndNoMessage) {
  WareHouseStore fresh{http};
  // Success is false here before any request has been made, so false alone does not prove that a
  // request failed; LandDetailState, by contrast, starts with no outcome at all.
  EXPECT_EQ(fresh.State.Success.peek(), false);
  EXPECT_EQ(fresh.WareHouseSeedState.Success.peek(), false);
  EXPECT_EQ(fresh.DetailWareHouseState.Success.peek(), false);
  EXPECT_EQ(fresh.State.Message.peek(), "");
  EXPECT_EQ(fresh.State.ListInventory.peek(), nullptr);
}

}  // namespace
}  // namespace ff
