/*
 * Loads the land scene inside the test process and checks it from both ends: what its objects
 * show, and which requests reach the fixture's recording server. A test sets the JSON the server
 * will answer for a path, has a store read it or taps an icon through the driver's commands, runs
 * frames until the answer is in, and then looks at sprites, texts, visibility or recorded bodies.
 * Preferences and stores outlive a scene load, so what the controller reads at its start has to be
 * set before the scene is loaded. Recorded requests pile up over a test, so counts are running
 * totals.
 */
#include "ScreenFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Button.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/Config.hpp"
#include "screens/LandController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/WarriorStore.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ff::test {
namespace {

// The slots are numbered from 1: Plot1 to Plot8 hold the icons, TimePlant1 to TimePlant8 are the
// growth bubbles.
constexpr std::size_t kSlots = 8;
// The screen's own error dialog; the warehouse panel carries one of its own.
const std::string kDialogError = "/LandScreen/dialogError";

// One plot of the list the server sends, with the fields a case sets.
std::string plot(int id, int plotIndex, const std::string& fields = "") {
  // Doubled braces come out as single ones. The comma before `fields` is written only when there
  // are fields, so plot(11, 1) gives {"id":11,"plotIndex":1,"userLandId":4,"season":"winter"}, a
  // plot with neither plant nor status, which the screen draws as empty.
  return fmt::format(R"({{"id":{},"plotIndex":{},"userLandId":4,"season":"winter"{}{}}})", id, plotIndex,
                     fields.empty() ? "" : ",", fields);
}
// The level 3 and the 40 of 150 experience points are fixed here, and the first test expects them
// on screen. `more` goes in just before the closing brace, so it has to bring its own leading
// comma.
std::string farm(const std::vector<std::string>& plots, const std::string& more = "") {
  std::string list;
  for (const auto& p : plots) list += (list.empty() ? "" : ",") + p;
  return R"({"userPlots":[)" + list + R"(],"userLandLevel":3,"userLandExpPoint":40,"levelUpEpx":150)" + more + "}";
}
// A sown plot that is still growing, with the care lock open or shut.
const std::string kGrowingCareOpen = R"("plantId":1,"status":1,"isHarvest":0,"isLock":1,"isWatered":0,"isFertilized":0)";
// Differs from the one above only in isLock: 1 lets the care icons show, 0 shuts them off even
// though both care marks still read 0.
const std::string kGrowingCared = R"("plantId":1,"status":1,"isHarvest":0,"isLock":0,"isWatered":0,"isFertilized":0)";

// A request to `path` ("user-plot/harvest", not "user-plot/harvest-all"); a path with a query
// matches that query exactly.
bool sentTo(const RecordedRequest& request, const std::string& path) {
  // Cuts off the first five characters by length, without comparing them, so the target has to
  // begin with "/api/". With "user-plot/remaining-time-harves-plot?userPlotId=41", the path
  // without its query matches requests for any plot, while the path with the query matches plot 41
  // alone.
  const std::string target = request.target.substr(std::string("/api/").size());
  return path.find('?') != std::string::npos ? target == path : target.substr(0, target.find('?')) == path;
}

class LandScreenTest : public ScreenFixture {
 protected:
  // The default plant and the rank are in place before the scene loads, because the controller
  // takes the plant when it starts; a plant stored later would not reach it. A failed load here is
  // fatal, and the test body is then not run.
  void SetUp() override {
    ScreenFixture::SetUp();
    engine_->prefs().setString(Config::PLANT_DEFAULT, R"({"id":7,"plantName":"Sunwheat"})");
    route("farm-user-land/rank/detail", R"({"rank":12})");
    ASSERT_TRUE(engine_->scenes().loadNow("Land"));
    run("frames 1");
  }
  LandStore& land() { return store<LandStore>(); }
  // Looked up on each call, so a test that loads the scene again gets the new controller. It needs
  // the land scene to be active: the component is dereferenced without a check.
  LandController& controller() { return *object("LandScreen").getComponent<LandController>(); }
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  // The names of what a slot shows now.
  std::vector<std::string> shown(int slot) {
    // Names come in child order, and the tests compare that order too. Children already marked for
    // destruction are left out, since a redraw may leave the old icons attached for a while beside
    // the new ones.
    std::vector<std::string> names;
    engine::GameObject& plotSlot = object("Plot" + std::to_string(slot));
    for (std::size_t i = 0; i < plotSlot.childCount(); ++i) {
      if (!plotSlot.child(i).destroyPending()) names.push_back(plotSlot.child(i).name());
    }
    return names;
  }
  // The server's plot list as the push "reloadLand" would bring it.
  void showFarm(const std::string& data) {
    // The answer has to be routed before the store asks for it. The wait accepts success or
    // failure, as Success only has to hold a value, and it also needs Loading to be down so that a
    // result kept from an earlier list does not end it while a read is under way. The last frame
    // lets the screen draw the list. A failed assertion leaves this helper only, not the test that
    // called it.
    route("user-plot/detail", data);
    land().getLandDetail(true);
    ASSERT_TRUE(frameUntil([&] { return land().State.Success.get().has_value() && !land().State.Loading.get(); }));
    run("frames 1");
  }
  std::size_t requestsTo(const std::string& path) {
    // Works on one copy of the list, so both iterators belong to the same sequence.
    const auto all = server_.requests();
    return std::count_if(all.begin(), all.end(),
                         [&](const RecordedRequest& r) { return sentTo(r, path); });
  }
  // The body of the latest request to `path`.
  std::string lastBodyTo(const std::string& path) {
    // Later matches overwrite earlier ones, which leaves the latest body; with no match the result
    // is empty.
    std::string body;
    for (const RecordedRequest& r : server_.requests()) {
      if (sentTo(r, path)) body = r.body;
    }
    return body;
  }
  // Runs frames for a fifth of a second of real time, so requests that were going to be made have
  // arrived.
  void settle() {
    // The condition looks at the clock alone. Tests call this before they claim that a request was
    // not made, or not made again; without it a late request would slip past the count.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    frameUntil([&] { return std::chrono::steady_clock::now() > until; });
  }
  // Waits until `count` requests to `path` have arrived and been answered.
  bool awaitRequests(const std::string& path, std::size_t count) {
    // `count` is the total since the server began recording, not the number of new requests. More
    // than `count` passes as well, so a test that needs an exact number checks requestsTo
    // afterwards.
    return frameUntil([&] { return requestsTo(path) >= count; });
  }
};

TEST_F(LandScreenTest, MorePlotsThanSlotsDrawsTheFirstOnesOfTheListWhateverTheirPlotIndex) {
  // Ten empty plots in reverse slot order, then two sown ones for slots 1 and 2 that come too late
  // in the list to be drawn, and one in the first eight whose plotIndex has no slot.
  std::vector<std::string> plots;
  // Seven empty plots, ids 108 down to 102 for slots 8 to 2. Id 99 takes the eighth place with
  // plotIndex 12, so the two sown plots stand ninth and tenth.
  for (int k = 8; k >= 2; --k) plots.push_back(plot(100 + k, k));
  plots.push_back(plot(99, 12));
  plots.push_back(plot(101, 1, kGrowingCareOpen));
  plots.push_back(plot(102, 2, kGrowingCareOpen));
  showFarm(farm(plots));
  EXPECT_EQ(shown(1), std::vector<std::string>{}) << "plot 101 is the ninth of the list";
  // Slot 2 shows the empty plot from the seventh place; the sown plot for the same slot is the
  // tenth and must not replace it.
  for (int k = 2; k <= 8; ++k) EXPECT_EQ(shown(k), std::vector<std::string>{"planting"}) << k;
  EXPECT_EQ(text("characterLevel"), "Level 3");
  auto* bar = object("barExp/ExpSlider").getComponent<engine::Slider>();
  EXPECT_EQ(bar->maxValue(), 150);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(text("barExp/ExpSlider/ExpText"), "40/150");
  EXPECT_EQ(sprite("imageLand"), "Sprites/winter_land") << "the first plot's season";
  // The rank comes from a request of its own that needs the land id from the list, so it can
  // arrive after the plots are drawn.
  ASSERT_TRUE(frameUntil([&] { return text("rankUser") == "12"; }));
  EXPECT_EQ(requestsTo("farm-user-land/rank/detail?userLandId=4"), 1u) << "the first plot's land";
}

TEST_F(LandScreenTest, EachPlotShowsTheIconsOfWhatItAllowsWithTheirPicturesSizesAndLayers) {
  struct Icon {
    const char* slot;  // where the farm below shows it
    const char* name;
    const char* sprite;
    engine::Vec2 size;
    engine::Vec3 position;
    bool overlay;
  };
  // One row for each kind of icon, checked in a slot of the farm below that shows it. Only
  // "planting" has no draw layer of its own.
  const std::vector<Icon> icons = {
      {"Plot1", "planting", "Sprites/Icon_Planting_Active", {105, 129}, {-28, 44, 0}, false},
      {"Plot2", "harvest", "Sprites/Icon_Harvesting_Active", {105, 129}, {-28, 44, 0}, true},
      {"Plot3", "time", "Sprites/Icon_Time", {80, 80}, {-48, 44, 0}, true},
      {"Plot2", "water", "Sprites/Icon_Watering_Active", {106, 128}, {-28, 44, 0}, true},
      {"Plot2", "Fertilize", "Sprites/Icon_Mining_Active", {114, 136}, {-28, 44, 0}, true},
  };
  showFarm(farm({
      plot(1, 1),
      plot(2, 2, R"("plantId":1,"status":2,"isHarvest":1,"isLock":1,"isWatered":0,"isFertilized":0)"),
      plot(3, 3, kGrowingCared),                                                                         // time only
      plot(4, 4, R"("plantId":1,"status":1,"isHarvest":0,"isLock":1,"isWatered":1,"isFertilized":0)"),   // fertilise
      plot(5, 5, R"("plantId":1,"status":1,"isHarvest":0,"isLock":1,"isWatered":0,"isFertilized":1)"),   // water
      plot(6, 6, R"("plantId":1,"status":1,"isLock":1)"),                 // no marks at all: grass only
      plot(7, 7, R"("plantId":0,"status":1,"isHarvest":3,"isLock":2,"isWatered":0,"isFertilized":0)"),  // plant 0 is sown
      plot(8, 8, R"("plantId":1,"status":2,"isHarvest":1,"isLock":0,"isWatered":0,"isFertilized":0)"),
  }));
  EXPECT_EQ(shown(1), std::vector<std::string>{"planting"});
  // Plot 2 sets everything at once: ripe gives "harvest", and the open lock with both marks at 0
  // gives "water" and "Fertilize".
  EXPECT_EQ(shown(2), (std::vector<std::string>{"grass", "harvest", "water", "Fertilize"}));
  EXPECT_EQ(shown(3), (std::vector<std::string>{"grass", "time"})) << "no care icon while the lock is shut";
  EXPECT_EQ(shown(4), (std::vector<std::string>{"grass", "Fertilize"}));
  EXPECT_EQ(shown(5), (std::vector<std::string>{"grass", "water"}));
  // A missing mark does not count as 0: without isHarvest there is no "time", and without
  // isWatered and isFertilized there is no care icon, although the lock is open.
  EXPECT_EQ(shown(6), std::vector<std::string>{"grass"});
  // Grass needs a plantId, and 0 is one. isHarvest 3 and isLock 2 are neither 0 nor 1, so they
  // bring no harvest, time or care icon.
  EXPECT_EQ(shown(7), std::vector<std::string>{"grass"});
  // The shut lock holds back the care icons only; a ripe plot can still be harvested.
  EXPECT_EQ(shown(8), (std::vector<std::string>{"grass", "harvest"}));

  for (const Icon& icon : icons) {
    const std::string path = std::string(icon.slot) + "/" + icon.name;
    engine::GameObject& o = object(path);
    EXPECT_EQ(sprite(path), icon.sprite) << icon.name;
    EXPECT_EQ(o.transform().size, icon.size) << icon.name;
    EXPECT_EQ(o.transform().position, icon.position) << icon.name;
    EXPECT_NE(o.getComponent<engine::Button>(), nullptr) << icon.name;
    // Null is the expected result for "planting", so the layer's settings are checked only where a
    // layer exists.
    const auto* layer = o.getComponent<engine::DrawLayer>();
    EXPECT_EQ(layer != nullptr, icon.overlay) << icon.name;
    if (layer) {
      EXPECT_TRUE(layer->overrideSorting());
      EXPECT_EQ(layer->sortingLayer(), "Default");
      EXPECT_EQ(layer->sortingOrder(), 10);
      EXPECT_TRUE(layer->receivesClicks());
    }
  }
  engine::GameObject& grass = object("Plot2/grass");
  EXPECT_EQ(grass.transform().scale, (engine::Vec3{10, 7, 1}));
  EXPECT_EQ(grass.transform().position, (engine::Vec3{0, -25, 0}));
  auto* animator = grass.getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->controller(), "Prefabs/Grass/grassController");
  // The grass sways: its picture changes with the frames.
  const std::string before = sprite("Plot2/grass");
  run("wait 0.3");
  EXPECT_NE(sprite("Plot2/grass"), before);
  // rfind from position 0 is a prefix test: whichever frame is showing, its picture has to come
  // from the grass series.
  EXPECT_EQ(sprite("Plot2/grass").rfind("Sprites/Land/Grass_0", 0), 0u);

