#include "app/Client.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "json/Codec.hpp"
#include "models/AccountModels.hpp"
#include "models/Config.hpp"
#include "models/HttpTransportResponse.hpp"
#include "models/LoginModels.hpp"
#include "models/ShopModels.hpp"
#include "screens/FriendPresence.hpp"
#include "stores/FriendStore.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TcpProxy.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <mqtt/async_client.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER

// A player's own calls to the development server, with the bearer token of their sign-in.
class PlayerApi {
 public:
  PlayerApi(int port, std::string token) : http_("127.0.0.1", port), token_(std::move(token)) {}

  template <class T>
  Ref<T> get(const std::string& target) {
    auto reply = http_.Get(("/api/" + target).c_str(), httplib::Headers{{"Authorization", "Bearer " + token_}});
    if (!reply) return nullptr;
    return json::decode<HttpTransportResponse<T>>(reply->body).Data;
  }
  // The friend `name` in a friend list of this player, or null.
  Ref<Friend> friendIn(const std::string& list, const std::string& name) {
    if (auto friends = get<std::vector<Ref<Friend>>>(list)) {
      for (const auto& f : *friends) {
        if (f && f->friendName == name) return f;
      }
    }
    return nullptr;
  }

 private:
  httplib::Client http_;
  std::string token_;
};

std::string signIn(int port, const std::string& username, const std::string& password) {
  httplib::Client http("127.0.0.1", port);
  const std::string body = R"({"username":")" + username + R"(","password":")" + password + R"("})";
  auto reply = http.Post("/api/auth/login", body, "application/json");
  if (!reply) return "";
  auto data = json::decode<HttpTransportResponse<LoginData>>(reply->body).Data;
  return data ? data->accessToken : "";
}

// A second player's device on the broker, announcing itself as the game client does: its broker
// login is the player's name and access token, "1" on its state topic once connected, and "0" as
// its last will. It reaches the broker through a relay, so that its connection can be lost.
class FriendDevice {
 public:
  FriendDevice(int brokerPort, const std::string& username, const std::string& token)
      : relay_(brokerPort),
        state_("users/" + username + "/state"),
        client_("tcp://127.0.0.1:" + std::to_string(relay_.port()), "", mqtt::create_options(MQTTVERSION_5)) {
    mqtt::will_options will(state_, std::string("0"), 0, false);
    try {
      client_.connect(mqtt::connect_options_builder()
                          .mqtt_version(MQTTVERSION_5)
                          .clean_start(true)
                          .user_name(username)
                          .password(token)
                          .will(std::move(will))
                          .finalize())
          ->wait_for(std::chrono::seconds(10));
      if (client_.is_connected()) client_.publish(state_, "1", 1, false)->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
      // Refused: connected() tells.
    }
  }
  ~FriendDevice() {
    try {
      if (client_.is_connected()) client_.disconnect()->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
    }
  }
  bool connected() const { return client_.is_connected(); }
  // The connection breaks, as on a phone that loses the network: the broker sends the last will.
  void loseConnection() { relay_.dropAll(); }

 private:
  TcpProxy relay_;
  std::string state_;
  mqtt::async_client client_;
};

// The client in this process, as it runs for the demo player, with the driver to tap through it.
class FriendsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = std::make_unique<Client>(clientSettings(server_, folder_.path()));
    ASSERT_TRUE(client_->ready());
    driver_ = std::make_unique<automation::Driver>(client_->engine());
  }
  void TearDown() override {
    driver_.reset();
    client_.reset();
  }

  std::string run(const std::string& command) { return driver_->execute(command); }
  // Runs frames until `done` holds or `seconds` of real time pass.
  bool frameUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      run("frames 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::string demoToken() {
    return client_->engine().prefs().getString(std::string(Config::ACCES_TOKEN_PREF), "");
  }

  // Each row of a panel (the shown direct children of its `content`, whether the panel itself is
  // out or not) as "name" and, for the friends list, "name:Online" or "name:Offline".
  std::vector<std::string> rows(const std::string& panel) {
    std::vector<std::string> out;
    engine::GameObject* content = client_->engine().activeScene()->find(panel + "/content");
    if (content == nullptr) return out;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
      engine::GameObject& row = content->child(i);
      if (!row.activeSelf()) continue;
      std::string shown = row.require("Name", "Name").getComponent<engine::Text>()->text();
      if (engine::GameObject* state = row.find("State")) {
        const std::string& text = state->getComponent<engine::Text>()->text();
        shown += text == screens::kOnlineText ? ":Online" : text == screens::kOfflineText ? ":Offline" : ":" + text;
      }
      out.push_back(shown);
    }
    return out;
  }
  void screenshot(const char* name) {
    if (const char* folder = std::getenv("FF_FRIENDS_SCREENSHOTS")) {
      run("screenshot " + (std::filesystem::path(folder) / name).string());
    }
  }

  DevServer server_;
  TempFolder folder_{"ff-friends-e2e"};
  std::unique_ptr<Client> client_;
  std::unique_ptr<automation::Driver> driver_;
};

