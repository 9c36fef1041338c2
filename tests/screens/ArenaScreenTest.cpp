/*
 * Drives the PVE scene inside the test process. A test puts a main warrior into
 * CharacterMainStore, loads the scene, taps objects through driver commands, and then checks
 * texts, sprites, store flags and the requests that reached the server. Answers have to be routed
 * before the tap or store call that asks for them. The stores outlive a scene load within a test,
 * so a dialog flag raised in one visit still counts in the next unless the arena was left through
 * its back button.
 */
#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "log/Log.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/WalletStore.hpp"
#include "stores/WarriorStore.hpp"
#include "support/LogRecorder.hpp"

namespace ff::test {
namespace {

// Energy left is energy minus usedEnergy: (2, 5, 5) has none, (2, 4, 5) has one battle. The id
// stays 9 whatever the unique name is, so tests tell warriors apart by uniqueNumber.
Ref<WarriorModel> warrior(int level, int usedEnergy, int energy, const std::string& unique = "W-9") {
  auto w = std::make_shared<WarriorModel>();
  w->id = 9;
  w->uniqueNumber = unique;
  w->heroName = "Rowan";
  w->heroType = "Knox";
  w->level = level;
  w->usedEnergy = usedEnergy;
  w->energy = energy;
  return w;
}

class ArenaScreenTest : public ScreenFixture {
 protected:
  // The warrior is chosen before the load so that the scene finds it as it starts, and one frame
  // then runs before anything is checked. A null warrior stands for a player who has none.
  void open(Ref<WarriorModel> main) {
    store<CharacterMainStore>().chooseMain(std::move(main));
    ASSERT_TRUE(engine_->scenes().loadNow("PVE"));
    run("frames 1");
  }
  // The path has to name an object with a Text component, since the result is dereferenced
  // directly.
  std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  std::string scene() { return engine_->activeScene()->name(); }
  // Compares the whole target, so callers include the "/api/" prefix; each match adds 1 to the
  // count.
  std::size_t requestsTo(const std::string& target) {
    std::size_t n = 0;
    for (const auto& r : server_.requests()) n += r.target == target;
    return n;
  }
  const PVEDialogState& flags() { return store<PVEDialogStore>().State(); }
};

TEST_F(ArenaScreenTest, AWarriorOfLevelLOpensTheFirstLNodesOfTheMap) {
  struct Case {
    int level;
    std::size_t open;
  };
  // Level 0 opens nothing, level 3 opens nodes 0 to 2, and level 12 is capped by the ten nodes of
  // the map.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{12, 10}}) {
    open(warrior(c.level, 0, 5));
    engine::GameObject& map = object("map");
    ASSERT_EQ(map.childCount(), 10u);
    for (std::size_t i = 0; i < map.childCount(); ++i) {
      engine::GameObject& node = map.child(i);
      EXPECT_TRUE(node.activeInHierarchy()) << "every node is a visible child of map";
      const bool opened = i < c.open;
      EXPECT_EQ(node.getComponent<engine::Image>()->sprite(),
                opened ? "Sprites/Button_Round_50_Active" : "Sprites/PVE/Button_Round_50_Disable")
          << c.level << " node " << i;
      // A locked node has no listener at all, so its sprite is not the one thing that tells it
      // from an open node.
      EXPECT_EQ(node.getComponent<engine::Button>()->listenerCount(), opened ? 1u : 0u) << c.level << " node " << i;
    }
  }
  // The loop ended with the level 12 warrior, so Level3 is open here. Its listener logs the index
  // counted from 0, hence 2.
  LogRecorder log;
  run("tap map/Level3");
  EXPECT_EQ(log.count("PlayLevel Item clicked: 2"), 1) << log.text();
  EXPECT_EQ(scene(), "PVE") << "a level node does nothing else";
}

TEST_F(ArenaScreenTest, PlayFightsWithEnergyLeftAndOtherwiseOffersARecharge) {
  open(warrior(2, 5, 5));
  run("tap buttonPlay");
  run("frames 1");
  EXPECT_EQ(scene(), "PVE");
  EXPECT_TRUE(flags().IsShowEnergyDialogPVE.get());
  EXPECT_TRUE(visible("EnergyDialog"));

  // This second load does not pass through Back, so the energy flag raised above shows the dialog
  // again in the new scene.
  open(nullptr);
  EXPECT_TRUE(visible("EnergyDialog")) << "the arena's flags live on while it is not left through Back";
  run("tap buttonPlay");
  // The full path tells the screen's own error dialog from the one inside EnergyDialog.
  ASSERT_TRUE(visible("/PVEScreen/dialogError"));
  EXPECT_EQ(text("/PVEScreen/dialogError/Error_Dialog_BG/Content"), "You have no warriors!");

  // Four of five used leaves one battle, enough for Play to go on to combat.
  open(warrior(2, 4, 5));
  run("tap buttonPlay");
  run("frames 1");
  EXPECT_EQ(scene(), "Combat");
}

TEST_F(ArenaScreenTest, TheArenaShowsBalancesKeysRankEnergyAndTheWarriorCount) {
  route("wallet/detail", R"({"balance":1234.5})");
  route("wallet/storage", R"({"totalVexo":40,"totalDuska":8,"keyPoint":3})");
  route("profile/rank/detail", R"({"rank":12})");
  open(warrior(1, 2, 7));
  EXPECT_EQ(text("energy"), "2/7");
  store<WalletStore>().getWallet(false);
  store<WalletStore>().getWalletStorage();
  store<RankUserStore>().getRankUser();
  // Three requests are under way and may be answered in any order, so the wait is for all their
  // texts together. The duska amount comes in the same answer as the keys and needs no wait of its
  // own.
  EXPECT_TRUE(frameUntil([&] { return text("coinNumber") == "1234.5" && text("keysNumber") == "3" && text("rankUser") == "12"; }));
  EXPECT_EQ(text("duskaNumber"), "8");

  // The plural starts at two: none is shown as "0 Character".
  const std::vector<std::pair<std::string, std::string>> counts = {
      {"[]", "0 Character"}, {R"([{"id":1}])", "1 Character"}, {R"([{"id":1},{"id":2}])", "2 Characters"}};
  for (const auto& [list, shown] : counts) {
    route("character/user", list);
    store<WarriorStore>().getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return store<WarriorStore>().State.Success.get() == true; })) << shown;
    run("frames 1");
    EXPECT_EQ(text("characterNumber"), shown);
  }
  run("tap buttonCharacter");
  EXPECT_TRUE(flags().IsShowCharacterDialogPVE.get());
  EXPECT_TRUE(visible("WarriorDialog"));
  run("tap ProfileButton");
  EXPECT_TRUE(visible("dialogProfile"));
}