  // The next list replaces what the slots showed.
  showFarm(farm({plot(1, 1, kGrowingCared)}));
  EXPECT_EQ(shown(1), (std::vector<std::string>{"grass", "time"}));
  // Slots that the new list does not mention are emptied, not left with their old icons.
  for (int k = 2; k <= 8; ++k) EXPECT_EQ(shown(k), std::vector<std::string>{}) << k;
}

TEST_F(LandScreenTest, EachIconAsksForItsActionOnThePlotAsDrawn) {
  showFarm(farm({plot(11, 1), plot(12, 2, R"("plantId":1,"status":2,"isHarvest":1,"isLock":1,"isWatered":0,"isFertilized":0)")}));
  ASSERT_EQ(run("tap Plot1/planting"), R"({"ok":true})");
  ASSERT_TRUE(awaitRequests("user-plot/forest", 1));
  // Plant 7 is the default plant stored in SetUp, and 11 is the id of the plot, not its slot
  // number.
  EXPECT_EQ(lastBodyTo("user-plot/forest"), R"({"plantId":7,"plotId":11})");
  run("tap Plot2/harvest");
  ASSERT_TRUE(awaitRequests("user-plot/harvest", 1));
  EXPECT_EQ(lastBodyTo("user-plot/harvest"), R"({"id":12})");
  run("tap Plot2/water");
  ASSERT_TRUE(awaitRequests("user-plot/watere-fertilizer-status", 1));
  // The tapped action is sent as 1 and the other as 0, whatever the plot's own marks say.
  EXPECT_EQ(lastBodyTo("user-plot/watere-fertilizer-status"), R"({"userPlotId":12,"isWatered":1,"isFertilized":0})");
  run("tap Plot2/Fertilize");
  // Watering and fertilising share one path, so the second action is known by the total reaching
  // 2; reading the body sooner could return the watering again.
  ASSERT_TRUE(awaitRequests("user-plot/watere-fertilizer-status", 2));
  EXPECT_EQ(lastBodyTo("user-plot/watere-fertilizer-status"), R"({"userPlotId":12,"isWatered":0,"isFertilized":1})");
  run("tap buttonHarvest");
  ASSERT_TRUE(awaitRequests("user-plot/harvest-all", 1));
  EXPECT_EQ(lastBodyTo("user-plot/harvest-all"), "{}");
}

