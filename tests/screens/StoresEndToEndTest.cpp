#include "DriverProcess.hpp"
#include "StartUpRequests.hpp"
#include "engine/Preferences.hpp"
#include "json/Codec.hpp"
#include "models/AccountModels.hpp"
#include "models/Config.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/ShopModels.hpp"
#include "screens/NumberText.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <thread>

namespace ff::test {
namespace {

// Waits in real time until `done` holds; `step` runs between checks (the client under the driver
// runs frames only while it carries out a command).
bool waitFor(const std::function<bool()>& done, double seconds, const std::function<void()>& step = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (step) {
      step();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return true;
}

std::size_t countOf(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
  return static_cast<std::size_t>(std::count(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                             lines.end(), line));
}

// The game client, the development server and a real broker: sign in, the loading screen's
// requests all answered by the server, and a purchase made on the server by the same player whose
// pushes make the client read its wallet, inventory and warehouse again.
TEST(StoresEndToEndTest, StartUpRequestsAreAnsweredAndAServerChangeReloadsItsStores) {
#ifndef FF_FARMFIGHT_SERVER
  GTEST_SKIP() << "built without the server";
#else
  // The server's debug log, with a line for every request it answered, kept in its folder.
  DevServer server({.recordRequests = true, .keepErrors = true});
  const TempFolder folder("ff-stores-e2e");
  DriverProcess client(clientFlags(server, folder.path()));
  ASSERT_EQ(client.send(std::string("type UF_Input ") + DevServer::kDemoUser), R"({"ok":true})");
  ASSERT_EQ(client.send("type PF_Input " + server.demoPassword()), R"({"ok":true})");
  ASSERT_EQ(client.send("tap Login_Button"), R"({"ok":true})");
  ASSERT_EQ(client.send("until scene LoadingScene 20"), R"({"ok":true})");

  auto allAnswered = [&] {
    const auto lines = server.apiRequests();
    for (const auto& request : kStartUpRequests) {
      if (countOf(lines, request) == 0) return false;
    }
    return true;
  };
  // The loading screen waits for no reply: the home screen comes whatever has arrived.
  ASSERT_EQ(client.send("until scene HomeScene 30"), R"({"ok":true})");
  auto frames = [&] { client.send("frames 10"); };

  // A player has one session at a time (a sign-in of the test's own would end the client's), so the
  // change on the server's side is made with the token the client keeps in its preferences.
  httplib::Client api("127.0.0.1", server.apiPort());
  const std::string token = engine::Preferences(folder / "prefs.json").getString(std::string(Config::ACCES_TOKEN_PREF));
  ASSERT_EQ(token.size(), 64u) << "the client keeps its access token";
  const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  EXPECT_TRUE(waitFor(allAnswered, 20, frames));
  for (const auto& request : kStartUpRequests) EXPECT_EQ(countOf(server.apiRequests(), request), 1u) << request;

  // The client is online once the server has seen its mark on the state topic.
  auto online = [&] {
    auto profile = api.Get("/api/profile/detail", bearer);
    if (!profile) return false;
    const auto data = json::decode<HttpTransportResponse<ProfileModel>>(profile->body).Data;
    return data && data->isOnline == 1;
  };
  ASSERT_TRUE(waitFor(online, 20)) << "the client never came online on the push channel";

  // The shop's bag of seeds, which goes to the warehouse too.
  int seedsId = 0;
  auto shop = api.Get("/api/shop/search?page=1&pageSize=200", bearer);
  ASSERT_TRUE(shop);
  const auto products = json::decode<HttpTransportResponse<DataShop>>(shop->body).Data;
  ASSERT_TRUE(products && products->data);
  for (const auto& product : *products->data) {
    if (product && product->itemCode == "HAT_GIONG") seedsId = product->itemId;
  }
  ASSERT_NE(seedsId, 0);

  // Buy one bag of seeds on the server. The subscription may be confirmed a moment after the online
  // mark, so a purchase whose pushes found nobody listening is made again (at most three).
  const std::string inventoryReload = "GET /api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC";
  bool reloaded = false;
  std::size_t buyAt = 0;
  for (int attempt = 0; attempt < 3 && !reloaded; ++attempt) {
    const std::string body = R"({"itemId":)" + std::to_string(seedsId) + R"(,"quantity":1})";
    ASSERT_TRUE(api.Post("/api/shop/buy", bearer, body, "application/json"));
    // The request log from just after this purchase on.
    const auto lines = server.apiRequests();
    const auto purchase = std::find(lines.rbegin(), lines.rend(), "POST /api/shop/buy");
    ASSERT_NE(purchase, lines.rend());
    buyAt = static_cast<std::size_t>(lines.rend() - purchase);
    reloaded = waitFor([&] { return countOf(server.apiRequests(), inventoryReload, buyAt) > 0; }, 5, frames);
  }
  ASSERT_TRUE(reloaded) << "no inventory reload after the purchase";
  EXPECT_TRUE(waitFor(
      [&] {
        const auto lines = server.apiRequests();
        return countOf(lines, "GET /api/wallet/detail", buyAt) > 0 &&
               countOf(lines, "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods", buyAt) > 0 &&
               countOf(lines, "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=seed", buyAt) > 0;
      },
      10, frames));

  // The refreshed wallet reaches the home screen.
  auto wallet = api.Get("/api/wallet/detail", bearer);
  ASSERT_TRUE(wallet);
  const auto balance = json::decode<HttpTransportResponse<WalletModel>>(wallet->body).Data;
  ASSERT_TRUE(balance);
  EXPECT_EQ(client.send("until text coinNumber " + screens::realText(balance->balance) + " 10"), R"({"ok":true})");

  // FF_STORES_E2E_LOG=<file> keeps the server's log, request log included.
  if (const char* keep = std::getenv("FF_STORES_E2E_LOG")) {
    for (const auto& log : server.logFiles()) {
      if (log.filename() == "server.err") std::filesystem::copy_file(log, keep, std::filesystem::copy_options::overwrite_existing);
    }
  }
  EXPECT_EQ(client.quit(), 0);
#endif
}

}  // namespace
}  // namespace ff::test
