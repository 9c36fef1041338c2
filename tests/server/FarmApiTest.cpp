/*
 * Drives the farm endpoints over HTTP against an in-process server, from sowing through care and
 * ripening to the harvest in the warehouse. Requests go through an ApiClient; ok<T> unwraps an
 * accepted answer and refusal yields the error code of a rejected one. Ripening depends on a clock
 * the tests move by hand, so sowing, advancing and harvesting must keep their order. The last test
 * restarts the server on one database with a shared clock, to show which growth time applies to a
 * plot sown earlier.
 */
#include "TestSupport.hpp"

namespace ff::server::test {
namespace {

// GoogleTest builds a new fixture for each test, so seeds, plots and clock changes do not leak
// from one test to the next.
class FarmApi : public ::testing::Test {
 protected:
  void SetUp() override { alice = server.player("alice"); }

  // Fetches the farm again on each call, so the result reflects the latest request and clock
  // change. The index counts from zero while plotIndex counts from one: plot(0) has plotIndex 1.
  // An index past the end makes at() throw.
  Ref<LandModel> plot(int index) {
    auto land = ok<DataLandModel>(alice->get("user-plot/detail"));
    return land->userPlots->at(static_cast<std::size_t>(index));
  }
  // Reads the first stack alone, which is enough while alice holds one kind of seed. Having no
  // seeds gives an empty page, not a stack of zero.
  int seeds() {
    auto page = ok<DataInventory>(
        alice->get("storage/warehouse", Parameters{{"page", 1}, {"pageSize", 100}, {"isPlant", "seed"}}));
    return page->data->empty() ? 0 : page->data->front()->quantity;
  }