TEST_F(LandScreenTest, ASecondTapOnACareIconWithinASecondDoesNothing) {
  showFarm(farm({plot(21, 1, kGrowingCareOpen)}));
  // The pointer is kept through the whole test. That holds only while no new list is drawn,
  // because a new list replaces the slot's icons.
  auto* button = object("Plot1/water").getComponent<engine::Button>();
  run("tap Plot1/water");
  EXPECT_FALSE(button->interactable());
  run("tap Plot1/water");
  run("wait 0.9");
  EXPECT_FALSE(button->interactable());
  run("tap Plot1/water");
  // The first watering has to be answered and the extra time run out before counting, so that a
  // request from either later tap would have shown up.
  ASSERT_TRUE(frameUntil([&] { return land().LandActionState.Success.get().has_value(); }));
  settle();
  EXPECT_EQ(requestsTo("user-plot/watere-fertilizer-status"), 1u) << "both later taps came within the second";
  // Together with the 0.9 waited above this is well past the second, so the icon must take taps
  // again and the next one makes request number 2.
  run("wait 1.1");
  EXPECT_TRUE(button->interactable());
  run("tap Plot1/water");
  EXPECT_TRUE(awaitRequests("user-plot/watere-fertilizer-status", 2));
}

TEST_F(LandScreenTest, SowingWithoutAStoredPlantDoesNothing) {
  engine_->prefs().setString(Config::PLANT_DEFAULT, "");
  // Loaded a second time because the controller from SetUp started while a plant was stored and
  // would still hold it.
  ASSERT_TRUE(engine_->scenes().loadNow("Land"));
  EXPECT_EQ(controller().plantModel(), nullptr);
  showFarm(farm({plot(31, 1)}));
  run("tap Plot1/planting");
  settle();
  EXPECT_EQ(requestsTo("user-plot/forest"), 0u);
}

