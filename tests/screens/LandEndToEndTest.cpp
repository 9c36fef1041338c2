#include "DriverProcess.hpp"
#include "engine/JsonValue.hpp"
#include "engine/Resources.hpp"
#include "json/Codec.hpp"
#include "models/Config.hpp"
#include "models/FarmModels.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/ShopModels.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace ff::test {
namespace {

const std::string kOk = R"({"ok":true})";

std::string until(DriverProcess& c, const std::string& what) { return c.send("until " + what); }

// The land screen of the client program drawn headless in two weathers, against a loopback server
// whose weather changes between two reads: good weather at sign-in, bad weather once the player
// harvests every plot (which reads the weather again). The pictures are kept in
// FF_LAND_SCREENSHOTS when it names a folder.
TEST(LandEndToEndTest, TheLandScreenIsDrawnInGoodAndInBadWeather) {
  std::mutex mutex;
  std::string weather = R"({"id":1,"effectName":"Good Weather","type":"good"})";
  const std::string ripe = R"("plantId":1,"status":2,"isHarvest":1,"isLock":0,"isWatered":1,"isFertilized":1)";
  const std::string growing = R"("plantId":1,"status":1,"isHarvest":0,"isLock":1,"isWatered":0,"isFertilized":1)";
  std::string plots;
  for (int k = 1; k <= 8; ++k) {
    const std::string fields = k <= 2 ? ripe : k <= 5 ? growing : std::string(R"("status":0)");
    plots += (k > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(k) + R"(,"plotIndex":)" + std::to_string(k) +
             R"(,"userLandId":3,"season":"spring",)" + fields + "}";
  }
  const std::map<std::string, std::string> data = {
      {"/api/auth/login", R"({"accessToken":"t","refreshToken":"r","userInfo":{"id":7,"username":"alice"}})"},
      {"/api/user-plot/detail", R"({"userPlots":[)" + plots + R"(],"userLandLevel":4,"userLandExpPoint":120,"levelUpEpx":300})"},
      {"/api/farm-user-land/rank/detail", R"({"rank":3})"},
      {"/api/character/user", R"([{"id":1,"uniqueNumber":"A1","heroName":"Pip","heroType":"Aidens","level":2,"isDefault":1}])"},
      {"/api/plant/get-default", R"({"id":1,"plantName":"Sunwheat"})"},
  };
  LoopbackServer server;
  server.answer([&](const httplib::Request& request, httplib::Response& response) {
    std::string body = "null";
    if (request.path == "/api/user-plot/weather") {
      std::lock_guard lock(mutex);
      body = weather;
    } else if (auto it = data.find(request.path); it != data.end()) {
      body = it->second;
    }
    response.set_content(R"({"success":1,"code":0,"message":"","data":)" + body + "}", "application/json");
  });
  const TempFolder folder("ff-land-shots");
  const char* kept = std::getenv("FF_LAND_SCREENSHOTS");
  const std::filesystem::path shots = kept ? std::filesystem::path(kept) : folder.path();
  DriverProcess c({"--api-url", server.baseUrl(), "--mqtt-port", "1", "--prefs", (folder / "prefs.json").string(),
                   "--cache-dir", (folder / "cache").string()});
  ASSERT_EQ(c.send("type UF_Input alice"), kOk);
  ASSERT_EQ(c.send("type PF_Input secret"), kOk);
  ASSERT_EQ(c.send("tap Login_Button"), kOk);
  ASSERT_EQ(until(c, "scene HomeScene 30"), kOk);
  ASSERT_EQ(c.send("tap LandButton"), kOk);
  ASSERT_EQ(until(c, "scene Land 10"), kOk);

  struct Look {
    const char* name;
    const char* background;
    const char* plate;
    bool rain;
  };
  auto drawn = [&](const Look& look) {
    EXPECT_EQ(until(c, std::string("text weather \"") + look.name + "\" 10"), kOk) << c.send("dump showWeather");
    EXPECT_NE(c.send("dump bgLand").find(std::string(R"("sprite":")") + look.background + "\""), std::string::npos);
    EXPECT_NE(c.send("dump bgWeather").find(std::string(R"("sprite":")") + look.plate + "\""), std::string::npos);
    EXPECT_EQ(until(c, std::string(look.rain ? "visible" : "hidden") + " badWeatherAnimation 1"), kOk);
    EXPECT_EQ(until(c, "visible Plot1/harvest 10"), kOk) << c.send("dump Plot1");
    EXPECT_EQ(until(c, "text rankUser 3 10"), kOk);
    EXPECT_EQ(until(c, "hidden /LandScreen/loading 10"), kOk);
  };
  auto screenshot = [&](const std::string& name) {
    const std::filesystem::path file = shots / name;
    const std::string answer = c.send("screenshot " + file.string());
    EXPECT_NE(answer.find(R"("ok":true)"), std::string::npos) << answer;
    const auto picture = engine::Resources::readFile(file);
    EXPECT_TRUE(picture && picture->size() > 10000 && picture->compare(1, 3, "PNG") == 0) << file;
    return picture.value_or("");
  };
  drawn({"Good Weather", "Sprites/land_normal_new_3", "Sprites/Button_BG_Green", false});
  EXPECT_NE(c.send("dump imageLand").find(R"("sprite":"Sprites/spring_land")"), std::string::npos);
  EXPECT_EQ(until(c, "text characterLevel \"Level 4\" 1"), kOk);
  const std::string good = screenshot("land-good-weather.png");

  {
    std::lock_guard lock(mutex);
    weather = R"({"id":3,"effectName":"Bad Weather","type":"bad"})";
  }
  ASSERT_EQ(c.send("tap buttonHarvest"), kOk);
  drawn({"Bad Weather", "Sprites/bad_land_new", "Sprites/BG_Proces_Result", true});
  const std::string bad = screenshot("land-bad-weather.png");
  EXPECT_NE(good, bad) << "the two weathers look different";
  EXPECT_EQ(c.quit(), 0);
}

#ifdef FF_FARMFIGHT_SERVER

// The signed-in client's own access to the server, with the token it keeps in its preferences
// (a sign-in of the test's own would end the client's session).
class PlayerApi {
 public:
  PlayerApi(int port, const std::filesystem::path& prefsFile) : api_("127.0.0.1", port) {
    const auto text = engine::Resources::readFile(prefsFile);
    if (!text) throw std::runtime_error("the client wrote no preferences");
    const engine::JsonValue prefs = engine::JsonValue::parse(*text);
    const engine::JsonValue* token = prefs.find(Config::ACCES_TOKEN_PREF);
    if (token == nullptr) throw std::runtime_error("the client holds no token");
    bearer_ = {{"Authorization", "Bearer " + token->asString()}};
  }
  template <class T>
  Ref<T> get(const std::string& path) {
    auto reply = api_.Get("/api/" + path, bearer_);
    if (!reply) throw std::runtime_error("no answer to " + path);
    return json::decode<HttpTransportResponse<T>>(reply->body).Data;
  }

 private:
  httplib::Client api_;
  httplib::Headers bearer_;
};

// The requests the server answered after the first `from`, one a line, for a failure's message.
std::string requestsSince(const DevServer& server, std::size_t from) {
  std::string out = "\nrequests at the server:";
  const auto all = server.apiRequests();
  for (std::size_t i = from; i < all.size(); ++i) out += "\n  " + all[i];
  return out;
}

// The farm from sign-in to the warehouse, through the client program and its driver, against the
// development server and its broker, growing crops ten times faster than the game does: the demo
// player sows an empty plot, waters and fertilises it, asks its growth time, waits for it to grow,
// harvests, and finds the crop in the warehouse. The screen redraws the farm only when the server
// pushes "reloadLand", so every step waits for the icons the next list brings.
TEST(LandEndToEndTest, SowWaterFertiliseGrowHarvestAndFindTheCropInTheWarehouse) {
  DevServer server({.serverArgs = {"--growth-scale", "0.1"}, .recordRequests = true});
  const TempFolder folder("ff-land-e2e");
  const auto prefs = folder / "prefs.json";
  const char* shots = std::getenv("FF_LAND_SCREENSHOTS");  // a folder for the pictures, when asked
  // The client's log, for the line that says the push channel listens: a push sent before that is
  // lost, and the screen would wait for a list that never comes.
  const auto log = folder / "client.log";
  DriverProcess c(clientFlags(server, folder.path(), {"--log-level", "debug"}), log);
  ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), kOk);
  ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), kOk);
  ASSERT_EQ(c.send("tap Login_Button"), kOk);
  ASSERT_EQ(until(c, "scene HomeScene 40"), kOk);
  // With a fixed step the loading screen's six seconds pass in a moment of real time; the land
  // screen reads the default plant when it starts, so it waits for the plant to be stored, and for
  // the push channel to listen on the player's topic.
  const auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto listening = [&] {
    const auto text = engine::Resources::readFile(log);
    return text && text->find(std::string("The MQTT client subscribed to topic: users/") + DevServer::kDemoUser +
                              "/general") != std::string::npos;
  };
  while (c.send("prefs").find(std::string(Config::PLANT_DEFAULT)) == std::string::npos || !listening()) {
    ASSERT_LT(std::chrono::steady_clock::now(), ready) << "the default plant or the push channel never came";
    c.send("frames 10");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(c.send("tap LandButton"), kOk);
  ASSERT_EQ(until(c, "scene Land 10"), kOk);
  PlayerApi player(server.apiPort(), prefs);

  // The demo farm: plots 1 to 5 sown (the first two ripe), 6 to 8 empty.
  ASSERT_EQ(until(c, "visible Plot6/planting 15"), kOk) << c.send("dump Plot6");
  ASSERT_EQ(until(c, "visible Plot1/harvest 5"), kOk) << c.send("dump Plot1");
  const auto weather = player.get<LandWeatherModel>("user-plot/weather");
  ASSERT_TRUE(weather);
  EXPECT_EQ(until(c, "text weather \"" + weather->effectName + "\" 10"), kOk) << c.send("dump showWeather");
  if (shots) c.send(std::string("screenshot ") + shots + "/land-" + weather->type + ".png");
  // What the test needs to know from the server, asked before the loop so that the requests the
  // server sees from here on are the client's.
  const auto land = player.get<DataLandModel>("user-plot/detail");
  ASSERT_TRUE(land && land->userPlots && land->userPlots->size() >= 6);
  const int plotId = land->userPlots->at(5)->id;
  const auto plant = player.get<PlantModel>("plant/get-default");
  ASSERT_TRUE(plant);
  EXPECT_EQ(plant->timeMaturity, 12) << "two minutes, ten times faster";
  const std::size_t before = server.apiRequests().size();

  ASSERT_EQ(c.send("tap Plot6/planting"), kOk);
  const auto sownAt = std::chrono::steady_clock::now();
  ASSERT_EQ(until(c, "visible Plot6/water 20"), kOk) << c.send("dump Plot6") << requestsSince(server, before);
  EXPECT_EQ(until(c, "visible Plot6/grass 1"), kOk);
  EXPECT_EQ(until(c, "visible Plot6/Fertilize 1"), kOk);
  ASSERT_EQ(c.send("tap Plot6/water"), kOk);
  ASSERT_EQ(until(c, "hidden Plot6/water 20"), kOk) << c.send("dump Plot6");
  ASSERT_EQ(until(c, "visible Plot6/Fertilize 1"), kOk) << c.send("dump Plot6");
  ASSERT_EQ(c.send("tap Plot6/Fertilize"), kOk);
  ASSERT_EQ(until(c, "visible Plot6/time 20"), kOk) << c.send("dump Plot6");
  ASSERT_EQ(c.send("tap Plot6/time"), kOk);
  EXPECT_EQ(until(c, "visible TimePlant6 1"), kOk);
  EXPECT_EQ(until(c, "text TimePlant6/text_plating 00h00m 10"), kOk) << c.send("dump TimePlant6");

  // The crop grows on the server's clock, which the client has no way to hear: the test waits its
  // growth time out (and a second more), then harvesting a plot that was ripe already brings the
  // next list, in which plot 6 is ripe too.
  std::this_thread::sleep_until(sownAt + std::chrono::seconds(plant->timeMaturity + 1));
  ASSERT_EQ(c.send("tap Plot1/harvest"), kOk);
  ASSERT_EQ(until(c, "visible Plot6/harvest 20"), kOk) << c.send("dump Plot6") << requestsSince(server, before);
  ASSERT_EQ(c.send("tap Plot6/harvest"), kOk);
  ASSERT_EQ(until(c, "visible Plot6/planting 20"), kOk) << c.send("dump Plot6");

  // The warehouse shows the crop's goods; two of them are sold from the goods card.
  ASSERT_EQ(c.send("tap buttonWareHouse"), kOk);
  ASSERT_EQ(until(c, "visible wareHouse 5"), kOk);
  ASSERT_EQ(until(c, "visible gameGoodParent/itemGood[1] 15"), kOk) << c.send("dump gameGoodParent");
  if (shots) c.send(std::string("screenshot ") + shots + "/warehouse.png");
  ASSERT_EQ(c.send("tap gameGoodParent/itemGood[1]"), kOk);
  ASSERT_EQ(until(c, "visible goodDetail 5"), kOk);
  ASSERT_EQ(until(c, "text nameGood \"Sunwheat Sheaf\" 10"), kOk) << c.send("dump goodDetail");
  const std::string stockDump = c.send("dump gameGoodParent/itemGood[1]/Count");
  const auto textAt = stockDump.find("\"text\":\"");
  ASSERT_NE(textAt, std::string::npos) << stockDump;
  const int stock = std::stoi(stockDump.substr(textAt + 8));
  ASSERT_GE(stock, 2);
  c.send("tap buttonPlusGood");
  ASSERT_EQ(until(c, "text valueGood 2 1"), kOk) << c.send("dump valueGood");
  if (shots) c.send(std::string("screenshot ") + shots + "/warehouse-detail.png");
  c.send("tap buttonSellGood");
  ASSERT_EQ(until(c, "visible wareHouse/confirmPurchaseShop 1"), kOk);
  c.send("tap wareHouse/buttonConfirm");
  ASSERT_EQ(until(c, "hidden goodDetail 15"), kOk) << "a sale closes the card";
  // The server's "reloadWarehouse" brings the new count.
  EXPECT_EQ(until(c, "text gameGoodParent/itemGood[1]/Count " + std::to_string(stock - 2) + " 15"), kOk)
      << c.send("dump gameGoodParent");

  // What the server saw from the first tap on: the farm's own calls in order, and the reloads the
  // pushes caused; nothing refused.
  const std::vector<std::string> all = server.apiRequests();
  const std::vector<std::string> seen(all.begin() + static_cast<long>(before), all.end());
  std::cout << "requests at the server during the farm loop:\n";
  for (const auto& line : seen) std::cout << "  " << line << "\n";
  for (const auto& line : seen) EXPECT_EQ(line.find(" refused "), std::string::npos) << line;
  const std::vector<std::string> farmCalls = {
      "POST /api/user-plot/forest",
      "POST /api/user-plot/watere-fertilizer-status",
      "POST /api/user-plot/watere-fertilizer-status",
      "GET /api/user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(plotId),
      "POST /api/user-plot/harvest",
      "POST /api/user-plot/harvest",
      "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods",
      "GET /api/storage/detail?storageId=",
      "POST /api/shop/sell",
      "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods",
  };
  std::size_t next = 0;
  for (const auto& line : seen) {
    if (next < farmCalls.size() && line.rfind(farmCalls[next], 0) == 0) ++next;
  }
  EXPECT_EQ(next, farmCalls.size()) << "the farm's calls, in order, up to " << (next < farmCalls.size() ? farmCalls[next] : "");
  const auto reloads = std::count(seen.begin(), seen.end(), std::string("GET /api/user-plot/detail"));
  EXPECT_GE(reloads, 5) << "one plot list for each change the server pushed";

  // The goods on screen are the goods the server holds.
  const auto goods = player.get<DataInventory>("storage/warehouse?page=1&pageSize=100&isPlant=goods");
  ASSERT_TRUE(goods && goods->data && goods->data->size() == 1u) << "the crop's goods are one stack";
  const auto& crop = goods->data->front();
  EXPECT_EQ(crop->item ? crop->item->itemCode : "", "SEED_WORLD");
  EXPECT_EQ(crop->quantity, stock - 2);
  EXPECT_EQ(c.quit(), 0);
}

#endif

}  // namespace
}  // namespace ff::test
