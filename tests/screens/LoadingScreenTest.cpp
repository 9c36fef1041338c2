#include "ScreenFixture.hpp"
#include "StartUpRequests.hpp"
#include "models/Config.hpp"
#include "engine/FrameLoop.hpp"
#include "net/HttpTransport.hpp"
#include "net/ImageDownloader.hpp"
#include "net/MqttTransportHandler.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/DefaultPlantStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WarriorStore.hpp"
#include "support/TempFolder.hpp"


namespace ff::test {
namespace {

std::string warrior(int id, const std::string& name, const std::string& isDefault) {
  return R"({"id":)" + std::to_string(id) + R"(,"uniqueNumber":"U)" + std::to_string(id) + R"(","heroName":")" + name +
         R"(","heroType":"Dion","level":3)" + (isDefault.empty() ? "" : R"(,"isDefault":)" + isDefault) + "}";
}

class LoadingScreenTest : public ScreenFixture {
 protected:
  std::string sceneName() { return engine_->activeScene()->name(); }
  bool requested(const std::string& target) {
    for (const auto& r : server_.requests()) {
      if (r.target == target) return true;
    }
    return false;
  }
};

TEST_F(LoadingScreenTest, PicksTheLastDefaultWarriorAsMainWarrior) {
  struct Case {
    const char* what;
    std::string list;
    std::optional<int> mainId;
  };
  const std::vector<Case> cases = {
      {"two defaults: the second", "[" + warrior(1, "Ann", "1") + "," + warrior(2, "Bo", "0") + "," + warrior(3, "Cy", "1") + "]", 3},
      {"none is 1, one missing, one null", "[" + warrior(1, "Ann", "0") + "," + warrior(2, "Bo", "") + "," + warrior(3, "Cy", "null") + "]",
       std::nullopt},
      {"empty list", "[]", std::nullopt},
  };
  for (const Case& c : cases) {
    route("character/user", c.list);
    // A main warrior from before must go when the new list has none.
    store<CharacterMainStore>().setMain(std::make_shared<WarriorModel>());
    ASSERT_TRUE(engine_->scenes().loadNow("LoadingScene"));
    ASSERT_TRUE(frameUntil([&] { return store<WarriorStore>().State.Success.get() == true; })) << c.what;
    run("frames 2");
    const CharacterMainState& main = store<CharacterMainStore>().State;
    EXPECT_EQ(main.Success.get(), true) << c.what;
    if (c.mainId) {
      ASSERT_TRUE(main.Warrior.get()) << c.what;
      EXPECT_EQ(main.Warrior.get()->id, *c.mainId) << c.what;
    } else {
      EXPECT_FALSE(main.Warrior.get()) << c.what;
    }
  }
}

TEST_F(LoadingScreenTest, StartsEveryRequestAndStoresTheWalletAndProfile) {
  route("wallet/detail", R"({"balance":1234.5,"totalVexo":12,"totalDuska":-3})");
  route("profile/detail", R"({"characterNumber":4,"avatar":null})");
  ASSERT_TRUE(engine_->scenes().loadNow("LoadingScene"));
  engine::Preferences& prefs = engine_->prefs();
  ASSERT_TRUE(frameUntil([&] {
    return prefs.has(Config::WALLET_BALANCE) && prefs.has(Config::PROFILE_NUMBER_CHARACTER) &&
           store<HttpTransport>().requestsInFlight() == 0;
  }));
  EXPECT_EQ(prefs.getFloat(Config::WALLET_BALANCE), 1234.5f);
  EXPECT_EQ(prefs.getInt(Config::WALLET_TOTAL_VEXO), 12);
  EXPECT_EQ(prefs.getInt(Config::WALLET_TOTAL_DUSKA), -3);
  EXPECT_EQ(prefs.getInt(Config::PROFILE_NUMBER_CHARACTER), 4);
  for (const char* target : {"/api/wallet/detail", "/api/profile/detail", "/api/profile/rank/detail", "/api/character/user",
                             "/api/wallet/storage"}) {
    EXPECT_TRUE(requested(target)) << target;
  }
}

TEST_F(LoadingScreenTest, SwitchesToTheHomeScreenAfterSixSecondsWhateverHasArrived) {
  // A server that never answers in time: the screen does not wait for it.
  server_.answer([](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    response.set_content(R"({"success":1,"code":0,"message":"","data":null})", "application/json");
  });
  ASSERT_TRUE(engine_->scenes().loadNow("LoadingScene"));
  run("wait 0.9");
  EXPECT_NE(run("dump Loading_Bar").find(R"("visible":false)"), std::string::npos);  // hidden for the first second
  run("wait 0.2");
  EXPECT_NE(run("dump Loading_Bar").find(R"("visible":true)"), std::string::npos);
  run("wait 4.5");
  EXPECT_EQ(sceneName(), "LoadingScene");
  run("wait 0.5");
  EXPECT_EQ(sceneName(), "HomeScene");
}

