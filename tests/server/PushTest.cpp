/*
 * Connects real MQTT clients to a real broker and checks which push commands reach a player, who
 * may listen or publish, and what happens to a connection on sign-out or a second sign-in.
 * Requests go over HTTP to an in-process server, which sends its commands through the broker to
 * the probe. The probe's callbacks run on the MQTT library's thread and append to two lists under
 * a mutex, while the test thread waits on a condition variable. A probe must subscribe before the
 * request under test, or its commands can be missed. One broker process serves the whole suite,
 * but each test gets a new server and database.
 */
#include "TestSupport.hpp"
#include "push/PushMessage.hpp"
#include "store/Social.hpp"

#include <fmt/format.h>
#include <mqtt/async_client.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace ff::server::test {
namespace {

// A player's MQTT 5 connection, as the game client opens it.
class MqttProbe {
 public:
  // The counter keeps client ids apart even for one player, as in "probe-alice1" and
  // "probe-alice2". A broker ends the older connection when a second client arrives with the same
  // id, and that would show up here as a false "dropped".
  MqttProbe(int port, const std::string& username, const std::string& password)
      : client_(fmt::format("tcp://127.0.0.1:{}", port), "probe-" + username + std::to_string(++counter()),
                mqtt::create_options(MQTTVERSION_5)) {
    // The callbacks are set before connecting, so nothing that arrives right after the connection
    // opens goes unrecorded.
    client_.set_message_callback([this](mqtt::const_message_ptr message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message->to_string());
      events_.push_back(ff::json::decode<PushMessage>(messages_.back()).data.method);
      arrived_.notify_all();
    });
    // The broker drops a client with a DISCONNECT (MQTT 5) or by closing the connection.
    auto dropped = [this] {
      std::lock_guard lock(mutex_);
      // Both handlers below may report the same ending, so a repeat directly after a "dropped" is
      // skipped. After a logout the list reads "logout", "dropped", however many handlers fire.
      if (events_.empty() || events_.back() != "dropped") events_.push_back("dropped");
      arrived_.notify_all();
    };
    client_.set_disconnected_handler([dropped](const mqtt::properties&, mqtt::ReasonCode) { dropped(); });
    client_.set_connection_lost_handler([dropped](const std::string&) { dropped(); });
    auto builder = mqtt::connect_options_builder().mqtt_version(MQTTVERSION_5).clean_start(true);
    // An empty user name sends no credentials at all, which makes the client anonymous rather than
    // a user with an empty name.
    if (!username.empty()) builder.user_name(username).password(password);
    try {
      // The result of the wait is not used: after a timeout, as after a refusal, connected()
      // answers false.
      client_.connect(builder.finalize())->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
      // Refused: connected() tells.
    }
  }
  ~MqttProbe() {
    try {
      // An exception leaving a destructor would end the whole test program, so a failed disconnect
      // is swallowed.
      if (client_.is_connected()) client_.disconnect()->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
    }
  }

  bool connected() const { return client_.is_connected(); }

  // True when the broker granted the subscription.
  bool subscribe(const std::string& topic) {
    try {
      auto token = client_.subscribe(topic, 0);
      if (!token->wait_for(std::chrono::seconds(5))) return false;
      const auto codes = token->get_subscribe_response().get_reason_codes();
      // A refused topic comes back as a reason code in the broker's answer, not as an exception.
      // Codes below 0x80 grant the subscription and the rest are failures.
      return !codes.empty() && codes.front() < 0x80;
    } catch (const mqtt::exception&) {
      return false;
    }
  }

  // True when the broker accepted the message.
  bool publish(const std::string& topic, const std::string& payload) {
    try {
      // Sent at QoS 1 because the broker acknowledges such a message; at QoS 0 there would be no
      // answer from which to tell a refusal.
      return client_.publish(mqtt::make_message(topic, payload, 1, false))->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
      return false;
    }
  }

