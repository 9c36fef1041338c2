#include "DriverProcess.hpp"
#include "json/Codec.hpp"
#include "models/AccountModels.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/LoginModels.hpp"
#include "models/ShopModels.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"
#include "tables/ItemImage.hpp"

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
// The value of the member `key` of the first object in `json` that has one, as text.
std::string member(const std::string& json, const std::string& key) {
  const std::string pattern = "\"" + key + "\":\"";
  const auto at = json.find(pattern);
  if (at == std::string::npos) return {};
  const auto start = at + pattern.size();
  return json.substr(start, json.find('"', start) - start);
}

std::string signIn(const DevServer& server, const std::string& username) {
  httplib::Client api("127.0.0.1", server.apiPort());
  auto reply = api.Post("/api/auth/login", R"({"username":")" + username + R"(","password":")" + server.demoPassword() + R"("})",
                        "application/json");
  if (!reply) return "";
  const auto account = json::decode<HttpTransportResponse<LoginData>>(reply->body).Data;
  return account ? account->accessToken : "";
}

// The demo player's keys and item counts by code, as the server holds them.
struct Holdings {
  int keys = 0;
  std::map<std::string, int> items;
};

Holdings holdings(const DevServer& server) {
  httplib::Client api("127.0.0.1", server.apiPort());
  const std::string token = signIn(server, DevServer::kDemoUser);
  if (token.empty()) throw std::runtime_error("the demo player cannot sign in");
  const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  Holdings held;
  auto storage = api.Get("/api/wallet/storage", bearer);
  if (!storage) throw std::runtime_error("no answer to wallet/storage");
  if (const auto wallet = json::decode<HttpTransportResponse<WalletStorageModel>>(storage->body).Data) held.keys = wallet->keyPoint;
  auto inventory = api.Get("/api/storage?page=1&pageSize=200", bearer);
  if (!inventory) throw std::runtime_error("no answer to storage");
  const auto page = json::decode<HttpTransportResponse<DataInventory>>(inventory->body).Data;
  if (!page || !page->data) throw std::runtime_error("no inventory: " + inventory->body);
  for (const auto& stack : *page->data) {
    if (stack && stack->item) held.items[stack->item->itemCode] += stack->quantity;
  }
  return held;
}

// Whether the demo player shows online to mira, a friend of theirs: the client marks itself online
// once it has subscribed to its push topic, so from then on the server's pushes reach it.
bool demoOnlineForMira(const DevServer& server, const std::string& miraToken) {
  httplib::Client api("127.0.0.1", server.apiPort());
  auto reply = api.Get("/api/friend", httplib::Headers{{"Authorization", "Bearer " + miraToken}});
  if (!reply) return false;
  const auto friends = json::decode<HttpTransportResponse<std::vector<Ref<Friend>>>>(reply->body).Data;
  if (!friends) return false;
  for (const auto& f : *friends) {
    if (f && f->friendName == DevServer::kDemoUser) return f->isOnline == 1;
  }
  return false;
}

std::optional<std::string> itemCodeOf(const std::string& sprite) {
  for (const auto& [code, picture] : ItemImage::all()) {
    if (picture == sprite) return std::string(code);
  }
  return std::nullopt;
}

