#include "SubscriptionWatch.hpp"
#include "app/Client.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "models/Config.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <mqtt/async_client.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
// A second MQTT 5 connection of the player, as the client opens its own: it hears what the server
// pushes to the player's topic.
class PlayerTopicProbe {
 public:
  PlayerTopicProbe(int port, const std::string& username, const std::string& password)
      : client_("tcp://127.0.0.1:" + std::to_string(port), "signout-probe-" + username,
                mqtt::create_options(MQTTVERSION_5)) {
    client_.set_message_callback([this](mqtt::const_message_ptr message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message->to_string());
      arrived_.notify_all();
    });
    try {
      client_
          .connect(mqtt::connect_options_builder()
                       .mqtt_version(MQTTVERSION_5)
                       .clean_start(true)
                       .user_name(username)
                       .password(password)
                       .finalize())
          ->wait_for(std::chrono::seconds(5));
      if (client_.is_connected()) {
        client_.subscribe("users/" + username + "/general", 0)->wait_for(std::chrono::seconds(5));
      }
    } catch (const mqtt::exception&) {
      // Refused: connected() tells.
    }
  }
  ~PlayerTopicProbe() {
    try {
      if (client_.is_connected()) client_.disconnect()->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
    }
  }
  bool connected() const { return client_.is_connected(); }
  // The first message received, waiting up to five seconds; empty when none came.
  std::string first() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return !messages_.empty(); });
    return messages_.empty() ? std::string() : messages_.front();
  }

 private:
  mqtt::async_client client_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> messages_;
};

// The whole sign-out, through the client as it runs for a player, against the development server
// and its broker: the settings panel tells the server ("user/signout"), the server pushes "logout"
// on the player's topic and ends the session, and the client disconnects, empties both tokens and
// goes back to the login screen, which shows the user name again.
TEST(SignOutEndToEndTest, SettingsSignOutEndsTheSessionThroughTheServersLogoutPush) {
  DevServer server;
  SubscriptionWatch subscriptions;
  const TempFolder folder("ff-signout-e2e");
  // The subscription is confirmed in a debug line.
  Client client(clientSettings(server, folder.path(), log::Level::Debug));
  ASSERT_TRUE(client.ready());
  automation::Driver driver(client.engine());
  engine::Preferences& prefs = client.engine().prefs();
  const std::string ok = R"({"ok":true})";
  ASSERT_EQ(driver.execute(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(driver.execute("type PF_Input " + server.demoPassword()), ok);
  ASSERT_EQ(driver.execute("tap Login_Button"), ok);
  ASSERT_EQ(driver.execute("until scene HomeScene 40"), ok);
  ASSERT_TRUE(subscriptions.waitForFirst(driver)) << "the push channel never subscribed";
  const std::string token = prefs.getString(Config::ACCES_TOKEN_PREF);
  ASSERT_FALSE(token.empty());

  // What the broker carries to the player's topic, heard by a second connection of the player.
  PlayerTopicProbe probe(server.brokerPort(), DevServer::kDemoUser, token);
  ASSERT_TRUE(probe.connected());

  ASSERT_EQ(driver.execute("tap MenuButton"), ok);
  ASSERT_EQ(driver.execute("tap SettingButton"), ok);
  ASSERT_EQ(driver.execute("tap Logout"), ok);
  ASSERT_EQ(driver.execute("until scene LoginScene 20"), ok) << driver.execute("scene");

  EXPECT_NE(probe.first().find(R"("method":"logout")"), std::string::npos);
  // Both tokens are empty texts, not missing ones.
  EXPECT_TRUE(prefs.has(Config::ACCES_TOKEN_PREF));
  EXPECT_EQ(prefs.getString(Config::ACCES_TOKEN_PREF, "x"), "");
  EXPECT_TRUE(prefs.has(Config::REFRESH_TOKEN_PREF));
  EXPECT_EQ(prefs.getString(Config::REFRESH_TOKEN_PREF, "x"), "");
  driver.execute("frames 2");
  const auto* name = client.engine().activeScene()->find("UF_Input")->getComponent<engine::InputField>();
  EXPECT_EQ(name->text(), DevServer::kDemoUser);

  // The server ended the session: the old token opens neither the API nor the broker any more.
  httplib::Client api("127.0.0.1", server.apiPort());
  auto profile = api.Get("/api/profile/detail", {{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->body.find(R"("success":1)"), std::string::npos) << profile->body;
  EXPECT_FALSE(PlayerTopicProbe(server.brokerPort(), DevServer::kDemoUser, token).connected());
}
#endif

}  // namespace
}  // namespace ff::test