  // What happened to the connection in order: the method of each command received and "dropped"
  // when the broker ended the connection; waits up to `wait` until `last` has happened.
  std::vector<std::string> events(const std::string& last, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    // The whole history is searched, so an event that came before this call counts too. After a
    // timeout the list is returned as it stands, and the caller's comparison then shows what did
    // happen.
    arrived_.wait_for(lock, wait, [&] { return std::find(events_.begin(), events_.end(), last) != events_.end(); });
    return events_;
  }

  // The methods of the commands received within the wait, once `count` have come.
  std::vector<std::string> methods(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    // The count covers everything since the probe connected, not since the last call. With three
    // commands already in, methods(4, 500 ms) waits the full half second unless a fourth comes,
    // which is how tests show that nothing more was sent.
    arrived_.wait_for(lock, wait, [&] { return messages_.size() >= count; });
    std::vector<std::string> out;
    for (const auto& text : messages_) out.push_back(ff::json::decode<PushMessage>(text).data.method);
    return out;
  }

 private:
  static int& counter() {
    static int value = 0;  // only makes client ids unique within the test program
    return value;
  }
  mqtt::async_client client_;
  // Guards messages_ and events_, which the library's thread fills while the test thread reads
  // them.
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> messages_;
  // Holds the method of each message and also "dropped", which messages_ lacks; methods()
  // therefore never reports the end of a connection.
  std::vector<std::string> events_;
};

class Push : public ::testing::Test {
 protected:
  // The broker's accounts outlive a single test, while "alice" is created anew in each test's
  // empty database. Signing in has to work even when the broker already knows the name from an
  // earlier test.
  static void SetUpTestSuite() { broker = new Broker(); }
  static void TearDownTestSuite() {
    delete broker;
    broker = nullptr;
  }
  void SetUp() override {
    server = std::make_unique<TestServer>(broker->port(), broker->adminFile());
  }

  static Broker* broker;
  std::unique_ptr<TestServer> server;
};
Broker* Push::broker = nullptr;

TEST_F(Push, ChangesReachThePlayersOwnTopicAsCommands) {
  auto alice = server->player("alice");
  // The broker login is the player's name with the HTTP access token as password.
  MqttProbe probe(broker->port(), "alice", alice->token());
  ASSERT_TRUE(probe.connected());
  ASSERT_TRUE(probe.subscribe("users/alice/general"));
  ok<InventoryModel>(alice->post("shop/buy", Parameters{{"itemId", static_cast<int>(server->itemId("HAT_GIONG"))}, {"quantity", 1}}));
  const auto methods = probe.methods(3);
  EXPECT_EQ(methods, (std::vector<std::string>{"reloadWallet", "reloadInventory", "reloadWarehouse"}));

  refusal(alice->post("shop/buy", Parameters{{"itemId", 99999}, {"quantity", 1}}));
  EXPECT_EQ(probe.methods(4, std::chrono::milliseconds(500)).size(), 3u) << "a refused request pushes nothing";
}

TEST_F(Push, OnlyThePlayerCanListenAndStrangersAreRefused) {
  auto alice = server->player("alice");
  auto bob = server->player("bob");
  MqttProbe bobProbe(broker->port(), "bob", bob->token());
  ASSERT_TRUE(bobProbe.connected());
  EXPECT_FALSE(bobProbe.subscribe("users/alice/general"));
  // The wildcards would take in Alice's topic: "+" stands for any one level and "#" for the whole
  // tree.
  EXPECT_FALSE(bobProbe.subscribe("users/+/general"));
  EXPECT_FALSE(bobProbe.subscribe("#"));
  // Shows that the refusals above depend on the topic, and that Bob's connection can subscribe at
  // all.
  EXPECT_TRUE(bobProbe.subscribe("users/bob/general"));

  EXPECT_FALSE(MqttProbe(broker->port(), "", "").connected()) << "anonymous clients are refused";
  EXPECT_FALSE(MqttProbe(broker->port(), "alice", bob->token()).connected()) << "another player's token";
  EXPECT_FALSE(MqttProbe(broker->port(), "alice", "guess").connected());

  // Bob cannot fake a command for Alice either.
  MqttProbe aliceProbe(broker->port(), "alice", alice->token());
  ASSERT_TRUE(aliceProbe.subscribe("users/alice/general"));
  EXPECT_FALSE(bobProbe.publish("users/alice/general", R"({"pattern":"x","data":{"method":"logout","data":""}})"));
  EXPECT_TRUE(aliceProbe.methods(1, std::chrono::milliseconds(500)).empty());
}

