/*
 * Turns component names into factories, so that an object built from a layout or template gets a
 * fresh instance for a name it lists. Registration makes no component; the factories run later and
 * look into the container only then. Widgets and controllers are default-constructed and injected,
 * while most stores are plain objects built with their dependencies and wrapped in a
 * StoreComponent. GameInstaller builds on this: it emplaces the HttpTransport, then instantiates
 * the store prefab and binds the stores it finds there by type. Factories that need the container
 * hold it by reference, so it must outlive their use.
 */
#include "app/GameComponents.hpp"

#include "stores/StoreComponent.hpp"
#include "app/SyncContext.hpp"
#include "engine/Engine.hpp"
#include "net/HttpTransport.hpp"
#include "screens/CharacterCommonController.hpp"
#include "screens/CombatController.hpp"
#include "screens/ConnectionBadgeController.hpp"
#include "screens/ExtendFriendController.hpp"
#include "screens/FriendController.hpp"
#include "screens/HomeController.hpp"
#include "screens/LandController.hpp"
#include "screens/LoadingController.hpp"
#include "screens/LoginController.hpp"
#include "screens/MonsterCommonController.hpp"
#include "screens/PVEController.hpp"
#include "screens/RewardController.hpp"
#include "screens/RunLongReactions.hpp"
#include "screens/openbox.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/CraftingDialogController.hpp"
#include "screens/panels/DetailInventoryDialogController.hpp"
#include "screens/panels/DialogController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "screens/panels/FeatureDialogController.hpp"
#include "screens/panels/InventoryDialogController.hpp"
#include "screens/panels/LevelUpgradeDialogController.hpp"
#include "screens/panels/MatchController.hpp"
#include "screens/panels/NoticeDialogController.hpp"
#include "screens/panels/OutOfEnergyDialogController.hpp"
#include "screens/panels/PauseDialogController.hpp"
#include "screens/panels/ProfileDialogController.hpp"
#include "screens/panels/RewardResultDialogController.hpp"
#include "screens/panels/SettingDialogController.hpp"
#include "screens/panels/ShopDialogController.hpp"
#include "screens/panels/SuccessDialogController.hpp"
#include "screens/panels/UpgradeLevelUserController.hpp"
#include "screens/panels/WareHouseDialogController.hpp"
#include "screens/panels/ZendrikWarriorDialogControllere.hpp"
#include "stores/BattleStore.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/ConnectionStore.hpp"
#include "stores/DefaultPlantStore.hpp"
#include "stores/EnemyDefaultStore.hpp"
#include "stores/FriendExtendStore.hpp"
#include "stores/FriendStore.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/SignOutStore.hpp"
#include "stores/TranferEggStore.hpp"
#include "stores/WareHouseStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/HomeStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/RankWarriorStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/UpgradeCharacterStore.hpp"
#include "stores/UpgradeLevelUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "stores/LoginStore.hpp"
#include "stores/SoundStore.hpp"
#include "widgets/AnimatorFrames.hpp"
#include "widgets/AnimatorLooks.hpp"
#include "widgets/AudioManager.hpp"
#include "widgets/BarControl.hpp"
#include "widgets/BlockDoubleClick.hpp"
#include "widgets/ChangeButtonSprite.hpp"
#include "widgets/Dice.hpp"
#include "widgets/DiceLook3D.hpp"
#include "widgets/FadeEffect.hpp"
#include "widgets/LoadingBar.hpp"
#include "widgets/SoundButton.hpp"
#include "widgets/effrota.hpp"