// There is one open-or-shut state for all the bubbles, not one for each plot. A tap while a bubble
// is open closes it, even from another plot, and the tap after that opens the bubble of the plot
// tapped.
TEST_F(LandScreenTest, TheGrowthBubblesShareOneToggle) {
  route("user-plot/remaining-time-harves-plot", R"({"remainingTimeToHarvest":3725})");
  showFarm(farm({plot(41, 1, kGrowingCared), plot(42, 2, kGrowingCared)}));
  auto bubbles = [&] {
    std::vector<int> open;
    for (std::size_t k = 1; k <= kSlots; ++k) {
      if (visible("TimePlant" + std::to_string(k))) open.push_back(static_cast<int>(k));
    }
    return open;
  };
  run("tap Plot1/time");  // A: shows A's bubble
  EXPECT_EQ(bubbles(), std::vector<int>{1});
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the 5 seconds are dropped.
  ASSERT_TRUE(frameUntil([&] { return text("TimePlant1/text_plating") == "01h02m"; }));
  EXPECT_EQ(requestsTo("user-plot/remaining-time-harves-plot?userPlotId=41"), 1u);
  run("tap Plot2/time");  // B: hides all
  EXPECT_EQ(bubbles(), std::vector<int>{});
  // The index counts from 0, so plot 2 is 1. It moves to the tapped plot even when the tap only
  // closes a bubble.
  EXPECT_EQ(controller().plotIndexInHavest(), 1);
  run("tap Plot2/time");  // B again: shows B's bubble
  EXPECT_EQ(bubbles(), std::vector<int>{2});
  // B's bubble may already read the same time, so the test waits for B's own request.
  ASSERT_TRUE(awaitRequests("user-plot/remaining-time-harves-plot", 3));
  ASSERT_TRUE(frameUntil([&] { return text("TimePlant2/text_plating") == "01h02m"; }));
  settle();
  // Three taps, three requests: the tap that closed the bubble asked for the time too.
  EXPECT_EQ(requestsTo("user-plot/remaining-time-harves-plot"), 3u);
}