TEST_F(Push, SignOutSendsLogoutAndRetiresTheBrokerPassword) {
  auto alice = server->player("alice");
  const std::string token = alice->token();
  {
    MqttProbe probe(broker->port(), "alice", token);
    ASSERT_TRUE(probe.subscribe("users/alice/general"));
    EXPECT_EQ(envelope<RawJson>(alice->post("user/signout", Parameters{})).Success, 1);
    // methods() leaves out "dropped", so this holds whether or not the broker has also ended the
    // connection by now.
    EXPECT_EQ(probe.methods(1), (std::vector<std::string>{"logout"}));
  }
  EXPECT_FALSE(MqttProbe(broker->port(), "alice", token).connected());
  const std::string again = server->login("alice", "secret-pw");
  EXPECT_TRUE(MqttProbe(broker->port(), "alice", again).connected()) << "the next sign-in sets a new password";
}

// One sign-in per player: signing in on a second device ends the first one's session, and the
// first device hears "logout" before the broker drops it for the changed password, so it goes
// back to its sign-in screen instead of playing on without push messages.
TEST_F(Push, ASecondSignInEndsTheFirstSessionAndTellsItsDeviceFirst) {
  auto first = server->player("alice");
  MqttProbe firstDevice(broker->port(), "alice", first->token());
  ASSERT_TRUE(firstDevice.connected());
  ASSERT_TRUE(firstDevice.subscribe("users/alice/general"));

  ApiClient second(server->port());
  second.setToken(server->login("alice", "secret-pw"));
  // Waits for the drop, then compares the whole list, so a drop that came ahead of the logout
  // would fail.
  EXPECT_EQ(firstDevice.events("dropped"), (std::vector<std::string>{"logout", "dropped"}));
  // The 401 is the code inside the answer's body; refusal() expects the HTTP status itself to be
  // 200.
  EXPECT_EQ(refusal(first->get("home")), 401) << "the first token is refused";
  EXPECT_EQ(refusal(first->post("user/signout", Parameters{})), 401);
  EXPECT_FALSE(MqttProbe(broker->port(), "alice", first->token()).connected());

  EXPECT_EQ(envelope<RawJson>(second.get("home")).Success, 1);
  MqttProbe secondDevice(broker->port(), "alice", second.token());
  ASSERT_TRUE(secondDevice.connected()) << "the broker takes the newest token";
  ASSERT_TRUE(secondDevice.subscribe("users/alice/general"));
  ok<InventoryModel>(second.post("shop/buy", Parameters{{"itemId", static_cast<int>(server->itemId("HAT_GIONG"))}, {"quantity", 1}}));
  EXPECT_EQ(secondDevice.methods(3).size(), 3u) << "and the second device hears its changes";
}

TEST_F(Push, TheStateTopicTellsFriendsWhoIsOnline) {
  auto alice = server->player("alice");
  auto bob = server->player("bob");
  // Writes the accepted friendship straight into the database, without the request and acceptance
  // over HTTP.
  server->app().database().write([&](Connection& c) {
    Social::request(c, Users::byName(c, "alice")->id, Users::byName(c, "bob")->id, "ACCEPTED", 1);
  });
  EXPECT_EQ(ok<std::vector<Ref<Friend>>>(bob->get("friend"))->front()->isOnline, 0);
  MqttProbe probe(broker->port(), "alice", alice->token());
  ASSERT_TRUE(probe.publish("users/alice/state", "1"));
  bool online = false;
  // The publish above is acknowledged by the broker, which doesn't mean the server has handled the
  // message yet. The friend list is therefore asked up to 50 times, 50 ms apart.
  for (int i = 0; i < 50 && !online; ++i) {
    online = ok<std::vector<Ref<Friend>>>(bob->get("friend"))->front()->isOnline == 1;
    if (!online) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(online);
}

}  // namespace
}  // namespace ff::server::test