  TestServer server;
  // Declared after the server so that it is destroyed before it.
  std::unique_ptr<ApiClient> alice;
};

TEST_F(FarmApi, ANewFarmHasEightEmptyPlotsTheDefaultPlantAndTheLevelTable) {
  auto land = ok<DataLandModel>(alice->get("user-plot/detail"));
  ASSERT_TRUE(land && land->userPlots);
  ASSERT_EQ(land->userPlots->size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const auto& p = land->userPlots->at(i);
    EXPECT_EQ(p->plotIndex, static_cast<int>(i) + 1);
    EXPECT_EQ(p->status, 0);
    EXPECT_FALSE(p->plantId.has_value()) << "an empty plot has no plant id at all";
    EXPECT_FALSE(p->season.empty());
  }
  EXPECT_EQ(land->userLandLevel, 1);
  EXPECT_EQ(land->levelUpEpx, 100);

  auto plant = ok<PlantModel>(alice->get("plant/get-default"));
  ASSERT_TRUE(plant);
  EXPECT_EQ(plant->isDefault, 1);
  EXPECT_GE(plant->timeMaturity, 60);
  EXPECT_LE(plant->timeMaturity, 600) << "short enough to play";

  auto levels = ok<std::vector<Ref<SettingMapModel>>>(alice->get("maps-level"));
  ASSERT_TRUE(levels && levels->size() >= 2);
  // Levels run from 1 without gaps, so the row at index i describes level i + 1.
  for (std::size_t i = 0; i < levels->size(); ++i) EXPECT_EQ(levels->at(i)->level, static_cast<int>(i) + 1);

  auto weather = ok<LandWeatherModel>(alice->get("user-plot/weather"));
  ASSERT_TRUE(weather);
  EXPECT_TRUE(weather->type == "good" || weather->type == "normal" || weather->type == "bad") << weather->type;
  EXPECT_NE(weather->effectName.find("Weather"), std::string::npos);

  // The rank is looked up by the land's id, which each plot carries. Alice's is the one farm on
  // this server, hence rank 1.
  auto rank = ok<RankUserLandModel>(alice->get("farm-user-land/rank/detail?userLandId=" +
                                               std::to_string(land->userPlots->front()->userLandId)));
  ASSERT_TRUE(rank && rank->land);
  EXPECT_EQ(rank->rank, 1);
  EXPECT_EQ(rank->land->level, 1);
}

TEST_F(FarmApi, SowCareGrowAndHarvestIntoTheWarehouse) {
  const int plantId = ok<PlantModel>(alice->get("plant/get-default"))->id;
  const int plotId = plot(0)->id;
  // Tried before the grant so that the empty stock is the reason for the refusal. It must leave
  // the plot empty, or the sowing below would fail.
  EXPECT_EQ(refusal(alice->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plotId}})), 601)
      << "no seeds yet";
  server.grant("alice", "HAT_GIONG", 2);

  auto sown = ok<LandModel>(alice->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plotId}}));
  ASSERT_TRUE(sown);
  EXPECT_EQ(sown->plantId, plantId);
  EXPECT_EQ(sown->status, 1);
  EXPECT_EQ(sown->isLock, 1) << "care is offered";
  EXPECT_EQ(sown->isWatered, 0);
  EXPECT_EQ(seeds(), 1) << "one seed spent";
  // One seed is still in stock, so this 409 comes from the occupied plot and not from a lack of
  // seeds.
  EXPECT_EQ(refusal(alice->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plotId}})), 409);

  // The flags say which care to give in this call, not the state wanted afterwards. Watering alone
  // leaves isLock at 1 because fertilising is still open.
  auto watered = ok<LandModel>(alice->post("user-plot/watere-fertilizer-status",
                                           Parameters{{"userPlotId", plotId}, {"isWatered", 1}, {"isFertilized", 0}}));
  ASSERT_TRUE(watered);
  EXPECT_EQ(watered->isWatered, 1);
  EXPECT_EQ(watered->isLock, 1);
  EXPECT_EQ(refusal(alice->post("user-plot/watere-fertilizer-status",
                                Parameters{{"userPlotId", plotId}, {"isWatered", 1}, {"isFertilized", 0}})),
            409);
  // Sending isWatered as 0 does not undo the earlier watering: isLock drops to 0, which takes both
  // kinds of care.
  auto cared = ok<LandModel>(alice->post("user-plot/watere-fertilizer-status",
                                         Parameters{{"userPlotId", plotId}, {"isWatered", 0}, {"isFertilized", 1}}));
  EXPECT_EQ(cared->isFertilized, 1);
  EXPECT_EQ(cared->isLock, 0) << "fully cared: the timer is shown instead";

  auto left = ok<TimeToHavestModel>(alice->get("user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(plotId)));
  // The clock has not moved since sowing, so the whole growth time is left and an exact comparison
  // works.
  EXPECT_EQ(left->remainingTimeToHarvest, ok<PlantModel>(alice->get("plant/get-default"))->timeMaturity);
  EXPECT_EQ(refusal(alice->post("user-plot/harvest", Parameters{{"id", plotId}})), 604);

  // Thirty seconds is below the 60 second minimum checked for the default plant, so the plot is
  // still growing here.
  server.clock().advance(30);
  left = ok<TimeToHavestModel>(alice->get("user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(plotId)));
  EXPECT_EQ(left->remainingTimeToHarvest, ok<PlantModel>(alice->get("plant/get-default"))->timeMaturity - 30);
  // Now 3630 seconds after sowing, well past the 600 second maximum, so the plot is ripe whatever
  // the exact growth time.
  server.clock().advance(3600);
  EXPECT_EQ(plot(0)->isHarvest, 1);
  EXPECT_EQ(plot(0)->status, 2);

  auto harvest = ok<QuantityHavestModel>(alice->post("user-plot/harvest", Parameters{{"id", plotId}}));
  ASSERT_TRUE(harvest);
  // Evaluated left to right in integers: 21 / 2 gives 10. It is a lower bound because the weather
  // also changes the yield and is not fixed here.
  EXPECT_GE(harvest->harvestQuantity, 7 * 3 / 2) << "watered and fertilised raise the yield";
  EXPECT_EQ(harvest->plotIndex, 1);
  EXPECT_EQ(plot(0)->status, 0);
  EXPECT_FALSE(plot(0)->plantId.has_value());

  auto goods = ok<DataInventory>(
      alice->get("storage/warehouse", Parameters{{"page", 1}, {"pageSize", 100}, {"isPlant", "goods"}}));
  ASSERT_EQ(goods->data->size(), 1u);
  EXPECT_EQ(goods->data->front()->quantity, harvest->harvestQuantity);
  EXPECT_EQ(goods->data->front()->item->isPlant, 1);
  EXPECT_EQ(goods->page, "1");
  // The farm began without experience, so one harvest leaves exactly the plant's expPoint. The
  // player's profile gains the same amount as the land.
  auto land = ok<DataLandModel>(alice->get("user-plot/detail"));
  EXPECT_EQ(land->userLandExpPoint, ok<PlantModel>(alice->get("plant/get-default"))->expPoint);
  EXPECT_EQ(ok<ProfileModel>(alice->get("profile/detail"))->expPoint, land->userLandExpPoint);
  // An empty plot answers 605, whereas the growing plot above answered 604.
  EXPECT_EQ(refusal(alice->post("user-plot/harvest", Parameters{{"id", plotId}})), 605) << "nothing left to harvest";
}

TEST_F(FarmApi, HarvestAllTakesEveryRipePlotAndOnlyThose) {
  const int plantId = ok<PlantModel>(alice->get("plant/get-default"))->id;
  server.grant("alice", "HAT_GIONG", 3);
  // With nothing sown at all, harvest-all answers 604, unlike the single harvest, which gives 605
  // for an empty plot.
  EXPECT_EQ(refusal(alice->post("user-plot/harvest-all", Parameters{})), 604);
  for (int i : {0, 1}) {
    ok<LandModel>(alice->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plot(i)->id}}));
  }
  // Advancing between the sowings is what separates the plots: the first two are 3600 seconds old
  // at the harvest, the third has just been sown.
  server.clock().advance(3600);
  ok<LandModel>(alice->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plot(2)->id}}));
  auto all = ok<std::vector<Ref<QuantityHavestModel>>>(alice->post("user-plot/harvest-all", Parameters{}));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 2u);
  EXPECT_EQ(plot(2)->status, 1) << "the plot sown later is still growing";
}