TEST_F(LandScreenTest, TheRemainingTimeShowsWholeHoursAndMinutes) {
  // Seconds are cut, not rounded: 59 gives 00h00m, and 86399 gives 23h59m with 59 seconds left
  // over. Hours do not wrap at a day (90000 / 3600 = 25) and may take three digits. Neighbouring
  // cases have different texts, so the text left by one case cannot satisfy the next.
  const std::vector<std::pair<int, std::string>> cases = {
      {3725, "01h02m"}, {59, "00h00m"}, {90000, "25h00m"}, {86399, "23h59m"}, {0, "00h00m"}, {360000, "100h00m"}};
  showFarm(farm({plot(51, 1, kGrowingCared)}));
  // Every second tap closes the bubble, but it still asks and still updates the text, so the total
  // grows by one for each case.
  std::size_t asked = 0;
  for (const auto& [seconds, shownText] : cases) {
    route("user-plot/remaining-time-harves-plot", fmt::format(R"({{"remainingTimeToHarvest":{}}})", seconds));
    run("tap Plot1/time");
    ASSERT_TRUE(awaitRequests("user-plot/remaining-time-harves-plot", ++asked));
    EXPECT_TRUE(frameUntil([&] { return text("TimePlant1/text_plating") == shownText; }, 5))
        << seconds << " s shows " << text("TimePlant1/text_plating");
  }
}