namespace ff {
namespace {

// T cannot be deduced and is named by the caller, while Make is deduced from the callable. What
// `make` returns must be accepted by the constructor of StoreComponent<T>; the callers here pass a
// std::unique_ptr<T>.
template <class T, class Make>
void addStore(engine::ComponentRegistry& registry, std::string name, Make make) {
  // `make` is captured by value because the factory outlives this call. The lambda is not mutable,
  // so its copy is const and `make` must be callable as const; a callable that changes its own
  // captures would not compile.
  registry.addFactory(std::move(name), [make]() -> std::unique_ptr<engine::Component> {
    // `make` runs again on every factory call, so two objects that name the same store get two
    // separate stores with separate state. Sharing comes from GameInstaller, which binds the
    // instance on its one store host.
    return std::make_unique<StoreComponent<T>>(make());
  });
}

// A store that talks to the server through the one transport.
template <class T>
void addHttpStore(engine::ComponentRegistry& registry, Container& container, std::string name) {
  // The transport is looked up when the store is made, not when it is registered. That lets
  // registerAll run before InstallBindings has emplaced the HttpTransport; fetching it outside the
  // inner lambda would need it already here.
  addStore<T>(registry, std::move(name),
              [&container] { return std::make_unique<T>(container.get<HttpTransport>()); });
}

// A store that also keeps what it received in the preference store.
template <class T>
void addPreferenceStore(engine::ComponentRegistry& registry, Container& container, std::string name) {
  // Besides the transport this needs an Engine in the container by the time the factory runs.
  // InstallBindings emplaces the transport but does not bind the engine, so that has to be done
  // before the store prefab is instantiated.
  addStore<T>(registry, std::move(name), [&container] {
    // The constructor order is transport first, preferences second. These are the engine's
    // preferences, the same ones that InstallBindings reads the access token from.
    return std::make_unique<T>(container.get<HttpTransport>(), container.get<engine::Engine>().prefs());
  });
}

}  // namespace

// Must run before GameInstaller::InstallBindings, which instantiates the context and store prefabs
// and throws if SyncContext or a store it binds is not on them. The order of the lines within this
// function carries no such meaning, as each only records a factory.
void GameComponents::registerAll(engine::ComponentRegistry& registry, Container& container) {
  // The game's own widgets and audio.
  add<AudioManager>(registry, container, "AudioManager");
  // `add` calls inject only if the type satisfies Injectable, and this is decided at compile time.
  // A type whose inject does not fit that concept still compiles here and is simply made without
  // its instances.
  add<ChangeButtonSprite>(registry, container, "ChangeButtonSprite");
  add<LoadingBar>(registry, container, "LoadingBar");
  add<BarControl>(registry, container, "BarControl");
  add<FadeEffect>(registry, container, "FadeEffect");
  add<SoundButton>(registry, container, "SoundButton");
  add<effrota>(registry, container, "effrota");
  add<BlockDoubleClick>(registry, container, "BlockDoubleClick");
  add<Dice>(registry, container, "Dice");
  add<DiceLook3D>(registry, container, "DiceLook3D");
  add<AnimatorLooks>(registry, container, "AnimatorLooks");

  // The main-thread dispatcher's object.
  add<SyncContext>(registry, container, "SyncContext");

  // Stores, on the store host or on a screen object. Each gets the one transport.
  registry.addFactory("LoginStore", [&container]() -> std::unique_ptr<engine::Component> {
    // Builds the same shape as addPreferenceStore would: a LoginStore on the transport and the
    // preferences, inside a StoreComponent.
    return std::make_unique<StoreComponent<LoginStore>>(
        std::make_unique<LoginStore>(container.get<HttpTransport>(), container.get<engine::Engine>().prefs()));
  });
  // Goes through `add`, so SoundStore is itself an engine component and has no StoreComponent
  // around it. InstallBindings does not bind it either.
  add<SoundStore>(registry, container, "SoundStore");
  // The four dialog stores are default-constructed and take neither transport nor preferences, so
  // their lambdas capture nothing.
  addStore<HomeDialogStore>(registry, "HomeDialogStore", [] { return std::make_unique<HomeDialogStore>(); });
  addStore<PVEDialogStore>(registry, "PVEDialogStore", [] { return std::make_unique<PVEDialogStore>(); });
  addStore<LandDialogStore>(registry, "LandDialogStore", [] { return std::make_unique<LandDialogStore>(); });
  addStore<RewardDialogStore>(registry, "RewardDialogStore", [] { return std::make_unique<RewardDialogStore>(); });
  // InstallBindings has no bindStore for HomeStore, nor for TranferEggStore below. Registering
  // them makes them available to layouts by name but does not put them in the container.
  addHttpStore<HomeStore>(registry, container, "HomeStore");
  addHttpStore<CharacterMainStore>(registry, container, "CharacterMainStore");
  addHttpStore<ProfileStore>(registry, container, "ProfileStore");
  // The push commands "reloadWallet" and "reloadWalletStorage" are tied to the instance bound from
  // the store host. Another WalletStore made by this factory for a different object would not be
  // reloaded by them.
  addHttpStore<WalletStore>(registry, container, "WalletStore");
  addHttpStore<NameCharacterStore>(registry, container, "NameCharacterStore");
  addHttpStore<UpgradeCharacterStore>(registry, container, "UpgradeCharacterStore");
  addHttpStore<WarriorStore>(registry, container, "WarriorStore");
  addHttpStore<RankWarriorStore>(registry, container, "RankWarriorStore");
  addHttpStore<RankUserStore>(registry, container, "RankUserStore");
  addHttpStore<UpgradeLevelUserStore>(registry, container, "UpgradeLevelUserStore");
  addHttpStore<SignOutStore>(registry, container, "SignOutStore");
  addPreferenceStore<SettingMapStore>(registry, container, "SettingMapStore");
  addPreferenceStore<DefaultPlantStore>(registry, container, "DefaultPlantStore");
  addPreferenceStore<EnemyDefaultStore>(registry, container, "EnemyDefaultStore");
  addHttpStore<BattleStore>(registry, container, "BattleStore");
  addHttpStore<FriendStore>(registry, container, "FriendStore");
  addHttpStore<FriendExtendStore>(registry, container, "FriendExtendStore");
  addHttpStore<HistoryMatchStore>(registry, container, "HistoryMatchStore");
  // Type and name are independent: giving ShopStore the name "LandStore" would still compile, and
  // a template naming "LandStore" would then get the wrong store. Change both together, along with
  // the templates that use the name.
  addHttpStore<ShopStore>(registry, container, "ShopStore");
  addHttpStore<InventoryStore>(registry, container, "InventoryStore");
  addHttpStore<LandStore>(registry, container, "LandStore");
  addHttpStore<WareHouseStore>(registry, container, "WareHouseStore");
  addHttpStore<RewardChestStore>(registry, container, "RewardChestStore");
  addHttpStore<GraftPartEggStore>(registry, container, "GraftPartEggStore");
  addHttpStore<TranferEggStore>(registry, container, "TranferEggStore");
  addStore<ConnectionStore>(registry, "ConnectionStore", [&container] {
    // The generator is found once, as the store is made, and then held by reference, so the engine
    // must outlive the store. Draws advance the engine's own generator; a captured copy would run
    // through a sequence of its own.
    return std::make_unique<ConnectionStore>(container.get<HttpTransport>(), [&random = container.get<engine::Engine>().random()] {
      return double(random.value());
    });
  });

  // Screens.
  add<LoginController>(registry, container, "LoginController");
  // Every loading screen of the run shares one record of its run-long reactions, kept by its
  // factory, so that they are made at the first sign-in and not again at each later one.
  registry.addFactory("LoadingController",
                      [&container, runLong = std::make_shared<RunLongReactions>()]() -> std::unique_ptr<engine::Component> {
                        // `add` cannot serve here because it default-constructs. The record is
                        // created once, in the capture, while registerAll runs; copies of the
                        // lambda copy only the shared_ptr, so they still point to the same record.
                        // The controller is handed the record itself, and the factory's pointer
                        // keeps it alive.
                        auto controller = std::make_unique<LoadingController>(*runLong);
                        // Called without the Injectable test that `add` makes, so
                        // LoadingController must have an inject that takes the container or this
                        // does not compile.
                        controller->inject(container);
                        return controller;
                      });
  // For an injectable screen, inject runs right after construction and before the factory returns.
  // The component does not belong to an object yet, so inject must not reach for its scene or its
  // neighbours.
  add<HomeController>(registry, container, "HomeController");
  add<FriendController>(registry, container, "FriendController");
  add<ExtendFriendController>(registry, container, "ExtendFriendController");
  add<PVEController>(registry, container, "PVEController");
  add<CombatController>(registry, container, "CombatController");
  add<CharacterCommonController>(registry, container, "CharacterCommonController");
  add<MonsterCommonController>(registry, container, "MonsterCommonController");
  add<LandController>(registry, container, "LandController");
  add<ConnectionBadgeController>(registry, container, "ConnectionBadgeController");

  // Panels. The base alone stands for a panel whose own controller is not there yet.
  add<DialogController>(registry, container, "DialogController");
  add<ErrorDialogController>(registry, container, "ErrorDialogController");
  add<SuccessDialogController>(registry, container, "SuccessDialogController");
  add<FeatureDialogController>(registry, container, "FeatureDialogController");
  add<ChangeNameDialogController>(registry, container, "ChangeNameDialogController");
  // The string is what layouts look up, and it repeats the spelling of the type, final "e"
  // included. Renaming the class alone leaves the string, and so the layouts, unchanged.
  add<ZendrikWarriorDialogControllere>(registry, container, "ZendrikWarriorDialogControllere");
  add<LevelUpgradeDialogController>(registry, container, "LevelUpgradeDialogController");
  add<SettingDialogController>(registry, container, "SettingDialogController");
  add<NoticeDialogController>(registry, container, "NoticeDialogController");
  add<PauseDialogController>(registry, container, "PauseDialogController");
  add<ProfileDialogController>(registry, container, "ProfileDialogController");
  add<UpgradeLevelUserController>(registry, container, "UpgradeLevelUserController");
  add<ShopDialogController>(registry, container, "ShopDialogController");
  add<OutOfEnergyDialogController>(registry, container, "OutOfEnergyDialogController");
  add<MatchController>(registry, container, "MatchController");
  add<WareHouseDialogController>(registry, container, "WareHouseDialogController");
  add<InventoryDialogController>(registry, container, "InventoryDialogController");
  add<DetailInventoryDialogController>(registry, container, "DetailInventoryDialogController");
  add<CraftingDialogController>(registry, container, "CraftingDialogController");

  // The chest screen: its controller, the chests' opening effect and the pictures it plays, and
  // the result dialog.
  add<RewardController>(registry, container, "RewardController");
  add<openbox>(registry, container, "openbox");
  // A widget by its include path, listed here beside the screen that uses it. The grouping is for
  // readers only: the name can be used in any layout.
  add<AnimatorFrames>(registry, container, "AnimatorFrames");
  add<RewardResultDialogController>(registry, container, "RewardResultDialogController");
}

}  // namespace ff
