#include "screens/LoadingController.hpp"

#include "models/Config.hpp"
#include "async/Executor.hpp"
#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "net/ImageDownloader.hpp"
#include "net/MqttTransport.hpp"
#include "reactive/Reaction.hpp"
#include "screens/RunLongReactions.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/DefaultPlantStore.hpp"
#include "stores/EnemyDefaultStore.hpp"
#include "stores/FriendExtendStore.hpp"
#include "stores/FriendStore.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WareHouseStore.hpp"
#include "stores/WarriorStore.hpp"
#include "widgets/LoadingBar.hpp"

#include <algorithm>

namespace ff {
namespace {

// Game time is a sum of frame steps; a due time within this of the clock counts as reached.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void LoadingController::inject(Container& container) {
  walletStore_ = &container.get<WalletStore>();
  profileStore_ = &container.get<ProfileStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  warriorStore_ = &container.get<WarriorStore>();
  rankUserStore_ = &container.get<RankUserStore>();
  settingMapStore_ = &container.get<SettingMapStore>();
  defaultPlantStore_ = &container.get<DefaultPlantStore>();
  enemyDefaultStore_ = &container.get<EnemyDefaultStore>();
  friendStore_ = &container.get<FriendStore>();
  friendExtendStore_ = &container.get<FriendExtendStore>();
  historyMatchStore_ = &container.get<HistoryMatchStore>();
  shopStore_ = &container.get<ShopStore>();
  landStore_ = &container.get<LandStore>();
  wareHouseStore_ = &container.get<WareHouseStore>();
  inventoryStore_ = &container.get<InventoryStore>();
  rewardChestStore_ = &container.get<RewardChestStore>();
  graftPartEggStore_ = &container.get<GraftPartEggStore>();
  mqttTransport_ = &container.get<MqttTransport>();
  imageDownloader_ = container.find<ImageDownloader>();
}

void LoadingController::onEnable() {
  // Everything below happens once per visit of the screen, not on every re-activation.
  if (started_) return;
  started_ = true;
  engine::Preferences& prefs = scene().engine().prefs();

  mqttTransport_->Connect(prefs.getString(Config::USER_USERNAME, ""), prefs.getString(Config::ACCES_TOKEN_PREF, ""));

  if (engine::GameObject* bar = scene().find(kLoadingBar)) {
    bar->setActive(false);
    if (auto* component = bar->getComponent<LoadingBar>()) loadingBar_ = bar->handleOf(component);
  }
  if (!loadingBar_) log::errorf("{}: no {} with a LoadingBar; the screen moves on all the same", scene().name(), kLoadingBar);
  // The timer dies with the screen; the switch it asks for is the screen's last act.
  async::spawn(lifetime(), progressTimer(), "LoadingController.progress");

  // The reactions outlive this screen: they are made at the run's first sign-in only.
  const bool firstSignIn = runLongReactions_->claim();
  if (firstSignIn) watchWallet();
  walletStore_->getWallet(true);
  if (firstSignIn) watchProfile();
  profileStore_->getProfile();

  // The first request of nearly every store, one after the other without waiting for any reply.
  settingMapStore_->getSettingMap();
  defaultPlantStore_->getDefautPlant();
  enemyDefaultStore_->getDefautEnemy();
  friendStore_->getFriend(true);
  friendExtendStore_->getFriendExtend(true);
  friendExtendStore_->getFriendExtendRequest();
  historyMatchStore_->getHistoryMatch();
  rankUserStore_->getRankUser();
  graftPartEggStore_->getCraftEggOpenFee();
  auto shopFilter = std::make_shared<FilterAndSortShop>();
  shopFilter->sort = "Price Low to High";
  shopStore_->getShop(std::move(shopFilter), true);
  wareHouseStore_->getWareHouseGood(true);
  wareHouseStore_->getWareHouseSeed(true);
  landStore_->getLandDetail(true);
  landStore_->getLandWeather();
  warriorStore_->getWarrior(true);
  rewardChestStore_->getListRewardChest();
  walletStore_->getWalletStorage();

  if (firstSignIn) watchWarriors();
  auto inventoryFilter = std::make_shared<FilterAndSortInventory>();
  inventoryFilter->sort = "Price Low to High";
  inventoryStore_->getInventory(std::move(inventoryFilter), true);
}

async::Task<void> LoadingController::progressTimer() {
  // Each step waits for its own due time counted from the start, so the steps do not drift by
  // a frame each and the switch comes six seconds after the screen appeared.
  async::Executor& clock = async::Executor::main();
  const double start = clock.now();
  auto until = [&clock](double due) { return async::delay(std::max(0.0, due - clock.now() - kTimeSlack)); };
  co_await until(start + 1.0);
  if (LoadingBar* bar = loadingBar_.get()) bar->gameObject().setActive(true);
  for (int step = 1; !switching_; ++step) {
    ChangeProgress();
    co_await until(start + 1.0 + 0.1 * step);
  }
}

void LoadingController::ChangeProgress() {
  if (LoadingBar* bar = loadingBar_.get()) {
    bar->Value(bar->Value() + 2);
    progress_ = bar->Value();
  } else {
    progress_ += 2;
  }
  if (progress_ == 100 && !switching_) {
    switching_ = true;
    scene().engine().scenes().load(kNextScene);
  }
}

// The three reactions below live for the whole run, on their state objects' lifetimes alone:
// they touch no widget, only the stored preferences, the picture cache and the main warrior, so
// they capture nothing of this screen. They have no error handler: an error inside one is logged
// with its name.

void LoadingController::watchWallet() {
  const WalletState& state = walletStore_->State;
  engine::Preferences& prefs = scene().engine().prefs();
  reactive::reaction(
      state.Lifetime(),
      [&state, &prefs] {
        if (state.Success.get() != true) return;
        const Ref<WalletModel>& wallet = state.Wallet.get();
        if (!wallet) return;
        prefs.setFloat(Config::WALLET_BALANCE, wallet->balance);
        prefs.setInt(Config::WALLET_TOTAL_VEXO, wallet->totalVexo);
        prefs.setInt(Config::WALLET_TOTAL_DUSKA, wallet->totalDuska);
      },
      nullptr, "walletState");
}

void LoadingController::watchProfile() {
  const ProfileState& state = profileStore_->State;
  engine::Preferences& prefs = scene().engine().prefs();
  ImageDownloader* pictures = imageDownloader_;
  reactive::reaction(
      state.Lifetime(),
      [&state, &prefs, pictures] {
        if (state.Success.get() != true) return;
        const Ref<ProfileModel>& profile = state.Profile.get();
        if (!profile) return;
        prefs.setInt(Config::PROFILE_NUMBER_CHARACTER, profile->characterNumber);
        // Only fills the cache, so the home screen shows the picture at once.
        if (pictures != nullptr && !profile->avatar.empty()) pictures->load(profile->avatar).start();
      },
      nullptr, "ProfileState");
}

void LoadingController::watchWarriors() {
  const WarriorState& state = warriorStore_->State;
  CharacterMainStore& main = *characterMainStore_;
  reactive::reaction(
      state.Lifetime(),
      [&state, &main] {
        if (state.Success.get() != true) return;
        log::debug("listWarriorState 1122");
        const auto& list = state.ListWarrior.get();
        if (!list) return;
        bool found = false;
        // Every default warrior is written in turn, so the last one in list order wins.
        for (const Ref<WarriorModel>& warrior : *list) {
          if (warrior && warrior->isDefault == 1) {
            main.chooseMain(warrior);
            found = true;
          }
        }
        if (!found) main.chooseMain(nullptr);
      },
      nullptr, "listWarriorState");
}

}  // namespace ff
