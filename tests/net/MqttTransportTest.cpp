#include "async/Executor.hpp"
#include "log/Log.hpp"
#include "net/MqttTransport.hpp"
#include "net/MqttTransportHandler.hpp"
#include "support/LogRecorder.hpp"
#include "support/TcpProxy.hpp"
#include "support/TestBroker.hpp"

#include <gtest/gtest.h>
#include <mqtt/client.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ff {
namespace {

using namespace std::chrono_literals;

// The main thread's queue of work handed over by the library's threads, drained by the test.
class MainQueue {
 public:
  void post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  void drain() {
    for (;;) {
      std::function<void()> action;
      {
        std::lock_guard lock(mutex_);
        if (actions_.empty()) return;
        action = std::move(actions_.front());
        actions_.erase(actions_.begin());
      }
      action();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

// A second client of the broker that records what arrives on the topics it watches.
class Watcher {
 public:
  Watcher(const std::string& uri, const std::vector<std::string>& topics)
      : client_(uri, "", mqtt::create_options(MQTTVERSION_5)) {
    auto options = mqtt::connect_options_builder()
                       .mqtt_version(MQTTVERSION_5)
                       .user_name("watcher")
                       .password("watch")
                       .clean_start(true)
                       .finalize();
    client_.connect(options);
    for (const auto& topic : topics) client_.subscribe(topic, 0);
    client_.start_consuming();
  }
  ~Watcher() {
    try {
      client_.stop_consuming();
      client_.disconnect();
    } catch (const std::exception&) {
    }
  }
  // The next message within `timeout`, as "topic payload", or "" when none came.
  std::string next(std::chrono::milliseconds timeout = 5s) {
    mqtt::const_message_ptr message;
    if (!client_.try_consume_message_for(&message, timeout) || !message) return {};
    last_ = message;
    return message->get_topic() + " " + message->to_string();
  }
  // The user property `name` of the message next() returned last.
  std::string lastUserProperty(const std::string& name) const {
    if (!last_) return {};
    const mqtt::properties& properties = last_->get_properties();
    for (std::size_t i = 0; i < properties.count(mqtt::property::USER_PROPERTY); ++i) {
      auto pair = mqtt::get<mqtt::string_pair>(properties, mqtt::property::USER_PROPERTY, i);
      if (std::get<0>(pair) == name) return std::get<1>(pair);
    }
    return {};
  }
  void publish(const std::string& topic, const std::string& payload) {
    client_.publish(topic, payload.data(), payload.size(), 0, false);
  }

 private:
  mqtt::client client_;
  mqtt::const_message_ptr last_;
};

template <class Condition>
bool within(std::chrono::milliseconds timeout, MainQueue& main, Condition condition) {
  // Drains before every look, so work handed over before the condition held has run as well.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    main.drain();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// As within(), letting a second of game time pass after every look that found `condition` false,
// so that the waits between connect attempts run out quickly.
template <class Condition>
bool withinGameTime(std::chrono::milliseconds timeout, MainQueue& main, Condition condition) {
  return within(timeout, main, [&] {
    if (condition()) return true;
    async::Executor::main().advance(1);
    return false;
  });
}

constexpr const char* kSubscribed = "The MQTT client subscribed to topic: ";
constexpr const char* kPingEnabled = "The MQTT client ping enable";

// Connect attempts that failed, as the log reports them.
int failedAttempts(const test::LogRecorder& log) {
  return log.count("The MQTT client could not connect") + log.count("The MQTT client timeout while connecting.");
}

// The pings the watcher sees while `seconds` of game time pass, 30 at a time.
int pingsOver(Watcher& watcher, double seconds) {
  int pings = 0;
  for (double passed = 0; passed < seconds; passed += 30) {
    async::Executor::main().advance(30);
    while (watcher.next(300ms) == "system/call ping") ++pings;
  }
  return pings;
}

struct MqttTransportTest : ::testing::Test {
  test::TestBroker broker{{{"alice", "alice-token"}, {"watcher", "watch"}}};
  MainQueue main;
  MqttTransportHandler handler{[this](std::function<void()> action) { main.post(std::move(action)); }};
  MqttTransport transport{{"127.0.0.1", broker.port(), [this](std::function<void()> action) { main.post(std::move(action)); }},
                          handler};
};

TEST_F(MqttTransportTest, AConnectedClientMarksItselfOnlineTakesCommandsAndPings) {
  test::LogRecorder log;
  Watcher watcher(broker.uri(), {"users/alice/state", "system/call"});
  std::vector<std::string> ran;
  handler.addCommand("reloadWallet", [&](const std::string&) { ran.push_back("reloadWallet"); });
  handler.addCommand("reloadLand", [&](const std::string&) { ran.push_back("reloadLand"); });

  transport.Connect("alice", "alice-token");
  EXPECT_EQ(watcher.next(), "users/alice/state 1");
  ASSERT_TRUE(within(5s, main, [&] { return transport.isConnected(); }));

  // Two commands in one burst run in the order received, both in the same drain.
  // The connected handler hands the ping loop to the main thread before the subscription is
  // confirmed, so the drains below start it.
  ASSERT_TRUE(log.reached(kSubscribed, 1));
  watcher.publish("users/alice/general", R"({"pattern":"x","data":{"method":"reloadWallet","data":""}})");
  watcher.publish("users/alice/general", R"({"Pattern":"x","Data":{"Method":"reloadLand"}})");
  ASSERT_TRUE(within(5s, main, [&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"reloadWallet", "reloadLand"}));

  // The first ping goes out 30 seconds of game time after connecting, and every 30 after that.
  async::Executor::main().advance(29);
  EXPECT_EQ(watcher.next(300ms), "");
  async::Executor::main().advance(1);
  EXPECT_EQ(watcher.next(), "system/call ping");
  async::Executor::main().advance(30);
  EXPECT_EQ(watcher.next(), "system/call ping");

  // A clean disconnect sends no will, and the ping loop ends.
  transport.Disconnect();
  ASSERT_TRUE(within(5s, main, [&] { return !transport.isConnected(); }));
  EXPECT_EQ(watcher.next(500ms), "");
  async::Executor::main().advance(60);
  EXPECT_EQ(watcher.next(300ms), "");
  EXPECT_EQ(async::Executor::main().pendingWaits(), 0u);
}

TEST_F(MqttTransportTest, ARefusedLoginIsLoggedAndNotRetried) {
  test::LogRecorder log;
  transport.Connect("alice", "wrong");
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 1; }));
  EXPECT_EQ(log.errors().at(0), "The MQTT client could not connect: Not authorized");
  EXPECT_EQ(async::Executor::main().pendingWaits(), 0u) << "no wait for another attempt";
  EXPECT_FALSE(withinGameTime(1s, main, [&] { return failedAttempts(log) > 1 || transport.isConnected(); }));
}

// A broker restart while signed in: the attempt at once finds it still down, and so do the first
// attempts after back-off waits; a later one finds it again, subscribes again, marks the user
// online again, and pushes arrive again.
TEST_F(MqttTransportTest, AfterABrokerRestartTheChannelComesBack) {
  test::LogRecorder log;
  int reloads = 0;
  handler.addCommand("reloadWallet", [&](const std::string&) { ++reloads; });
  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(within(5s, main, [&] { return log.count(kSubscribed) == 1; }));

  broker.stop();
  // The next attempt waits for game time, which passes only between looks, so none is under way
  // once the third failure shows.
  ASSERT_TRUE(withinGameTime(20s, main, [&] { return failedAttempts(log) == 3; }));
  broker.start();
  Watcher watcher(broker.uri(), {"users/alice/state"});
  ASSERT_TRUE(withinGameTime(10s, main, [&] { return log.count(kSubscribed) == 2; })) << "subscribed again";
  EXPECT_EQ(watcher.next(), "users/alice/state 1") << "marked online again";
  watcher.publish("users/alice/general", R"({"data":{"method":"reloadWallet"}})");
  ASSERT_TRUE(within(5s, main, [&] { return reloads == 1; }));
  EXPECT_EQ(failedAttempts(log), 3);
}

TEST_F(MqttTransportTest, AFirstConnectThatFailsIsTriedAgainUntilTheBrokerIsThere) {
  test::LogRecorder log;
  broker.stop();
  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(withinGameTime(10s, main, [&] { return failedAttempts(log) == 2; }));
  broker.start();
  Watcher watcher(broker.uri(), {"users/alice/state"});
  ASSERT_TRUE(withinGameTime(10s, main, [&] { return log.count(kSubscribed) == 1; }));
  EXPECT_EQ(watcher.next(), "users/alice/state 1");
  EXPECT_TRUE(transport.isConnected());
}

// A sign-out ends the attempts: the wait under way goes, and the broker coming back finds nobody.
TEST_F(MqttTransportTest, ASignOutEndsTheAttempts) {
  test::LogRecorder log;
  broker.stop();
  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 1; }));
  main.drain();
  EXPECT_EQ(async::Executor::main().pendingWaits(), 1u) << "the wait before the next attempt";
  transport.Disconnect();
  EXPECT_EQ(async::Executor::main().pendingWaits(), 0u);
  broker.start();
  transport.onApplicationResumed();
  EXPECT_FALSE(withinGameTime(1500ms, main, [&] { return failedAttempts(log) > 1 || transport.isConnected(); }));
}

