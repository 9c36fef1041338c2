#include "ScreenFixture.hpp"
#include "models/Config.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/WarriorStore.hpp"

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
           server_.requests().size() >= 5;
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

}  // namespace
}  // namespace ff::test
