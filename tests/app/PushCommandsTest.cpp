#include "models/Config.hpp"
#include "stores/Container.hpp"
#include "app/GameComponents.hpp"
#include "app/GameInstaller.hpp"
#include "app/Settings.hpp"
#include "engine/Engine.hpp"
#include "engine/Preferences.hpp"
#include "net/HttpTransport.hpp"
#include "net/MqttTransport.hpp"
#include "net/MqttTransportHandler.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "support/LogRecorder.hpp"
#include "support/LoopbackServer.hpp"
#include "support/Poll.hpp"
#include "support/TcpProxy.hpp"
#include "support/TestBroker.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ff {
namespace {

// The push commands as the composition root wires them, each one answered by its store's request
// to a real loopback server.
class PushCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.BASE_URL = server_.baseUrl();
    engine::EngineOptions options;
    options.assets = std::string(FF_SOURCE_DIR) + "/assets";
    options.prefsStorage = engine::PrefsStorage::Memory;
    engine_ = std::make_unique<engine::Engine>(options);
    container_.bind<engine::Engine>(*engine_);
    GameComponents::registerAll(engine_->components(), container_);
    GameInstaller(container_, *engine_, settings_).InstallBindings();
  }
  void TearDown() override { engine_.reset(); }

  // Sends one pushed command (received on the main thread, so it runs inside the call) and runs
  // frames until its requests have ended; gives back what reached the server, in order.
  std::string targetAfter(const std::string& method) {
    const auto before = server_.requests().size();
    send(method);
    auto& http = container_.get<HttpTransport>();
    test::pollUntil([&] { engine_->runFrame(); }, [&] { return http.requestsInFlight() == 0; }, 5);
    const auto requests = server_.requests();
    std::string out;
    for (std::size_t i = before; i < requests.size(); ++i) {
      out += (out.empty() ? "" : ", ") + requests[i].method + " " + requests[i].target;
    }
    return out.empty() ? "nothing" : out;
  }
  void send(const std::string& method) {
    container_.get<MqttTransportHandler>().OnReceivedContent(R"({"pattern":"p","data":{"method":")" + method +
                                                             R"(","data":""}})");
  }

  // One request at a time, in the order they were started.
  test::LoopbackServer server_{test::LoopbackServer::Serving::InOrder};
  Settings settings_;
  Container container_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(PushCommandsTest, EachCommandAsksItsStoreForTheDataAgain) {
  struct Case {
    const char* method;
    const char* request;
  };
  const Case cases[] = {
      {"reloadWallet", "GET /api/wallet/detail"},
      {"reloadWalletStorage", "GET /api/wallet/storage"},
      {"reloadWarriors", "GET /api/character/user"},
      {"reloadWarrior", "nothing"},
      // No list request yet: the defaults.
      {"reloadInventory", "GET /api/storage?page=1&pageSize=200"},
      {"reloadShop", "GET /api/shop/search?page=1&pageSize=200"},
      {"reloadLand", "GET /api/user-plot/detail"},
      {"reloadWarehouse",
       "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods, GET /api/storage/warehouse?page=1&pageSize=100&isPlant=seed"},
      {"reloadFriends", "GET /api/friend"},
      {"reloadExtendFriends", "GET /api/friend/by-status?status=ACCEPTED"},
      {"ReloadWallet", "nothing"},
      {"reloadEverything", "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(targetAfter(c.method), c.request) << c.method;
}

// A pushed reload of the wallet or of the roster raises no busy indicator at any frame from the push
// to the answer (the roster is pushed after every rename and level upgrade, and the home screen
// shows its spinner while the roster's Loading is true); the storage reload does raise it.
TEST_F(PushCommandsTest, PushedReloadsOfTheWalletAndTheRosterNeverRaiseLoading) {
  auto& wallets = container_.get<WalletStore>();
  auto& warriors = container_.get<WarriorStore>();
  struct Case {
    const char* method;
    const reactive::Observable<bool>& loading;
    const reactive::Observable<std::optional<bool>>& success;
    bool raised;
  };
  const Case cases[] = {
      {"reloadWallet", wallets.State.Loading, wallets.State.Success, false},
      {"reloadWarriors", warriors.State.Loading, warriors.State.Success, false},
      {"reloadWalletStorage", wallets.WalletStorageState.Loading, wallets.WalletStorageState.Success, true},
  };
  for (const Case& c : cases) {
    bool raised = false;
    auto frame = [&] {
      engine_->runFrame();
      raised = raised || c.loading.peek();
    };
    send(c.method);
    ASSERT_TRUE(test::pollUntil(frame, [&] { return c.success.peek().has_value(); })) << c.method;
    EXPECT_EQ(raised, c.raised) << c.method;
    EXPECT_FALSE(c.loading.peek()) << c.method;
  }
}

// A list reload repeats the last list request, with what the screen has changed in its record since.
TEST_F(PushCommandsTest, ListReloadsRepeatTheLastQueryWithItsLatestChoices) {
  auto shopFilter = std::make_shared<FilterAndSortShop>();
  shopFilter->sort = "Name A-Z";
  container_.get<ShopStore>().getShop(shopFilter, true);
  auto inventoryFilter = std::make_shared<FilterAndSortInventory>();
  inventoryFilter->sort = "Sale Money High to Low";
  container_.get<InventoryStore>().getInventory(inventoryFilter, true);
  shopFilter->group = "EGG";
  shopFilter->favorite = 1;
  inventoryFilter->keyWord = "bag";
  EXPECT_EQ(targetAfter("reloadShop"),
            "GET /api/shop/search?page=1&pageSize=200&sortField=ITEM_NAME&sortType=ASC, "
            "GET /api/storage?page=1&pageSize=200&sortField=SALE_MONEY&sortType=DESC, "
            "GET /api/shop/search?page=1&pageSize=200&sortField=ITEM_NAME&sortType=ASC&shopGroup=EGG&isFavorite=1");
  EXPECT_EQ(targetAfter("reloadInventory"),
            "GET /api/storage?page=1&pageSize=200&sortField=SALE_MONEY&sortType=DESC&keyword=bag");
  // The shop reload raises no busy indicator; the inventory reload does.
  container_.get<MqttTransportHandler>().OnReceivedContent(R"({"data":{"method":"reloadShop"}})");
  container_.get<MqttTransportHandler>().OnReceivedContent(R"({"data":{"method":"reloadInventory"}})");
  EXPECT_FALSE(container_.get<ShopStore>().State.Loading.peek());
  EXPECT_TRUE(container_.get<InventoryStore>().State.Loading.peek());
  EXPECT_NE(targetAfter("reloadLand"), "nothing");
}

TEST_F(PushCommandsTest, AfterLogoutRequestsCarryTheEmptiedToken) {
  engine::Preferences& prefs = engine_->prefs();
  prefs.setString(std::string(Config::ACCES_TOKEN_PREF), "access");
  ASSERT_EQ(targetAfter("reloadWallet"), "GET /api/wallet/detail");
  EXPECT_EQ(server_.last().header("Authorization"), "Bearer access");
  EXPECT_EQ(targetAfter("logout"), "nothing");
  ASSERT_EQ(targetAfter("reloadWallet"), "GET /api/wallet/detail");
  // "Bearer " goes on the wire; the server reads the header without its trailing space.
  ASSERT_TRUE(server_.last().hasHeader("Authorization"));
  EXPECT_EQ(server_.last().header("Authorization"), "Bearer");
  EXPECT_EQ(engine_->activeScene()->name(), "LoginScene");
}

// The push channel as the composition root wires it, to a real broker behind a relay that counts
// the connections made through it; the server's pushes come from another client of the broker.
class PushChannelTest : public PushCommandsTest {
 protected:
  void SetUp() override {
    settings_.MQTT_TCP_SERVER = "127.0.0.1";
    settings_.MQTT_TCP_PORT = network_.port();
    PushCommandsTest::SetUp();
  }
  template <class Done>
  bool framesUntil(Done&& done, double seconds = 10) {
    return test::pollUntil([&] { engine_->runFrame(); }, done, seconds);
  }
  void push(const std::string& method) {
    const std::string command = "mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker_.port()) +
                                " -V mqttv5 -u server -P server-secret -t users/alice/general -m "
                                "'{\"pattern\":\"p\",\"data\":{\"method\":\"" +
                                method + "\",\"data\":\"\"}}'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  test::TestBroker broker_{{{"alice", "alice-token"}, {"server", "server-secret"}}};
  test::TcpProxy network_{broker_.port()};
};

// The server revokes the token with the "logout" push: neither a resume nor anything else
// connects with it again; the next sign-in does.
TEST_F(PushChannelTest, AfterLogoutNothingConnectsAgainUntilTheNextSignIn) {
  test::LogRecorder log;
  auto& transport = container_.get<MqttTransport>();
  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(framesUntil([&] { return log.count("The MQTT client subscribed to topic: ") == 1; }));

  push("logout");
  ASSERT_TRUE(framesUntil([&] {
    return engine_->activeScene() && engine_->activeScene()->name() == "LoginScene" && !transport.isConnected();
  }));
  engine_->applicationResumed().raise();
  // A second and a half of frames, minutes of game time: long enough for any attempt to show.
  EXPECT_FALSE(framesUntil([&] { return network_.accepted() > 1 || transport.isConnected(); }, 1.5));
  EXPECT_EQ(log.count("The MQTT client could not connect"), 0);

  transport.Connect("alice", "alice-token");
  ASSERT_TRUE(framesUntil([&] { return transport.isConnected(); }));
  EXPECT_EQ(network_.accepted(), 2);
}

}  // namespace
}  // namespace ff