// A connection lost while the application was away (the broker restarted meanwhile) comes back on
// resume: connected again, subscribed again, marked online again, and pushes arrive again.
TEST_F(MqttTransportTest, ALostConnectionIsConnectedAgainOnResume) {
  test::LogRecorder log;
  int reloads = 0;
  handler.addCommand("reloadWallet", [&](const std::string&) { ++reloads; });
  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(within(5s, main, [&] { return log.count(kSubscribed) == 1; }));

  broker.stop();
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 1; })) << "the attempt at once finds no broker";
  transport.onApplicationResumed();
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 2; })) << "nor does a resume while it is away";
  EXPECT_FALSE(transport.isConnected());

  broker.start();
  Watcher watcher(broker.uri(), {"users/alice/state"});
  transport.onApplicationResumed();
  EXPECT_EQ(watcher.next(), "users/alice/state 1") << "marked online again";
  ASSERT_TRUE(within(5s, main, [&] { return log.count(kSubscribed) == 2; })) << "subscribed again";
  EXPECT_TRUE(transport.isConnected());
  watcher.publish("users/alice/general", R"({"data":{"method":"reloadWallet"}})");
  ASSERT_TRUE(within(5s, main, [&] { return reloads == 1; }));
}

// A connection the network drops: the broker publishes the will, the client connects again once,
// at once, marks itself online and is subscribed again.
TEST_F(MqttTransportTest, ADroppedConnectionLeavesTheWillAndIsConnectedAgainOnce) {
  test::LogRecorder log;
  test::TcpProxy network(broker.port());
  MqttTransport viaNetwork({"127.0.0.1", network.port(), [this](std::function<void()> action) { main.post(std::move(action)); }},
                           handler);
  Watcher watcher(broker.uri(), {"users/alice/state"});
  int reloads = 0;
  handler.addCommand("reloadWallet", [&](const std::string&) { ++reloads; });

  viaNetwork.Connect("alice", "alice-token");
  EXPECT_EQ(watcher.next(), "users/alice/state 1");
  network.dropAll();
  EXPECT_EQ(watcher.next(), "users/alice/state 0");
  EXPECT_EQ(watcher.lastUserProperty("username"), "alice");
  ASSERT_TRUE(within(5s, main, [&] { return log.count(kSubscribed) == 2; })) << "subscribed again";
  EXPECT_EQ(watcher.next(), "users/alice/state 1") << "connected again";
  EXPECT_EQ(network.accepted(), 2);

  watcher.publish("users/alice/general", R"({"data":{"method":"reloadWallet"}})");
  ASSERT_TRUE(within(5s, main, [&] { return reloads == 1; }));
  viaNetwork.Disconnect();
}

