#pragma once

#include "stores/Container.hpp"
#include "async/Task.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"

namespace ff {

class CharacterMainStore;
class DefaultPlantStore;
class EnemyDefaultStore;
class FriendExtendStore;
class FriendStore;
class GraftPartEggStore;
class HistoryMatchStore;
class ImageDownloader;
class InventoryStore;
class LandStore;
class LoadingBar;
class MqttTransport;
class ProfileStore;
class RankUserStore;
class RewardChestStore;
class RunLongReactions;
class SettingMapStore;
class ShopStore;
class WalletStore;
class WareHouseStore;
class WarriorStore;

// The screen between sign-in and the home screen. It opens the push channel, fires the first
// request of every store, starts (at the first sign-in of the run) the three reactions that keep
// the stored wallet and profile values, the picture cache and the main warrior up to date for the
// rest of the run, and fills
// the progress bar: one second of nothing, then 2 % every 0.1 s, and at 100 % the home screen,
// whatever has arrived by then. It waits for no reply.
class LoadingController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LoadingController";
  static constexpr const char* kLoadingBar = "Loading_Bar";
  static constexpr const char* kNextScene = "HomeScene";

  // `runLong` is shared by every loading screen of the run.
  explicit LoadingController(RunLongReactions& runLong) : runLongReactions_(&runLong) {}

  void inject(Container& container);
  bool wantsUpdate() const override { return false; }

  // One step of the bar: 2 % more, and at exactly 100 % the switch to the home screen.
  void ChangeProgress();

 protected:
  void onEnable() override;

 private:
  async::Task<void> progressTimer();
  void watchWallet();
  void watchProfile();
  void watchWarriors();

  WalletStore* walletStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  WarriorStore* warriorStore_ = nullptr;
  RankUserStore* rankUserStore_ = nullptr;
  SettingMapStore* settingMapStore_ = nullptr;
  DefaultPlantStore* defaultPlantStore_ = nullptr;
  EnemyDefaultStore* enemyDefaultStore_ = nullptr;
  FriendStore* friendStore_ = nullptr;
  FriendExtendStore* friendExtendStore_ = nullptr;
  HistoryMatchStore* historyMatchStore_ = nullptr;
  ShopStore* shopStore_ = nullptr;
  LandStore* landStore_ = nullptr;
  WareHouseStore* wareHouseStore_ = nullptr;
  InventoryStore* inventoryStore_ = nullptr;
  RewardChestStore* rewardChestStore_ = nullptr;
  GraftPartEggStore* graftPartEggStore_ = nullptr;
  MqttTransport* mqttTransport_ = nullptr;
  RunLongReactions* runLongReactions_;
  ImageDownloader* imageDownloader_ = nullptr;  // none in a client without a picture cache
  engine::Handle<LoadingBar> loadingBar_;
  float progress_ = 0;  // the bar's value, kept here too so a layout without the bar still moves on
  bool started_ = false;
  bool switching_ = false;
};

}  // namespace ff