TEST_F(LandScreenTest, TheWeatherChoosesItsPicturesSoundAndRain) {
  // Set after SetUp has loaded the scene, so the 0.4 expected below shows that the sound follows a
  // volume changed later.
  engine_->prefs().setFloat(Config::MUSIC_VOLUME, 0.4f);
  struct Case {
    std::string weather;  // the record, or null
    bool shown;
    const char* name;
    const char* plate;
    const char* background;
    const char* clip;
    bool rain;
  };
  // The order of the rows matters, since the screen carries state from one to the next. The null
  // row keeps the name and the rain of the bad weather before it, and "storm" keeps the plate,
  // background and clip of the normal weather before it.
  const std::vector<Case> cases = {
      {R"({"effectName":"Good Weather","type":"good"})", true, "Good Weather", "Sprites/Button_BG_Green",
       "Sprites/land_normal_new_3", "sound/land-am-thanh-nen", false},
      {R"({"effectName":"Bad Weather","type":"bad"})", true, "Bad Weather", "Sprites/BG_Proces_Result",
       "Sprites/bad_land_new", "sound/land-thoi-tiet-xau", true},
      // No weather: the normal pictures and the default sound; the rain stays as it was.
      {"null", false, "Bad Weather", "Sprites/Button_BG_New", "Sprites/land_normal_new_2", "sound/land-thoi-tiet-tot",
       true},
      {R"({"effectName":"Normal Weather","type":"normal"})", true, "Normal Weather", "Sprites/Button_BG_New",
       "Sprites/land_normal_new_2", "sound/land-thoi-tiet-binh-thuong", false},
      // A name and a key the tables lack change no picture and no clip.
      {R"({"effectName":"Storm","type":"storm"})", true, "Storm", "Sprites/Button_BG_New", "Sprites/land_normal_new_2",
       "sound/land-thoi-tiet-binh-thuong", false},
  };
  auto* sound = object("soundWeather").getComponent<engine::AudioSource>();
  // A failed first read shows no dialog and the normal pictures with the default sound.
  routeFailure("user-plot/weather", "No weather today");
  land().getLandWeather();
  // An unset result is not equal to false, so this ends only once the read has failed, not while
  // it is still out.
  ASSERT_TRUE(frameUntil([&] { return land().LandWeatherState.Success.get() == false; }));
  run("frames 1");
  EXPECT_FALSE(visible(kDialogError));
  EXPECT_FALSE(visible("showWeather"));
  EXPECT_EQ(sprite("bgLand"), "Sprites/land_normal_new_2");
  EXPECT_EQ(sprite("bgWeather"), "Sprites/Button_BG_New");
  EXPECT_EQ(sound->clip(), "sound/land-thoi-tiet-tot");
  EXPECT_TRUE(sound->isPlaying());
  for (const Case& c : cases) {
    route("user-plot/weather", c.weather);
    land().getLandWeather();
    ASSERT_TRUE(frameUntil([&] { return land().LandWeatherState.Success.get() == true; })) << c.weather;
    run("frames 1");
    EXPECT_EQ(visible("showWeather"), c.shown) << c.weather;
    EXPECT_EQ(text("weather"), c.name) << c.weather;
    EXPECT_EQ(sprite("bgWeather"), c.plate) << c.weather;
    EXPECT_EQ(sprite("bgLand"), c.background) << c.weather;
    EXPECT_EQ(sound->clip(), c.clip) << c.weather;
    EXPECT_TRUE(sound->isPlaying()) << c.weather;
    EXPECT_FLOAT_EQ(sound->volume(), 0.4f) << c.weather;
    EXPECT_EQ(visible("badWeatherAnimation"), c.rain) << c.weather;
  }
}