TEST_F(MqttTransportTest, ResumingReconnectsOnlyWhenTheConnectionWasLost) {
  test::LogRecorder log;
  test::TcpProxy network(broker.port());
  MqttTransport viaNetwork({"127.0.0.1", network.port(), [this](std::function<void()> action) { main.post(std::move(action)); }},
                           handler);
  viaNetwork.Connect("alice", "alice-token");
  ASSERT_TRUE(within(5s, main, [&] { return viaNetwork.isConnected(); }));
  viaNetwork.onApplicationResumed();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(network.accepted(), 1) << "a live connection is left as it is";

  network.refuse(true);  // the one reconnect after the drop finds no way through
  network.dropAll();
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 1; }));
  EXPECT_FALSE(viaNetwork.isConnected());
  network.refuse(false);
  viaNetwork.onApplicationResumed();
  ASSERT_TRUE(within(5s, main, [&] { return viaNetwork.isConnected(); }));
  EXPECT_EQ(network.accepted(), 2);
  viaNetwork.Disconnect();
}

// Disconnect ends the sign-in even while its first attempt is still under way: when that attempt
// gets through, the connection is closed again at once, and a resume does not bring it back.
TEST_F(MqttTransportTest, AnAttemptUnderWayWhenTheSignInEndsIsClosedWhenItGetsThrough) {
  test::LogRecorder log;
  Watcher watcher(broker.uri(), {"users/alice/state"});
  transport.Connect("alice", "alice-token");
  transport.Disconnect();
  ASSERT_TRUE(within(5s, main, [&] { return log.count("The MQTT client is connected.") == 1; }));
  EXPECT_TRUE(within(5s, main, [&] { return !transport.isConnected(); }));
  transport.onApplicationResumed();
  EXPECT_EQ(watcher.next(1s), "") << "neither online nor offline";
  EXPECT_FALSE(transport.isConnected());
  EXPECT_EQ(log.count("The MQTT client is connected."), 1);
}

