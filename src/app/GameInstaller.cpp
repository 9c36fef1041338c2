#include "app/GameInstaller.hpp"

#include "app/GraphicQuality.hpp"
#include "models/Config.hpp"
#include "stores/StoreComponent.hpp"
#include "app/SyncContext.hpp"
#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "net/HttpTransport.hpp"
#include "net/MqttTransport.hpp"
#include "net/MqttTransportHandler.hpp"
#include "stores/BattleStore.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/ConnectionStore.hpp"
#include "stores/DefaultPlantStore.hpp"
#include "stores/EnemyDefaultStore.hpp"
#include "stores/FriendExtendStore.hpp"
#include "stores/FriendStore.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/LoginStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/RankWarriorStore.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/SignOutStore.hpp"
#include "stores/UpgradeCharacterStore.hpp"
#include "stores/UpgradeLevelUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WareHouseStore.hpp"
#include "stores/WarriorStore.hpp"

#include <fmt/format.h>
#include <stdexcept>
#include <typeinfo>

namespace ff {

GameInstaller::GameInstaller(Container& container, engine::Engine& engine, const Settings& settings)
    : container_(container), engine_(engine), settings_(settings) {}

engine::GameObject& GameInstaller::storeHost() {
  // Made once, when the first store is registered; every store registration resolves to it.
  if (storeHost_ == nullptr) storeHost_ = &engine_.instantiatePersistent(kStorePrefab);
  return *storeHost_;
}

template <class T>
void GameInstaller::bindStore() {
  T* store = storeOn<T>(storeHost());
  if (store == nullptr) {
    throw std::runtime_error(fmt::format("{} carries no store of type {}", kStorePrefab, typeid(T).name()));
  }
  container_.bind<T>(*store);
}

void GameInstaller::InstallBindings() {
  engine::Preferences& prefs = engine_.prefs();
  // The drawing follows the stored graphics quality.
  GraphicQuality::follow(engine_);

  // 1. The HTTP transport, on the run's one request pool when the client made one (shared with the
  // picture downloader); its frame hook polls that pool once a frame.
  auto& http = container_.emplace<HttpTransport>(HttpTransport::Options{
      .baseUrl = settings_.BASE_URL,
      .accessToken = [&prefs]() -> std::optional<std::string> {
        // A missing key sends no Authorization header; the emptied token of a sign-out sends "Bearer ".
        if (!prefs.has(Config::ACCES_TOKEN_PREF)) return std::nullopt;
        return prefs.getString(Config::ACCES_TOKEN_PREF, "");
      },
      .pool = container_.find<HttpRequestPool>(),
      .connectTimeout = settings_.connectTimeout,
      .requestTimeout = settings_.requestTimeout});
  engine_.frames().addHook(engine::FramePhase::NetworkPoll, "HttpTransport", [&http] { http.poll(); });

  // 2. The push channel's dispatcher; each feature adds the commands it answers.
  auto& pushHandler = container_.emplace<MqttTransportHandler>(
      [](std::function<void()> action) { SyncContext::RunOnMainThread(std::move(action)); });

  // 3. The main-thread dispatcher, on its own persistent object.
  engine::GameObject& context = engine_.instantiatePersistent(kContextPrefab);
  auto* sync = context.getComponent<SyncContext>();
  if (sync == nullptr) throw std::runtime_error(fmt::format("{} carries no SyncContext", kContextPrefab));
  container_.bind<SyncContext>(*sync);

  // 4. The push channel itself, for the whole run. It is owned by the container rather than being
  // a component of the store host: it needs no frame hooks, and the container outlives every scene.
  auto& push = container_.emplace<MqttTransport>(
      MqttTransport::Options{.host = settings_.MQTT_TCP_SERVER,
                             .port = settings_.MQTT_TCP_PORT,
                             .runOnMainThread = [](std::function<void()> action) {
                               SyncContext::RunOnMainThread(std::move(action));
                             },
                             .random = [&random = engine_.random()] { return double(random.value()); }},
      pushHandler);
  engine_.applicationResumed().subscribe(push.lifetime(), [&push] { push.onApplicationResumed(); });
  // The server ends the sign-in: disconnect, empty both tokens (an empty token, not a missing one)
  // and go back to the first screen.
  // (The installer itself is gone by then: the command holds only what lives for the whole run.)
  pushHandler.addCommand("logout", [&engine = engine_, &push, &prefs](const std::string&) {
    log::error("logout");
    push.Disconnect();
    prefs.setString(std::string(Config::ACCES_TOKEN_PREF), "");
    prefs.setString(std::string(Config::REFRESH_TOKEN_PREF), "");
    engine.scenes().load(0);
  });

  // 5 onwards. The stores, components of the store host, at their places in the table; the
  // places of stores still to come are kept in the numbering.
  bindStore<LoginStore>();             // 5
  bindStore<HomeDialogStore>();        // 6
  bindStore<CharacterMainStore>();     // 7
  bindStore<ProfileStore>();           // 8
  bindStore<WalletStore>();            // 9
  bindStore<SettingMapStore>();        // 10
  bindStore<DefaultPlantStore>();      // 11
  bindStore<EnemyDefaultStore>();      // 12
  bindStore<BattleStore>();            // 13
  bindStore<NameCharacterStore>();     // 14
  bindStore<FriendStore>();            // 15
  bindStore<FriendExtendStore>();      // 16
  bindStore<UpgradeCharacterStore>();  // 17
  bindStore<HistoryMatchStore>();      // 18
  bindStore<ShopStore>();              // 19
  bindStore<WarriorStore>();           // 20
  bindStore<RankWarriorStore>();       // 21
  bindStore<InventoryStore>();         // 22
  bindStore<RankUserStore>();          // 23
  bindStore<LandStore>();              // 24
  bindStore<WareHouseStore>();         // 25
  bindStore<UpgradeLevelUserStore>();  // 26
  bindStore<SignOutStore>();           // 27
  bindStore<PVEDialogStore>();         // 28
  bindStore<LandDialogStore>();        // 29
  bindStore<RewardChestStore>();       // 30
  bindStore<RewardDialogStore>();      // 31
  bindStore<GraftPartEggStore>();      // 32
  bindStore<ConnectionStore>();        // 33

  // The connection state follows how requests end and the push channel's link.
  auto& connection = container_.get<ConnectionStore>();
  http.onRequestEnded([&connection](HttpTransport::Reach reach) { connection.requestEnded(reach); });
  push.onLinkChanged([&connection](MqttTransport::Link link) { connection.pushChanged(link); });

  // The push commands of the stores above, next to "logout".
  auto& wallets = container_.get<WalletStore>();
  auto& warriors = container_.get<WarriorStore>();
  pushHandler.addCommand("reloadWallet", [&wallets](const std::string&) { wallets.getWallet(false); });
  pushHandler.addCommand("reloadWalletStorage", [&wallets](const std::string&) {
    log::debug("walle-storage ->>>>>>");
    wallets.getWalletStorage();
  });
  pushHandler.addCommand("reloadWarriors", [&warriors](const std::string&) { warriors.getWarrior(false); });
  // Recognised so that it is not reported as unknown; the roster reload above covers it.
  pushHandler.addCommand("reloadWarrior", [](const std::string&) {});
  // The two list reloads repeat the player's last query, with the screen's latest choices.
  auto& inventory = container_.get<InventoryStore>();
  auto& shop = container_.get<ShopStore>();
  auto& land = container_.get<LandStore>();
  auto& wareHouse = container_.get<WareHouseStore>();
  auto& friends = container_.get<FriendStore>();
  auto& friendExtend = container_.get<FriendExtendStore>();
  pushHandler.addCommand("reloadInventory", [&inventory](const std::string&) {
    inventory.getInventory(inventory.CurrentFilterAndSortInventory, true);
  });
  pushHandler.addCommand("reloadShop",
                         [&shop](const std::string&) { shop.getShop(shop.CurrentFilterAndSortShop, false); });
  pushHandler.addCommand("reloadLand", [&land](const std::string&) { land.getLandDetail(true); });
  pushHandler.addCommand("reloadWarehouse", [&wareHouse](const std::string&) {
    wareHouse.getWareHouseGood(false);
    wareHouse.getWareHouseSeed(false);
  });
  pushHandler.addCommand("reloadFriends", [&friends](const std::string&) { friends.getFriend(false); });
  pushHandler.addCommand("reloadExtendFriends",
                         [&friendExtend](const std::string&) { friendExtend.getFriendExtend(false); });

  log::debugf("GameInstaller: {} registrations", container_.order().size());
}

}  // namespace ff