// After one plot is harvested or sown the weather is read again while at most one plot of the list
// held is busy (status not 0); with two or more it is not.
TEST_F(LandScreenTest, AHarvestOrSowingReadsTheWeatherAgainOnlyWhenAtMostOnePlotIsBusy) {
  // Both actions need an answer here, because the screen reads the weather again only after they
  // have succeeded.
  route("user-plot/harvest", R"({"harvestQuantity":5,"plotIndex":1})");
  route("user-plot/forest", plot(62, 2));
  const std::string ripe = R"("plantId":1,"status":2,"isHarvest":1,"isLock":0)";
  struct Case {
    std::vector<std::string> plots;
    bool weatherAgain;
  };
  // A plot without a status is not busy. In the first case only plot 61 (status 2) counts, so the
  // weather is read again; in the second, 61 and 63 make two, so it is not.
  const std::vector<Case> cases = {
      {{plot(61, 1, ripe), plot(62, 2)}, true},
      {{plot(61, 1, ripe), plot(62, 2), plot(63, 3, R"("plantId":1,"status":1,"isLock":0)")}, false},
  };
  for (const Case& c : cases) {
    showFarm(farm(c.plots));
    const std::size_t weatherBefore = requestsTo("user-plot/weather");
    const std::size_t profileBefore = requestsTo("profile/detail");
    run("tap Plot1/harvest");
    // The harvest also makes the screen read the profile, whatever the weather rule decides, so
    // that request marks the harvest as acted on in both cases.
    ASSERT_TRUE(frameUntil([&] { return requestsTo("profile/detail") > profileBefore; }));
    run("tap Plot2/planting");
    ASSERT_TRUE(frameUntil([&] { return land().LandPlantingState.Success.get() == true; }));
    settle();
    // Two reads are one for the harvest and one for the sowing. The routed list stays the same
    // throughout, so both actions meet the same number of busy plots.
    EXPECT_EQ(requestsTo("user-plot/weather") - weatherBefore, c.weatherAgain ? 2u : 0u) << c.plots.size() << " plots";
    EXPECT_EQ(land().LandHarvestOneState.Success.get(), std::nullopt) << "the harvest is forgotten once acted on";
  }
}

TEST_F(LandScreenTest, FailuresShowTheErrorDialogOnceAndAFailedListLocksTheLand) {
  routeFailure("user-plot/detail", "The farm is closed");
  land().getLandDetail(true);
  ASSERT_TRUE(frameUntil([&] { return land().State.Success.get() == false; }));
  run("frames 2");
  EXPECT_TRUE(visible("landLock"));
  EXPECT_TRUE(visible(kDialogError));
  // Kept to compare with the second failure below. The server's two messages differ but the
  // dialog's text is the same, so the wording does not come from the server.
  const std::string shownText = text(kDialogError + "/Error_Dialog_BG/Content");
  EXPECT_FALSE(shownText.empty());
  EXPECT_EQ(land().State.Message.get(), "") << "shown once, then forgotten";
  run("tap " + kDialogError + "/Error_Dialog_BG/buttonOk");
  run("frames 2");
  // The dialog has to be gone before the next failure, or the wait for it to appear would pass on
  // the old one.
  EXPECT_FALSE(visible(kDialogError));

  // A list that arrives properly lifts the lock left by the failed one.
  showFarm(farm({plot(71, 1, kGrowingCareOpen)}));
  EXPECT_FALSE(visible("landLock"));
  routeFailure("user-plot/watere-fertilizer-status", "Already watered");
  run("tap Plot1/water");
  ASSERT_TRUE(frameUntil([&] { return visible(kDialogError); }));
  EXPECT_EQ(text(kDialogError + "/Error_Dialog_BG/Content"), shownText);
  EXPECT_EQ(land().LandActionState.Message.get(), "");
  EXPECT_EQ(shown(1), (std::vector<std::string>{"grass", "water", "Fertilize"})) << "a failure changes no plot";
}

TEST_F(LandScreenTest, CountsTheWarriors) {
  // Only more than one takes the plural; an empty list reads "0 Character".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", "0 Character"}, {R"([{"id":1}])", "1 Character"}, {R"([{"id":1},{"id":2}])", "2 Characters"}};
  for (const auto& [list, shownText] : cases) {
    route("character/user", list);
    store<WarriorStore>().getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return store<WarriorStore>().State.Success.get() == true; }));
    run("frames 1");
    EXPECT_EQ(text("characterNumber"), shownText);
  }
}