TEST_F(ArenaScreenTest, YesRechargesTheWarriorItWasOpenedForOnceAndClosesTheDialog) {
  route("character/recharge", R"({"id":9,"uniqueNumber":"W-9","energy":12,"usedEnergy":5})");
  open(warrior(1, 5, 5));
  const Ref<WarriorModel> before = store<CharacterMainStore>().State.Warrior.get();
  // Opened twice for the same warrior: the yes-button is bound once.
  for (int i = 0; i < 2; ++i) {
    run("tap buttonPlay");
    ASSERT_TRUE(visible("EnergyDialog"));
    run("tap buttonNo");
    run("frames 1");
    ASSERT_FALSE(visible("EnergyDialog"));
    EXPECT_FALSE(flags().IsShowEnergyDialogPVE.get());
  }
  run("tap buttonPlay");
  EXPECT_EQ(object("buttonYes").getComponent<engine::Button>()->listenerCount(), 1u);
  EXPECT_EQ(text("numberEnergy"), "5/5");
  run("tap buttonYes");
  // Waits for the store to take the answer; the frame after it lets the dialog and the texts
  // follow.
  ASSERT_TRUE(frameUntil([&] { return store<CharacterMainStore>().State.Warrior.get()->energy == 12; }));
  run("frames 1");
  // The dialog was opened three times before Yes was tapped. A listener added at each opening
  // would have sent three requests.
  EXPECT_EQ(requestsTo("/api/character/recharge"), 1u);
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"W-9"})");
  EXPECT_FALSE(visible("EnergyDialog"));
  EXPECT_FALSE(flags().IsShowEnergyDialogPVE.get());
  EXPECT_EQ(text("numberEnergy"), "5/12");
  EXPECT_EQ(text("energy"), "5/12");
  // A new main warrior record with the new energy; the old one is untouched.
  EXPECT_NE(store<CharacterMainStore>().State.Warrior.get(), before);
  EXPECT_EQ(before->energy, 5);
  // The recharge result is empty again once the main warrior has taken it over.
  EXPECT_FALSE(store<WarriorStore>().RechargeWarriorState.RechargeWarrior.get());

  // Another main warrior: the button recharges that one only.
  route("character/recharge", R"({"id":10,"uniqueNumber":"W-10","energy":8,"usedEnergy":8})");
  // Changes the main warrior while the arena stays open, without loading the scene again.
  store<CharacterMainStore>().setMain(warrior(1, 8, 8, "W-10"));
  run("tap buttonPlay");
  ASSERT_TRUE(visible("EnergyDialog"));
  // The binding for W-9 has been replaced, not joined by a second one, so one tap sends W-10
  // alone.
  EXPECT_EQ(object("buttonYes").getComponent<engine::Button>()->listenerCount(), 1u);
  run("tap buttonYes");
  ASSERT_TRUE(frameUntil([&] { return requestsTo("/api/character/recharge") == 2; }));
  EXPECT_EQ(server_.last().body, R"({"uniqueNumber":"W-10"})");
}