// The demo player accepts kenji's request on the real server. The friends list follows the
// broker: kenji is offline until a device of his announces itself, and after the accept the
// server's "reloadFriends" push brings the list again with kenji online; once his device has gone
// the next reload shows him offline.
TEST_F(FriendsEndToEndTest, AnAcceptedFriendIsListedWithTheOnlineStateTheBrokerKnows) {
  const std::string ok = R"({"ok":true})";
  ASSERT_EQ(run(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(run("type PF_Input " + server_.demoPassword()), ok);
  ASSERT_EQ(run("tap Login_Button"), ok);
  ASSERT_EQ(run("until scene HomeScene 40"), ok);
  PlayerApi demo(server_.apiPort(), demoToken());
  // The client subscribes to its push topic and then marks itself online: once the server sees it
  // online, the broker has taken the subscription, and pushes reach the client.
  ASSERT_TRUE(frameUntil([&] {
    auto profile = demo.get<ProfileModel>("profile/detail");
    return profile && profile->isOnline == 1;
  })) << "the client never announced itself";

  ASSERT_EQ(run("tap FriendButton"), ok);
  ASSERT_TRUE(frameUntil([&] { return rows("listFriend").size() == 2; })) << ::testing::PrintToString(rows("listFriend"));
  EXPECT_EQ(rows("listFriend"), (std::vector<std::string>{"mira:Offline", "tomas:Offline"}));
  ASSERT_EQ(run("tap FriendButton"), ok);
  ASSERT_TRUE(frameUntil([&] { return rows("listFriendExtension") == std::vector<std::string>{"mira", "tomas"}; }));
  ASSERT_EQ(run("tap TabFriendRequest"), ok);
  ASSERT_TRUE(frameUntil([&] { return rows("listFriendExtension") == std::vector<std::string>{"kenji"}; }))
      << ::testing::PrintToString(rows("listFriendExtension"));
  screenshot("requests.png");

  // Kenji signs in on a device of his own, which announces itself on the broker.
  const std::string kenjiToken = signIn(server_.apiPort(), "kenji", server_.demoPassword());
  ASSERT_FALSE(kenjiToken.empty());
  FriendDevice kenji(server_.brokerPort(), "kenji", kenjiToken);
  ASSERT_TRUE(kenji.connected());
  ASSERT_TRUE(frameUntil([&] {
    auto request = demo.friendIn("friend/by-status?status=PENDING", "kenji");
    return request && request->isOnline == 1;
  })) << "the server never saw kenji online";

  ASSERT_EQ(run("tap listFriendExtension/content/itemFriendExtendRequest[1]/Icon_Accept"), ok);
  // The pushes after the accept: the friends list with kenji online, and the accepted friends
  // drawn into the container although the request tab is still selected.
  ASSERT_TRUE(frameUntil([&] { return rows("listFriend").size() == 3; })) << ::testing::PrintToString(rows("listFriend"));
  EXPECT_EQ(rows("listFriend"), (std::vector<std::string>{"mira:Offline", "tomas:Offline", "kenji:Online"}));
  EXPECT_TRUE(frameUntil([&] { return rows("listFriendExtension") == std::vector<std::string>{"mira", "tomas", "kenji"}; }))
      << ::testing::PrintToString(rows("listFriendExtension"));
  EXPECT_TRUE(demo.friendIn("friend/by-status?status=ACCEPTED", "kenji"));
  EXPECT_FALSE(demo.friendIn("friend/by-status?status=PENDING", "kenji"));
  screenshot("extended.png");
  run("tap FriendButton");
  run("tap FriendButton");
  run("frames 2");
  screenshot("friends.png");

  // Kenji's device loses its connection; the broker sends its last will, and the next reload
  // shows him offline.
  kenji.loseConnection();
  ASSERT_TRUE(frameUntil([&] {
    auto f = demo.friendIn("friend", "kenji");
    return f && f->isOnline == 0;
  })) << "the server never saw kenji go";
  client_->container().get<FriendStore>().getFriend(false);  // what the "reloadFriends" push does
  EXPECT_TRUE(frameUntil([&] {
    return rows("listFriend") == std::vector<std::string>{"mira:Offline", "tomas:Offline", "kenji:Offline"};
  })) << ::testing::PrintToString(rows("listFriend"));
}

#endif

}  // namespace
}  // namespace ff::test
