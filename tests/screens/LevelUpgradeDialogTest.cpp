#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Text.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/UpgradeCharacterStore.hpp"

#include <string>
#include <vector>

namespace ff::test {
namespace {

Ref<WarriorModel> warrior(int expPoint, int levelUpEpx) {
  auto w = std::make_shared<WarriorModel>();
  w->id = 9;
  w->uniqueNumber = "W-9";
  w->heroName = "Rowan";
  w->heroType = "Knox";
  w->level = 7;
  w->expPoint = expPoint;
  w->levelUpEpx = levelUpEpx;
  return w;
}

class LevelUpgradeDialogTest : public ScreenFixture {
 protected:
  // A visit to the home screen (its panels closed, as on coming back from another screen) with
  // `main` as the main warrior, and its level upgrade dialog opened.
  void openWith(const Ref<WarriorModel>& main) {
    store<HomeDialogStore>().ResetState();
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
    store<CharacterMainStore>().chooseMain(main);
    run("frames 1");
    ASSERT_EQ(run("tap butonLevelUpgrade"), R"({"ok":true})");
    run("frames 1");
    ASSERT_TRUE(visible("levelUpgrade"));
  }
  std::string content() { return object("levelUpgrade/content").getComponent<engine::Text>()->text(); }
  bool upgradeOffered() { return object("levelUpgrade/upgrade").getComponent<engine::Button>()->interactable(); }
  const Ref<WarriorModel>& main() { return store<CharacterMainStore>().State.Warrior.get(); }
};

TEST_F(LevelUpgradeDialogTest, TheUpgradeIsOfferedOnlyWithEnoughExperience) {
  struct Case {
    int exp;
    int needed;
    const char* text;
    bool offered;
  };
  const std::vector<Case> cases = {
      {80, 100, "Your Exp Point\n80 / 100\nYou cannot upgrade the warrior's level yet", false},
      {100, 100, "Your Exp Point\n100 / 100\nYou can upgrade the warrior's level", true},
      {150, 100, "Your Exp Point\n150 / 100\nYou can upgrade the warrior's level", true},
      {0, 0, "Your Exp Point\n0 / 0\nYou can upgrade the warrior's level", true},
  };
  for (const Case& c : cases) {
    openWith(warrior(c.exp, c.needed));
    EXPECT_EQ(content(), c.text);
    EXPECT_EQ(upgradeOffered(), c.offered) << c.text;
    EXPECT_EQ(visible("levelUpgrade/disabled"), !c.offered) << c.text;
  }

  // Set once: shown again for a warrior with more experience, the dialog still says what it said.
  openWith(warrior(80, 100));
  ASSERT_EQ(run("tap levelUpgrade/discard"), R"({"ok":true})");
  run("frames 1");
  EXPECT_FALSE(visible("levelUpgrade"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowLevelUpgrade.get());
  store<CharacterMainStore>().setMain(warrior(120, 100));
  run("tap butonLevelUpgrade");
  run("frames 1");
  ASSERT_TRUE(visible("levelUpgrade"));
  EXPECT_EQ(content(), cases[0].text);
  EXPECT_FALSE(upgradeOffered());
  // Without the upgrade on offer its button does nothing.
  run("tap levelUpgrade/upgrade");
  run("frames 2");
  for (const auto& request : server_.requests()) EXPECT_NE(request.target, "/api/character/level/upgrade");
}

TEST_F(LevelUpgradeDialogTest, AnUpgradeBecomesTheMainWarriorUnderItsIdAndClosesTheDialog) {
  route("character/level/upgrade",
        R"({"id":55,"uniqueNumber":"W-9","heroName":"Rowan","heroType":"Knox","level":8,"expPoint":20,"levelUpEpx":200})");
  openWith(warrior(120, 100));
  ASSERT_EQ(run("tap levelUpgrade/upgrade"), R"({"ok":true})");
  ASSERT_TRUE(frameUntil([&] { return main()->level == 8; }));
  run("frames 2");
  EXPECT_EQ(server_.last().target, "/api/character/level/upgrade");
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"W-9"})");
  EXPECT_EQ(main()->id, 9);
  EXPECT_EQ(main()->expPoint, 20);
  // The answer itself is left as the server sent it; the main warrior is a record of its own.
  const Ref<WarriorModel>& answer = store<UpgradeCharacterStore>().State.Warrior.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->id, 55);
  EXPECT_NE(main(), answer);
  EXPECT_FALSE(visible("levelUpgrade"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowLevelUpgrade.get());
  EXPECT_EQ(object("characterLevel").getComponent<engine::Text>()->text(), "Level 8");

  // Closed through its flag, so the level-up button opens it again.
  run("tap butonLevelUpgrade");
  run("frames 1");
  EXPECT_TRUE(visible("levelUpgrade"));

  // On a later visit, for a main warrior chosen since, the old answer is not taken in again.
  auto other = warrior(10, 100);
  other->id = 4;
  other->uniqueNumber = "X-4";
  openWith(other);
  run("frames 3");
  EXPECT_TRUE(visible("levelUpgrade"));
  EXPECT_EQ(main(), other);
}

TEST_F(LevelUpgradeDialogTest, AFailedUpgradeShowsTheDialogsOwnErrorAndKeepsTheMainWarrior) {
  routeFailure("character/level/upgrade", "Not yet");
  const Ref<WarriorModel> before = warrior(120, 100);
  openWith(before);
  run("tap levelUpgrade/upgrade");
  ASSERT_TRUE(frameUntil([&] { return visible("levelUpgrade/dialogError"); }));
  run("frames 1");
  EXPECT_EQ(store<UpgradeCharacterStore>().State.Message.get(), "");
  EXPECT_EQ(main(), before);
  EXPECT_TRUE(visible("levelUpgrade"));
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));

  // Its body takes taps; its backdrop closes it.
  run("tap levelUpgrade/dialogError/Error_Dialog_BG/buttonOk");
  run("tap levelUpgrade/Level_Upgrade_BG");
  EXPECT_TRUE(visible("levelUpgrade"));
  run("tap levelUpgrade");
  run("frames 1");
  EXPECT_FALSE(visible("levelUpgrade"));
  EXPECT_FALSE(store<HomeDialogStore>().State().IsShowLevelUpgrade.get());
}

}  // namespace
}  // namespace ff::test
