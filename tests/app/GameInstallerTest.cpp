/*
 * Runs the game's composition root on a headless test engine and checks what it wires together.
 * Before each test the fixture binds the engine, registers the components and then installs the
 * bindings, so each case starts from a freshly filled container. The cases compare addresses to
 * tell a shared store from a separate one: the container's instance, the one on the persistent
 * scene and the one a screen's component received. The remaining cases build the game's layouts
 * and push a logout message through the installed handler.
 */
#include "models/Config.hpp"
#include "app/GameComponents.hpp"
#include "app/GameInstaller.hpp"
#include "stores/StoreComponent.hpp"
#include "app/SyncContext.hpp"
#include "engine/Engine.hpp"
#include "engine/LayoutBuilder.hpp"
#include "engine/Preferences.hpp"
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
#include "stores/InventoryStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/SettingMapStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/SignOutStore.hpp"
#include "stores/TranferEggStore.hpp"
#include "stores/WareHouseStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/LoginStore.hpp"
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
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ff {
namespace {

// A controller that asks the container for the sign-in store, as the game's controllers ask for
// theirs.
class StoreUser final : public engine::Behaviour {
 public:
  // Keeps the address, not a copy of any state, so a test can tell whether two screens were given
  // the very same instance.
  void inject(Container& container) { store = &container.get<LoginStore>(); }
  LoginStore* store = nullptr;
};

class GameInstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"First", "Second"}) {
      // The stream is a temporary, closed at the end of this statement, so the text is on disk
      // before buildScreen parses it. Both files hold the same single root object.
      std::ofstream(layouts_ / (std::string(name) + ".json"))
          << R"({"objects": [{"name": "Screen", "components": [{"type": "StoreUser"}]}]})";
    }
    engine::EngineOptions options;
    options.assets = std::string(FF_SOURCE_DIR) + "/assets";
    // The tokens that the logout case writes stay within this engine and do not carry over into
    // the next case.
    options.prefsStorage = engine::PrefsStorage::Memory;
    engine_ = std::make_unique<engine::Engine>(options);
    // Bound ahead of the installer's own entries, which is why the engine heads the expected
    // registration order.
    container_.bind<engine::Engine>(*engine_);
    GameComponents::registerAll(engine_->components(), container_);
    // The name given here has to equal the "type" in the two written layouts.
    GameComponents::add<StoreUser>(engine_->components(), container_, "StoreUser");
    GameInstaller(container_, *engine_, settings_).InstallBindings();
  }
  // Members are destroyed in reverse order, which would remove the layouts folder first; the
  // explicit reset ends the engine while the folder and the container still exist.
  void TearDown() override { engine_.reset(); }
  // Expects an empty scene, because it takes the component from root 0. The reference is good only
  // until that scene is cleared.
  StoreUser& buildScreen(engine::Scene& scene, const char* name) {
    engine_->builder().buildLayout(scene, engine::LayoutBuilder::parseFile(layouts_ / (std::string(name) + ".json")),
                                   name);
    return *scene.root(0).getComponent<StoreUser>();
  }

  Settings settings_;
  Container container_;
  std::unique_ptr<engine::Engine> engine_;
  test::TempFolder layouts_{"ff-installer"};
};

TEST_F(GameInstallerTest, RegistersEachInstanceOnceInTableOrder) {
  // The whole sequence is compared, so a missing, extra, repeated or swapped entry fails. A newly
  // installed store needs its type here at the matching position.
  const std::vector<std::type_index> expected = {
      typeid(engine::Engine),        typeid(HttpTransport),         typeid(MqttTransportHandler),
      typeid(SyncContext),           typeid(MqttTransport),         typeid(LoginStore),
      typeid(HomeDialogStore),       typeid(CharacterMainStore),    typeid(ProfileStore),
      typeid(WalletStore),           typeid(SettingMapStore),       typeid(DefaultPlantStore),
      typeid(EnemyDefaultStore),     typeid(BattleStore),           typeid(NameCharacterStore),
      typeid(FriendStore),           typeid(FriendExtendStore),     typeid(UpgradeCharacterStore),
      typeid(HistoryMatchStore),     typeid(ShopStore),             typeid(WarriorStore),
      typeid(RankWarriorStore),      typeid(InventoryStore),        typeid(RankUserStore),
      typeid(LandStore),             typeid(WareHouseStore),        typeid(UpgradeLevelUserStore),
      typeid(SignOutStore),          typeid(PVEDialogStore),        typeid(LandDialogStore),
      typeid(RewardChestStore),      typeid(RewardDialogStore),     typeid(GraftPartEggStore),
      typeid(ConnectionStore)};
  EXPECT_EQ(container_.order(), expected);
  EXPECT_EQ(container_.get<HttpTransport>().baseUrl(), settings_.BASE_URL);
  // The dispatcher and the store host are objects of the persistent scene, made once.
  engine::Scene& persistent = engine_->scenes().persistent();
  // Fatal on a mismatch, since the checks below index roots 0 and 1.
  ASSERT_EQ(persistent.rootCount(), 2u);
  EXPECT_EQ(persistent.root(0).getComponent<SyncContext>(), &container_.get<SyncContext>());
  EXPECT_EQ(storeOn<LoginStore>(persistent.root(1)), &container_.get<LoginStore>());
  EXPECT_EQ(storeOn<WarriorStore>(persistent.root(1)), &container_.get<WarriorStore>());
  EXPECT_EQ(storeOn<RewardDialogStore>(persistent.root(1)), &container_.get<RewardDialogStore>());
  EXPECT_EQ(storeOn<GraftPartEggStore>(persistent.root(1)), &container_.get<GraftPartEggStore>());
  // The transfer store is placed on screen objects, not registered.
  EXPECT_EQ(container_.find<TranferEggStore>(), nullptr);
  EXPECT_EQ(storeOn<TranferEggStore>(persistent.root(1)), nullptr);
}

