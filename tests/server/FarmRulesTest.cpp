/*
 * Checks the farm's rules as plain calculations, without a server or database. Time is passed in
 * as a number of seconds, so a plot's status, remaining time and care follow from its state, the
 * plant and the moment asked about. The level and weather tests likewise pin down exact boundaries
 * and results that the API tests meet only indirectly.
 */
#include "rules/FarmRules.hpp"
#include "rules/LevelTable.hpp"
#include "rules/Weather.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ff::server {
namespace {

// Grows for 120 seconds and yields 10 without care in normal weather; the expected values below
// rest on both numbers.
const PlantSpec kPlant{120, 10, 20};

TEST(FarmRules, PlotGrowsThroughItsStatusesInRealTime) {
  const PlotState empty{};
  EXPECT_EQ(FarmRules::status(empty, kPlant, 1000), PlotStatus::Empty);
  EXPECT_FALSE(FarmRules::careOpen(empty, kPlant, 1000));

  // Sown at 1000, so it ripens at 1000 + 120 = 1120. At 1119 one second is left and care is still
  // open; at 1120 the plot is ripe and care closes. Later times stay at zero instead of going
  // negative.
  const PlotState sown{true, 1000, false, false, Weather::normal().id};
  EXPECT_EQ(FarmRules::status(sown, kPlant, 1000), PlotStatus::Growing);
  EXPECT_EQ(FarmRules::remainingSeconds(sown, kPlant, 1000), 120);
  EXPECT_EQ(FarmRules::remainingSeconds(sown, kPlant, 1119), 1);
  EXPECT_TRUE(FarmRules::careOpen(sown, kPlant, 1119));
  EXPECT_EQ(FarmRules::status(sown, kPlant, 1120), PlotStatus::Ripe);
  EXPECT_EQ(FarmRules::remainingSeconds(sown, kPlant, 5000), 0);
  EXPECT_FALSE(FarmRules::careOpen(sown, kPlant, 1120));

  const PlotState cared{true, 1000, true, true, Weather::normal().id};
  EXPECT_FALSE(FarmRules::careOpen(cared, kPlant, 1010)) << "a fully cared plot shows its timer";
}

TEST(FarmRules, YieldFollowsCareAndWeather) {
  struct Case {
    bool watered;
    bool fertilized;
    int weather;
    int yield;
  };
  // Normal weather leaves the base of 10 alone, so the first four rows show care by itself: 12
  // watered, 13 fertilised, 15 with both. Good weather then lifts 15 to 18, and bad weather cuts
  // 10 to 7.
  const Case cases[] = {
      {false, false, Weather::normal().id, 10}, {true, false, Weather::normal().id, 12},
      {false, true, Weather::normal().id, 13},  {true, true, Weather::normal().id, 15},
      {true, true, Weather::good().id, 18},     {false, false, Weather::bad().id, 7},
  };
  for (const auto& c : cases) {
    const PlotState plot{true, 0, c.watered, c.fertilized, c.weather};
    EXPECT_EQ(FarmRules::yield(kPlant, plot), c.yield) << c.watered << c.fertilized << c.weather;
  }
  // A base of 1 would fall below one in bad weather, so the minimum decides the result.
  EXPECT_EQ(FarmRules::yield({60, 1, 0}, {true, 0, false, false, Weather::bad().id}), 1) << "never below one";
}

TEST(LevelTable, LandsClimbEveryLevelTheyPayForPlayersOneAtATime) {
  EXPECT_EQ(LevelTable::levelUpExp(1), 100);
  EXPECT_EQ(LevelTable::rows().size(), static_cast<std::size_t>(LevelTable::maxLevel()));
  const auto land = LevelTable::gain({1, 90}, 320);  // 410: pays 100 and 200, keeps 110
  EXPECT_EQ(land.level, 3);
  EXPECT_EQ(land.exp, 110);

  EXPECT_FALSE(LevelTable::canUpgrade({1, 99}));
  EXPECT_TRUE(LevelTable::canUpgrade({1, 100}));
  // Pays 100 and keeps 350, although that would also cover the 200 for the next level.
  const auto player = LevelTable::upgrade({1, 450});
  EXPECT_EQ(player.level, 2) << "one level per upgrade even with more experience";
  EXPECT_EQ(player.exp, 350);
  EXPECT_FALSE(LevelTable::canUpgrade({LevelTable::maxLevel(), 1'000'000}));
  // At the top level a gain of any size must stop there, since the table has no further row.
  EXPECT_EQ(LevelTable::gain({LevelTable::maxLevel(), 0}, 1'000'000).level, LevelTable::maxLevel());
}

TEST(Weather, StaysForAPeriodAndMixesAllThreeKinds) {
  const std::int64_t start = 1'700'000'400;  // a period boundary
  const int first = Weather::at(7, start).id;
  // The last second of the period still has the same weather. This needs a start on a boundary, or
  // the sum could fall into the next period.
  EXPECT_EQ(Weather::at(7, start + Weather::kPeriodSeconds - 1).id, first);
  std::map<std::string_view, int> seen;
  for (int period = 0; period < 400; ++period) ++seen[Weather::at(7, start + period * Weather::kPeriodSeconds).type];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_GT(seen["normal"], seen["good"]) << "normal weather is the most common";
  EXPECT_EQ(Weather::good().effectName, "Good Weather");
  EXPECT_EQ(Weather::bad().type, "bad");
  // An unknown id falls back to normal weather instead of failing.
  EXPECT_EQ(Weather::byId(99).id, Weather::normal().id);
}

}  // namespace
}  // namespace ff::server