TEST_F(LandScreenTest, ThePanelsFollowTheLandFlagsAndLeavingHomeClosesThemAll) {
  // Without a main warrior when the screen starts, the warrior button stays unwired.
  run("tap buttonZendrikWarrior");
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowCharacterDialogLand.get());

  auto warrior = std::make_shared<WarriorModel>();
  warrior->level = 2;
  warrior->expPoint = 30;
  store<CharacterMainStore>().chooseMain(warrior);
  // The warrior button is wired when the scene starts and only if there is a main warrior, so the
  // scene has to start again after the choice.
  ASSERT_TRUE(engine_->scenes().loadNow("Land"));
  run("frames 1");
  run("tap buttonZendrikWarrior");
  EXPECT_TRUE(visible("zendrikWarrior"));
  run("tap buttonWareHouse");
  EXPECT_TRUE(visible("wareHouse"));
  run("tap butonLevelUpgrade");
  EXPECT_TRUE(visible("levelUpgrade"));
  run("tap levelUpgrade/Level_Upgrade_BG");
  EXPECT_TRUE(visible("levelUpgrade")) << "a tap on the body does not close it";
  run("tap levelUpgrade");
  EXPECT_FALSE(visible("levelUpgrade"));
  EXPECT_FALSE(store<LandDialogStore>().State().IsShowLvUpgradeDialogLand.get());
  run("tap ProfileButton");
  EXPECT_TRUE(visible("dialogProfile"));
  // These two panels are opened through the store's flags, without a button, and the screen
  // follows the flags on the next frame.
  store<LandDialogStore>().ShowInventoryLand();
  store<LandDialogStore>().ShowChangeNameLand();
  run("frames 1");
  EXPECT_TRUE(visible("inventoryDialog"));
  EXPECT_FALSE(visible("zendrikWarrior")) << "the inventory opens in place of the warrior panel";
  EXPECT_TRUE(visible("dialogChangeNameCharacter"));
  run("tap dialogChangeNameCharacter");
  EXPECT_FALSE(visible("dialogChangeNameCharacter"));

  // The warrior's experience from the level table (row level - 1).
  route("maps-level", R"([{"level":1,"levelUpExp":100},{"level":2,"levelUpExp":250}])");
  store<SettingMapStore>().getSettingMap();
  ASSERT_TRUE(frameUntil([&] { return store<SettingMapStore>().State.Success.get() == true; }));
  // The level table arrived after the scene had started, so the bar is drawn again by hand. Level
  // 2 takes row 1 of the table, whose levelUpExp is 250, and the warrior has 30 points.
  controller().DisplayCharacter();
  EXPECT_EQ(text("barExp/ExpSlider/ExpText"), "30/250");

  run("tap buttonBackHome");
  run("frames 2");
  EXPECT_EQ(engine_->activeScene()->name(), "HomeScene");
  // The flags live in the store, which outlasts the scene. Left set, they would open the panels
  // again on the next visit.
  const LandDialogState& flags = store<LandDialogStore>().State();
  EXPECT_FALSE(flags.IsShowWareHouseDialogLand.get());
  EXPECT_FALSE(flags.IsShowProfileDialogLand.get());
  EXPECT_FALSE(flags.IsShowInventoryDialogLand.get());

  // The land screen's reactions ended with it: a list and a weather arriving now touch nothing.
  showFarm(farm({plot(81, 1, kGrowingCareOpen)}));
  route("user-plot/weather", R"({"effectName":"Bad Weather","type":"bad"})");
  land().getLandWeather();
  ASSERT_TRUE(frameUntil([&] { return land().LandWeatherState.Success.get() == true; }));
  run("frames 2");
  EXPECT_EQ(engine_->activeScene()->name(), "HomeScene");
}

TEST_F(LandScreenTest, TheHomeScreensLandButtonLeadsHere) {
  // Replaces the land scene from SetUp, so that the last check can pass only if the button led
  // there.
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  run("frames 1");
  ASSERT_EQ(run("tap LandButton"), R"({"ok":true})");
  run("frames 2");
  EXPECT_EQ(engine_->activeScene()->name(), "Land");
}

}  // namespace
}  // namespace ff::test