// With the picture cache, as the client runs: the loading screen asks it for the avatar.
class LoadingScreenWithPicturesTest : public LoadingScreenTest {
 protected:
  void addServices() override { pictures_ = &addPictureCache(cache_.path()); }
  // Signs in on the login screen, and once the loading screen has started its requests, out again
  // through the server's "logout" push. Back on the login screen, nothing else asks for the
  // avatar (the home screen would), so the downloads counted are the loading screen's reactions'.
  void signInAndOut() {
    ASSERT_EQ(run("type PF_Input secret"), R"({"ok":true})");
    ASSERT_EQ(run("tap Login_Button"), R"({"ok":true})");
    ASSERT_TRUE(frameUntil([&] { return sceneName() == "LoadingScene"; }));
    container_.get<MqttTransportHandler>().OnReceivedContent(R"({"pattern":"p","data":{"method":"logout","data":""}})");
    ASSERT_TRUE(frameUntil([&] { return sceneName() == "LoginScene"; }));
  }
  // Runs frames until the profile arrived and every picture download it started has ended.
  void takeInProfile() {
    ASSERT_TRUE(frameUntil([&] { return store<ProfileStore>().State.Success.get() == true && pictures_->downloading() == 0; }));
  }
  std::size_t avatarDownloads() {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target == "/api/avatar.png" ? 1 : 0;
    return n;
  }

  TempFolder cache_{"ff-loading-pictures"};
  ImageDownloader* pictures_ = nullptr;
};

// The loading screen is shown at every sign-in, but its run-long reactions are made once: after a
// sign-out and a second sign-in, each profile that arrives still asks for one avatar download.
TEST_F(LoadingScreenWithPicturesTest, ASecondSignInDoesNotAddASecondSetOfRunLongReactions) {
  route("auth/login", R"({"accessToken":"t","refreshToken":"r","userInfo":{"id":7,"username":"alice"}})");
  // A reply that is no picture, so nothing is cached and every request for it reaches the server.
  route("profile/detail", R"({"characterNumber":2,"avatar":")" + server_.baseUrl() + R"(avatar.png"})");
  ASSERT_TRUE(engine_->scenes().loadNow("LoginScene"));
  ASSERT_EQ(run("type UF_Input alice"), R"({"ok":true})");
  signInAndOut();
  takeInProfile();
  EXPECT_EQ(avatarDownloads(), 1u);

  signInAndOut();
  takeInProfile();
  EXPECT_EQ(avatarDownloads(), 2u);

  // A later read of the profile (as after a harvest): one more download, not one per sign-in.
  store<ProfileStore>().getProfile();
  takeInProfile();
  EXPECT_EQ(avatarDownloads(), 3u);
  EXPECT_EQ(sceneName(), "LoginScene");
}

// The start-up requests as the server sees them when it answers one at a time in the order they
// were started.
class LoadingScreenOrderTest : public ScreenFixture {
 protected:
  LoadingScreenOrderTest() : ScreenFixture(LoopbackServer::Serving::InOrder) {}
};

TEST_F(LoadingScreenOrderTest, StartsEveryFirstRequestInOrderWithoutWaitingForAnyReply) {
  route("plant/get-default", R"({"id":2,"plantName":"Rice"})");
  ASSERT_TRUE(engine_->scenes().loadNow("LoadingScene"));
  // Every request is on its way before any frame has run, so none waited for a reply.
  EXPECT_EQ(store<HttpTransport>().requestsInFlight(), kStartUpRequests.size());
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(store<LandStore>().State.Loading.get());
  EXPECT_FALSE(store<LandStore>().LandWeatherState.Loading.get());
  // The two list requests are remembered for the reloads of the push channel.
  ASSERT_NE(store<ShopStore>().CurrentFilterAndSortShop, nullptr);
  EXPECT_EQ(store<ShopStore>().CurrentFilterAndSortShop->sort, "Price Low to High");
  ASSERT_NE(store<InventoryStore>().CurrentFilterAndSortInventory, nullptr);
  EXPECT_EQ(store<InventoryStore>().CurrentFilterAndSortInventory->sort, "Price Low to High");

  ASSERT_TRUE(frameUntil([&] { return store<HttpTransport>().requestsInFlight() == 0; }));
  std::vector<std::string> seen;
  for (const auto& r : server_.requests()) seen.push_back(r.method + " " + r.target);
  EXPECT_EQ(seen, kStartUpRequests);
  EXPECT_NE(engine_->prefs().getString(Config::PLANT_DEFAULT).find(R"("plantName":"Rice")"), std::string::npos);
}

}  // namespace
}  // namespace ff::test