TEST_F(GameInstallerTest, ControllersOnDifferentScreensGetTheSameStore) {
  engine::Scene first("First", 0, engine_.get());
  // The pointer is copied out before the clear, as the component that held it belongs to the first
  // scene.
  LoginStore* const firstStore = buildScreen(first, "First").store;
  first.clear();

  engine::Scene second("Second", 1, engine_.get());
  StoreUser& two = buildScreen(second, "Second");
  EXPECT_EQ(two.store, &container_.get<LoginStore>());
  // Equality after the first scene was cleared shows that the store's address does not depend on a
  // screen.
  EXPECT_EQ(two.store, firstStore);
  second.clear();
}

TEST_F(GameInstallerTest, TheLoginScreenUsesItsOwnStore) {
  ASSERT_TRUE(engine_->scenes().loadNow("LoginScene"));
  LoginStore* own = storeOn<LoginStore>(engine_->activeScene()->root(0));
  ASSERT_NE(own, nullptr);
  // The layout's root carries a separate instance, so a change made through the container's store
  // is not a change to this one.
  EXPECT_NE(own, &container_.get<LoginStore>());
}

// Every scene layout of the game builds with the game's components: objects, settings,
// templates and controller refs.
TEST_F(GameInstallerTest, EveryGameLayoutLoads) {
  for (const std::string& name : engine::SceneManager::gameScenes()) {
    const auto file = engine_->scenes().layoutFile(name);
    // A missing file ends the test at once, while a layout that throws is reported by name and the
    // loop goes on to the next.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    engine::Scene scene(name, *engine_->scenes().indexOf(name), engine_.get());
    EXPECT_NO_THROW(engine_->builder().buildLayout(scene, engine::LayoutBuilder::parseFile(file), file.string()))
        << name;
    // Without this, a layout that builds no objects at all would pass.
    EXPECT_GT(scene.rootCount(), 0u) << name;
    scene.clear();
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

TEST_F(GameInstallerTest, TheLogoutCommandEmptiesBothTokensAndReturnsToTheFirstScreen) {
  engine::Preferences& prefs = engine_->prefs();
  prefs.setString(std::string(Config::ACCES_TOKEN_PREF), "access");
  prefs.setString(std::string(Config::REFRESH_TOKEN_PREF), "refresh");
  // A value that is no token, set to show that logout leaves the other preferences alone.
  prefs.setString(std::string(Config::USER_USERNAME), "ann");
  // Starting on another screen means that ending on LoginScene can only come from the command.
  engine_->scenes().loadNow("LoadingScene");
  // Received on the main thread here, so the command runs inside the call.
  container_.get<MqttTransportHandler>().OnReceivedContent(R"({"pattern":"p","data":{"method":"logout"}})");
  EXPECT_TRUE(prefs.has(Config::ACCES_TOKEN_PREF));
  // The fallback separates an emptied key from a removed one: a removed key would read "missing",
  // an emptied one reads "".
  EXPECT_EQ(prefs.getString(Config::ACCES_TOKEN_PREF, "missing"), "");
  EXPECT_EQ(prefs.getString(Config::REFRESH_TOKEN_PREF, "missing"), "");
  EXPECT_EQ(prefs.getString(Config::USER_USERNAME), "ann");
  engine_->runFrame();  // the switch happens at the end of the frame
  EXPECT_EQ(engine_->activeScene()->name(), "LoginScene");
}

}  // namespace
}  // namespace ff