// The growth scale shortens the plant's growth time for tests; the next start without it brings
// the catalogue's time back, for plots sown before too.
TEST(FarmGrowthScale, TheGrowthScaleMultipliesThePlantsGrowthTime) {
  // Declared first so that the directory outlives both servers that keep their database in it.
  TempDir dir;
  const std::string db = dir.file("scaled.db");
  // Both servers share this clock, so game time carries on across the restart instead of starting
  // again.
  auto clock = std::make_shared<ManualClock>(1'700'000'000);
  int plotId = 0;
  {
    // The inner scope ends the first server before the second opens the same database.
    TestServer scaled(std::nullopt, "", db, clock, [](ServerConfig& c) { c.growthScale = 0.05; });
    auto alice = scaled.player("alice");
    auto plant = ok<PlantModel>(alice->get("plant/get-default"));
    EXPECT_EQ(plant->timeMaturity, 6) << "120 s of the catalogue, times 0.05";
    scaled.grant("alice", "HAT_GIONG", 1);
    plotId = ok<DataLandModel>(alice->get("user-plot/detail"))->userPlots->front()->id;
    ok<LandModel>(alice->post("user-plot/forest", Parameters{{"plantId", plant->id}, {"plotId", plotId}}));
    clock->advance(6);
    EXPECT_EQ(ok<DataLandModel>(alice->get("user-plot/detail"))->userPlots->front()->isHarvest, 1);
  }
  TestServer plain(std::nullopt, "", db, clock);
  // Alice already exists in the database, so she logs in here instead of being set up through
  // player().
  auto alice = std::make_unique<ApiClient>(plain.port());
  alice->setToken(plain.login("alice", "secret-pw"));
  EXPECT_EQ(ok<PlantModel>(alice->get("plant/get-default"))->timeMaturity, 120);
  // Six seconds have passed since sowing, so 120 - 6 = 114 remain. The plot that was ripe under
  // the scale is growing again, because the time left follows from the sowing time and the plant's
  // current growth time.
  EXPECT_EQ(ok<TimeToHavestModel>(alice->get("user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(plotId)))
                ->remainingTimeToHarvest,
            114);
}

}  // namespace
}  // namespace ff::server::test
