#include "DriverProcess.hpp"
#include "SubscriptionWatch.hpp"
#include "app/Client.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "json/Codec.hpp"
#include "log/Log.hpp"
#include "models/Config.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/ShopModels.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>

namespace ff::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Sign in, the loading screen, and the home screen with what the server sent, through the real
// client and the driver.
TEST(HomeEndToEndTest, SignInLoadsAndShowsTheMainWarriorAndBalancesOnTheHomeScreen) {
  const std::map<std::string, std::string> data = {
      {"/api/auth/login", R"({"accessToken":"t","refreshToken":"r","userInfo":{"id":7,"username":"alice"}})"},
      {"/api/wallet/detail", R"({"balance":1234.5,"totalVexo":12,"totalDuska":3})"},
      {"/api/wallet/storage", R"({"totalVexo":40,"totalDuska":8,"keyPoint":2})"},
      {"/api/profile/rank/detail", R"({"userId":7,"username":"alice","rank":5})"},
      {"/api/character/user", R"([{"id":1,"uniqueNumber":"A1","heroName":"Pip","heroType":"Aidens","level":2,"isDefault":0},
                                  {"id":2,"uniqueNumber":"B2","heroName":"Rowan","heroType":"Jez","level":7,"expPoint":45,
                                   "levelUpEpx":120,"attack":30,"speed":20,"defend":10,"isDefault":1}])"},
  };
  LoopbackServer server;
  server.answer([&data](const httplib::Request& request, httplib::Response& response) {
    auto it = data.find(request.path);
    response.set_content(R"({"success":1,"code":0,"message":"","data":)" + (it != data.end() ? it->second : "null") + "}",
                         "application/json");
  });
  const TempFolder folder("ff-home-e2e");
  DriverProcess c({"--api-url", server.baseUrl(), "--mqtt-port", "1", "--prefs", (folder / "prefs.json").string(),
                   "--cache-dir", (folder / "cache").string()});
  ASSERT_EQ(c.send("type UF_Input alice"), R"({"ok":true})");
  ASSERT_EQ(c.send("type PF_Input secret"), R"({"ok":true})");
  ASSERT_EQ(c.send("tap Login_Button"), R"({"ok":true})");
  ASSERT_EQ(c.send("until scene LoadingScene 20"), R"({"ok":true})");
  ASSERT_EQ(c.send("until scene HomeScene 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterName Rowan 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterLevel \"Level 7\" 5"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text coinNumber 1234.5 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text vexoNumber 40 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text duskaNumber 8 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text rankUser 5 30"), R"({"ok":true})");
  EXPECT_EQ(c.send("until text characterNumber \"2 Characters\" 5"), R"({"ok":true})");
  EXPECT_TRUE(contains(c.send("dump character/Legendary"), R"("visible":true)"));
  if (const char* shot = std::getenv("FF_HOME_SCREENSHOT")) c.send(std::string("screenshot ") + shot);
  EXPECT_EQ(c.quit(), 0);
}

#ifdef FF_FARMFIGHT_SERVER
// The client, in this process as it runs for a player, against the development server and its
// broker: the demo player signs in, the loading screen opens the push channel and the home screen
// shows the balance. A purchase made with the player's own token then changes the money on the
// server, which pushes "reloadWallet", and the home screen shows the new balance.
TEST(HomeEndToEndTest, AServerChangeOfMoneyPushedAsReloadWalletShowsTheNewBalance) {
  DevServer server;
  SubscriptionWatch subscriptions;
  const TempFolder folder("ff-home-push");
  {
    // The subscription is confirmed in a debug line.
    Client client(clientSettings(server, folder.path(), log::Level::Debug));
    ASSERT_TRUE(client.ready());
    automation::Driver driver(client.engine());
    const std::string ok = R"({"ok":true})";
    ASSERT_EQ(driver.execute(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
    ASSERT_EQ(driver.execute("type PF_Input " + server.demoPassword()), ok);
    ASSERT_EQ(driver.execute("tap Login_Button"), ok);
    ASSERT_EQ(driver.execute("until scene LoadingScene 20"), ok);
    ASSERT_EQ(driver.execute("until scene HomeScene 30"), ok);
    // The demo player's coins: 500 for every new player and 2000 from the demo seed.
    ASSERT_EQ(driver.execute("until text coinNumber 2500 30"), ok) << driver.execute("dump coinNumber");
    ASSERT_TRUE(subscriptions.waitForFirst(driver)) << "the push channel never subscribed";

    // The player's own purchase, as the shop would send it: one bag of sunwheat seeds for 2.5.
    httplib::Client api("127.0.0.1", server.apiPort());
    const httplib::Headers bearer = {
        {"Authorization", "Bearer " + client.engine().prefs().getString(std::string(Config::ACCES_TOKEN_PREF), "")}};
    auto shop = api.Get("/api/shop/search?page=1&pageSize=100", bearer);
    ASSERT_TRUE(shop);
    const auto products = json::decode<HttpTransportResponse<DataShop>>(shop->body).Data;
    ASSERT_TRUE(products && products->data) << shop->body;
    int seeds = 0;
    for (const auto& product : *products->data) {
      if (product->itemCode == "HAT_GIONG") seeds = product->itemId;
    }
    ASSERT_NE(seeds, 0) << shop->body;
    auto bought = api.Post("/api/shop/buy", bearer, R"({"itemId":)" + std::to_string(seeds) + R"(,"quantity":1})",
                           "application/json");
    ASSERT_TRUE(bought);
    ASSERT_NE(bought->body.find(R"("success":1)"), std::string::npos) << bought->body;

    EXPECT_EQ(driver.execute("until text coinNumber 2497.5 20"), ok) << driver.execute("dump coinNumber");
  }
}
#endif

}  // namespace
}  // namespace ff::test