// However often the connection is lost and made again, one loop pings, once every 30 seconds: the
// loop of a connection ends when that connection does.
TEST_F(MqttTransportTest, EachConnectionPingsWithOneLoopThatEndsWithIt) {
  test::LogRecorder log;
  test::TcpProxy network(broker.port());
  MqttTransport viaNetwork({"127.0.0.1", network.port(), [this](std::function<void()> action) { main.post(std::move(action)); }},
                           handler);
  Watcher watcher(broker.uri(), {"system/call"});
  // The n-th connection is made and its ping loop handed to the main thread (before the line
  // that says so) and started there by the last drain.
  auto connection = [&](int n) {
    const bool made = within(5s, main, [&] { return log.count(kPingEnabled) == n && viaNetwork.isConnected(); });
    main.drain();
    return made;
  };

  viaNetwork.Connect("alice", "alice-token");
  ASSERT_TRUE(connection(1));
  network.dropAll();  // connected again at once
  ASSERT_TRUE(connection(2));
  EXPECT_EQ(pingsOver(watcher, 60), 2) << "after a dropped connection";

  network.refuse(true);
  network.dropAll();
  ASSERT_TRUE(within(5s, main, [&] { return failedAttempts(log) == 1; })) << "the attempt at once was turned away";
  main.drain();
  EXPECT_EQ(async::Executor::main().pendingWaits(), 1u)
      << "only the wait before the next attempt: the loop of the lost connection ended with it";
  network.refuse(false);
  viaNetwork.onApplicationResumed();
  ASSERT_TRUE(connection(3));
  EXPECT_EQ(pingsOver(watcher, 60), 2) << "after a resume";
  viaNetwork.Disconnect();
}

TEST(MqttTransportHandlerTest, OnlyWellFormedKnownCommandsRunAndBadPayloadsAreLogged) {
  static std::vector<std::string> errors;
  errors.clear();
  log::setSink([](log::Level level, std::string_view text) {
    if (level == log::Level::Error) errors.emplace_back(text);
  });
  MainQueue main;
  MqttTransportHandler handler([&](std::function<void()> action) { main.post(std::move(action)); });
  int logouts = 0;
  handler.addCommand("logout", [&](const std::string&) { ++logouts; });
  const std::string payloads[] = {
      "not json at all",
      "null",
      R"({"pattern":"x"})",
      R"({"data":{"method":"Logout"}})",
      R"({"data":{"method":"reloadEverything"}})",
      R"({"data":{"method":"logout","data":"now"}})",
  };
  for (const auto& payload : payloads) handler.OnReceivedContent(payload);
  EXPECT_EQ(logouts, 0);  // nothing runs off the main thread
  main.drain();
  log::setSink(nullptr);
  EXPECT_EQ(logouts, 1);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("Parse content error: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "Can't parse content: null");
  EXPECT_EQ(errors[2].rfind("Parse content error: ", 0), 0u) << errors[2];

  MqttTransportHandler broken([](std::function<void()>) { throw std::runtime_error("no main thread"); });
  errors.clear();
  log::setSink([](log::Level level, std::string_view text) {
    if (level == log::Level::Error) errors.emplace_back(text);
  });
  broken.DispatchMethod("logout", "");
  log::setSink(nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"Dispatch method error: no main thread"});
}

}  // namespace
}  // namespace ff