// The client program, driven line by line, against the development server and its broker: the
// demo player goes from the home screen to the chest screen, opens one ruby chest and then all the
// amethyst chests its keys pay for, sees the rewards in the result dialog and the keys they cost
// (pushed back by the server), and closes the dialog each time. The server then holds the keys
// spent and the rewards in the player's storage.
TEST(RewardEndToEndTest, OpeningChestsSpendsTheKeysAndPutsTheRewardsInTheInventory) {
  DevServer server;
  const Holdings before = holdings(server);
  ASSERT_EQ(before.keys, 30) << "the demo seed gives the player 30 keys";
  const TempFolder folder("ff-reward-e2e");
  const std::string ok = R"({"ok":true})";
  // What the result slots showed, by item code.
  std::map<std::string, int> received;
  {
    DriverProcess c(clientFlags(server, folder.path()));
    auto takeSlots = [&](int shown) {
      for (int i = 1; i <= shown; ++i) {
        const std::string slot = "group/Slot" + std::to_string(i);
        const std::string picture = member(c.send("dump " + slot + "/Image_Item"), "sprite");
        const std::string quantity = member(c.send("dump " + slot + "/quantity"), "text");
        ASSERT_TRUE(itemCodeOf(picture)) << slot << ": " << picture;
        ASSERT_EQ(quantity.rfind('x', 0), 0u) << slot << ": " << quantity;
        ASSERT_GT(std::stoi(quantity.substr(1)), 0) << slot;
        received[*itemCodeOf(picture)] += std::stoi(quantity.substr(1));
      }
    };
    ASSERT_EQ(c.send(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
    ASSERT_EQ(c.send("type PF_Input " + server.demoPassword()), ok);
    ASSERT_EQ(c.send("tap Login_Button"), ok);
    ASSERT_EQ(c.send("until scene HomeScene 30"), ok);
    const std::string mira = signIn(server, "mira");
    ASSERT_FALSE(mira.empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!demoOnlineForMira(server, mira) && std::chrono::steady_clock::now() < deadline) c.send("frames 5");
    ASSERT_TRUE(demoOnlineForMira(server, mira)) << "the client never announced itself on the push channel";
    ASSERT_EQ(c.send("tap RewardButton"), ok);
    ASSERT_EQ(c.send("until scene Reward 30"), ok);
    ASSERT_EQ(c.send("until text rubyChestName \"Ruby Chest\" 30"), ok) << c.send("dump RubySide");
    ASSERT_EQ(c.send("until text receiveKeyPoint " + std::to_string(before.keys) + " 30"), ok) << c.send("dump KeyPill");
    // The server's chests: a ruby costs 5 keys, ten a day; an amethyst 10 keys, five a day.
    EXPECT_EQ(c.send("until text valueOpenOneRuby 5 5"), ok);
    EXPECT_EQ(c.send("until text valueOpenAllRuby 10 5"), ok);
    EXPECT_EQ(c.send("until text valueOpenOneAmethyst 10 5"), ok);
    EXPECT_NE(c.send("dump buttonOpenRuby").find(R"("interactable":true)"), std::string::npos);
    if (const char* shot = std::getenv("FF_REWARD_SCREENSHOT")) c.send(std::string("screenshot ") + shot);

    // One ruby chest: one reward, and the keys it cost pushed back by the server.
    ASSERT_EQ(c.send("tap buttonOpenRuby"), ok);
    ASSERT_EQ(c.send("until visible resultRewad 30"), ok);
    ASSERT_EQ(c.send("until visible group/Slot1 30"), ok);
    EXPECT_EQ(c.send("until visible btnOk 5"), ok);
    EXPECT_EQ(c.send("until hidden group/Slot2 1"), ok);
    takeSlots(1);
    EXPECT_EQ(c.send("until text receiveKeyPoint " + std::to_string(before.keys - 5) + " 30"), ok)
        << c.send("dump KeyPill");
    if (const char* shot = std::getenv("FF_REWARD_RESULT_SCREENSHOT")) c.send(std::string("screenshot ") + shot);
    ASSERT_EQ(c.send("tap btnOk"), ok);
    ASSERT_EQ(c.send("until hidden resultRewad 5"), ok);
    EXPECT_NE(c.send("dump boxPurple").find(R"("visible":true)"), std::string::npos);

    // All the amethyst chests the keys left pay for: 25 keys, two chests of 10.
    ASSERT_EQ(c.send("tap buttonOpenAllAmethyst"), ok);
    ASSERT_EQ(c.send("until visible group/Slot2 30"), ok);
    EXPECT_EQ(c.send("until hidden group/Slot3 1"), ok);
    EXPECT_EQ(c.send("until visible btnOk 5"), ok);
    takeSlots(2);
    EXPECT_EQ(c.send("until text receiveKeyPoint " + std::to_string(before.keys - 25) + " 30"), ok)
        << c.send("dump KeyPill");
    if (const char* shot = std::getenv("FF_REWARD_ALL_SCREENSHOT")) c.send(std::string("screenshot ") + shot);
    ASSERT_EQ(c.send("tap btnOk"), ok);
    ASSERT_EQ(c.send("until hidden resultRewad 5"), ok);
    // Opening all used up the amethyst chests of the day as the screen counts them.
    EXPECT_NE(c.send("dump buttonOpenAllAmethyst").find(R"("interactable":false)"), std::string::npos);
    EXPECT_NE(c.send("dump buttonOpenRuby").find(R"("interactable":true)"), std::string::npos);
    EXPECT_EQ(c.quit(), 0);
  }

  const Holdings after = holdings(server);
  EXPECT_EQ(after.keys, before.keys - 25);
  for (const auto& [code, quantity] : received) {
    const int had = before.items.count(code) ? before.items.at(code) : 0;
    EXPECT_EQ(after.items.count(code) ? after.items.at(code) : 0, had + quantity) << code;
  }
}
#endif

}  // namespace
}  // namespace ff::test