TEST_F(ArenaScreenTest, AFailedRechargeShowsTheDialogsErrorOnceAndKeepsItOpen) {
  routeFailure("character/recharge", "no money");
  open(warrior(1, 5, 5));
  run("tap buttonPlay");
  run("tap buttonYes");
  ASSERT_TRUE(frameUntil([&] { return visible("EnergyDialog/dialogError"); }));
  // The player sees the general text for status 400, not the server's "no money".
  EXPECT_EQ(text("EnergyDialog/dialogError/Error_Dialog_BG/Content"), HttpTransportExcepton::translate(400));
  // The message is emptied once shown, so it cannot bring up the error a second time.
  EXPECT_EQ(store<WarriorStore>().RechargeWarriorState.Message.get(), "");
  EXPECT_TRUE(visible("EnergyDialog"));
  EXPECT_EQ(store<CharacterMainStore>().State.Warrior.get()->energy, 5);
}

TEST_F(ArenaScreenTest, BackdropsClosePanelsButTheirBodiesDoNot) {
  open(warrior(1, 5, 5));
  run("tap buttonPlay");
  // This tap lands on the panel's body; PopUpEnergy below is the backdrop around it.
  run("tap PVE_Popup_BG");
  EXPECT_TRUE(visible("EnergyDialog"));
  run("tap PopUpEnergy");
  run("frames 1");
  EXPECT_FALSE(visible("EnergyDialog"));

  store<PVEDialogStore>().ShowChangeNamePVE();
  run("frames 1");
  run("tap changeNameDialog/Change_Name_Character_BG");
  EXPECT_TRUE(visible("changeNameDialog"));
  run("tap changeNameDialog");
  run("frames 1");
  EXPECT_FALSE(visible("changeNameDialog"));
  EXPECT_FALSE(flags().IsShowChangeNameDialogPVE.get());
}

TEST_F(ArenaScreenTest, BackHomeLeavesWithEveryArenaPanelClosedForTheNextVisit) {
  open(warrior(1, 5, 5));
  store<PVEDialogStore>().ShowProfilePVE();
  store<PVEDialogStore>().ShowInventoryPVE();
  run("tap buttonPlay");
  run("frames 1");
  ASSERT_TRUE(visible("dialogProfile"));
  run("tap buttonBackHome");
  run("frames 1");
  EXPECT_EQ(scene(), "HomeScene");
  // The flags can still be read after the scene is gone because they belong to the store.
  for (const auto* flag : {&flags().IsShowProfileDialogPVE, &flags().IsShowInventoryDialogPVE,
                           &flags().IsShowEnergyDialogPVE, &flags().IsShowCharacterDialogPVE}) {
    EXPECT_FALSE(flag->get());
  }
  // The home screen's battle button leads back to the arena, all closed.
  run("tap PVEButton");
  run("frames 1");
  ASSERT_EQ(scene(), "PVE");
  EXPECT_FALSE(visible("dialogProfile"));
  EXPECT_FALSE(visible("EnergyDialog"));
}

}  // namespace
}  // namespace ff::test
