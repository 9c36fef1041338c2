/*
 * Drives the home, land, arena and reward dialog stores through their show, hide, toggle and reset
 * operations and checks the boolean flags in their state objects. Operations are called on the
 * store, and results are read back through State(), either directly with peek() or from a reaction
 * that records its runs. Reruns are driven with reactive::flush(), so the run counts rely on a
 * flush after each step. ResetState() replaces the state object, so a reference taken earlier
 * still names the old flags.
 */
#include "reactive/Reaction.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RewardDialogStore.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ff {
namespace {

struct DialogStoresTest : ::testing::Test {
  // The stores are locals of the test bodies and are gone before this destructor runs; the flush
  // works off what is still queued so that it does not carry over into the next test.
  ~DialogStoresTest() override { reactive::flush(); }
  static void ignore(std::exception_ptr) {}
};

TEST_F(DialogStoresTest, ToggleMenuTwiceLeavesTheMenuAsItWas) {
  HomeDialogStore store;
  store.ToggleMenu();
  EXPECT_TRUE(store.State().IsShowMenu.peek());
  store.ToggleMenu();
  EXPECT_FALSE(store.State().IsShowMenu.peek());
  store.ShowMenu();
  store.ToggleMenu();
  store.ToggleMenu();
  EXPECT_TRUE(store.State().IsShowMenu.peek());
}

// Opening the inventory, settings, shop or crafting panel closes the menu; a reaction sees the
// panel open and the menu closed in one run. Other panels stay as they were.
TEST_F(DialogStoresTest, PanelsOpenedFromTheMenuCloseItInOneReactionRun) {
  HomeDialogStore store;
  using Flag = reactive::Observable<bool> HomeDialogState::*;
  struct Case {
    const char* name;
    std::function<void(HomeDialogStore&)> show;
    Flag flag;
  };
  const Case cases[] = {
      {"shop", &HomeDialogStore::ShowShop, &HomeDialogState::IsShowShopDialog},
      {"setting", &HomeDialogStore::ShowSetting, &HomeDialogState::IsShowSettingDialog},
      {"inventory", &HomeDialogStore::ShowInventory, &HomeDialogState::IsShowInventoryDialog},
      {"crafting", &HomeDialogStore::ShowCrafting, &HomeDialogState::IsShowCrafting},
  };
  for (const auto& c : cases) {
    // Must come before the reference below is taken. It also ends the lifetime that the previous
    // pass's reaction was bound to; that reaction captured the pass's locals by reference and
    // would write to dead objects if it ran again.
    store.ResetState();
    const HomeDialogState& state = store.State();
    std::vector<std::string> runs;
    // The body runs once on creation, which gives the first "-", and reads both flags so that a
    // change triggers it again. The text is "menu" or "-" for the menu, followed by "+panel" when
    // the panel under test is open.
    reactive::reaction(
        state.Lifetime(),
        [&] { runs.push_back(std::string(state.IsShowMenu ? "menu" : "-") + (state.*c.flag ? "+panel" : "")); },
        ignore, "home dialog");
    store.ShowMenu();
    reactive::flush();
    c.show(store);
    reactive::flush();
    // Three entries mean one run per step. Had the panel opening and the menu closing reached the
    // reaction separately, an extra "menu+panel" or "-" would stand between the last two.
    EXPECT_EQ(runs, (std::vector<std::string>{"-", "menu", "-+panel"})) << c.name;
  }

  // Opening a panel that is not on the menu leaves the menu and the other panels alone.
  store.ResetState();
  store.ShowShop();
  store.ShowMenu();
  store.ShowProfile();
  store.ShowSetting();
  EXPECT_TRUE(store.State().IsShowShopDialog.peek());
  EXPECT_TRUE(store.State().IsShowProfileDialog.peek());
  EXPECT_FALSE(store.State().IsShowMenu.peek());
}

TEST_F(DialogStoresTest, EachOperationWritesItsOwnFlag) {
  HomeDialogStore home;
  using H = HomeDialogStore;
  using HS = HomeDialogState;
  // Each row pairs a show and a hide operation with the one flag they must write. Pointers to
  // members keep the rows independent of a store object, and each store needs its own table
  // because these pointer types name the class.
  const std::vector<std::tuple<void (H::*)(), void (H::*)(), reactive::Observable<bool> HS::*>> homeRows = {
      {&H::ShowMenu, &H::HideMenu, &HS::IsShowMenu},
      {&H::ShowProfile, &H::HideProfile, &HS::IsShowProfileDialog},
      {&H::ShowChangeName, &H::HideChangeName, &HS::IsShowChangeNameDialog},
      {&H::ShowCharacter, &H::HideCharacter, &HS::IsShowCharacterDialog},
      {&H::ShowLevelUpdate, &H::HideLevelUpdate, &HS::IsShowLevelUpgrade},
      {&H::ShowInventory, &H::HideInventory, &HS::IsShowInventoryDialog},
      {&H::ShowSetting, &H::HideSetting, &HS::IsShowSettingDialog},
      {&H::ShowShop, &H::HideShop, &HS::IsShowShopDialog},
      {&H::ShowPurchaseShop, &H::HidePurchaseShop, &HS::IsShowPurchaseShopDialog},
      {&H::ShowConfirmPurchaseShop, &H::HideConfirmPurchaseShop, &HS::IsShowConfirmPurchaseShopDialog},
      {&H::ShowCrafting, &H::HideCrafting, &HS::IsShowCrafting},
  };
  // Each row must end with its flag closed again, so no open panel carries into the next. An
  // operation that wrote a neighbour's flag would leave this row's flag unchanged and fail here;
  // the index in the message tells which row it was.
  for (std::size_t i = 0; i < homeRows.size(); ++i) {
    auto [show, hide, flag] = homeRows[i];
    (home.*show)();
    EXPECT_TRUE(home.State().*flag) << "home row " << i;
    (home.*hide)();
    EXPECT_FALSE(home.State().*flag) << "home row " << i;
  }
  // No row names these two flags, so they must still be closed after all the home operations
  // above.
  EXPECT_FALSE(home.State().IsShowFriend.peek());
  EXPECT_FALSE(home.State().IsShowFriendExtend.peek());

  LandDialogStore land;
  using L = LandDialogStore;
  using LS = LandDialogState;
  const std::vector<std::tuple<void (L::*)(), void (L::*)(), reactive::Observable<bool> LS::*>> landRows = {
      {&L::ShowProfileLand, &L::HideProfileLand, &LS::IsShowProfileDialogLand},
      {&L::ShowChangeNameLand, &L::HideChangeNameLand, &LS::IsShowChangeNameDialogLand},
      {&L::ShowCharacterLand, &L::HideCharacterLand, &LS::IsShowCharacterDialogLand},
      {&L::ShowInventoryLand, &L::HideInventoryLand, &LS::IsShowInventoryDialogLand},
      {&L::ShowWareHouseLand, &L::HideWareHouseLand, &LS::IsShowWareHouseDialogLand},
      {&L::ShowLvUpgradeLand, &L::HideLvUpgradeLand, &LS::IsShowLvUpgradeDialogLand},
  };
  for (std::size_t i = 0; i < landRows.size(); ++i) {
    auto [show, hide, flag] = landRows[i];
    (land.*show)();
    EXPECT_TRUE(land.State().*flag) << "land row " << i;
    (land.*hide)();
    EXPECT_FALSE(land.State().*flag) << "land row " << i;
  }

  PVEDialogStore pve;
  using P = PVEDialogStore;
  using PS = PVEDialogState;
  const std::vector<std::tuple<void (P::*)(), void (P::*)(), reactive::Observable<bool> PS::*>> pveRows = {
      {&P::ShowProfilePVE, &P::HideProfilePVE, &PS::IsShowProfileDialogPVE},
      {&P::ShowChangeNamePVE, &P::HideChangeNamePVE, &PS::IsShowChangeNameDialogPVE},
      {&P::ShowCharacterPVE, &P::HideCharacterPVE, &PS::IsShowCharacterDialogPVE},
      {&P::ShowInventoryPVE, &P::HideInventoryPVE, &PS::IsShowInventoryDialogPVE},
      {&P::ShowEnergyPVE, &P::HideEnergyPVE, &PS::IsShowEnergyDialogPVE},
  };
  for (std::size_t i = 0; i < pveRows.size(); ++i) {
    auto [show, hide, flag] = pveRows[i];
    (pve.*show)();
    EXPECT_TRUE(pve.State().*flag) << "pve row " << i;
    (pve.*hide)();
    EXPECT_FALSE(pve.State().*flag) << "pve row " << i;
  }

  RewardDialogStore reward;
  reward.ShowResultReward();
  EXPECT_TRUE(reward.State().IsShowResultReward.peek());
  reward.HideResultReward();
  EXPECT_FALSE(reward.State().IsShowResultReward.peek());
}

// The warrior panel is opened first so that its closing can be seen, and another panel is opened
// as a control that the inventory must leave open.
TEST_F(DialogStoresTest, OpeningTheInventoryClosesTheWarriorPanelInTheArenaAndOnTheLand) {
  PVEDialogStore pve;
  pve.ShowCharacterPVE();
  pve.ShowProfilePVE();
  pve.ShowInventoryPVE();
  EXPECT_TRUE(pve.State().IsShowInventoryDialogPVE.peek());
  EXPECT_FALSE(pve.State().IsShowCharacterDialogPVE.peek());
  EXPECT_TRUE(pve.State().IsShowProfileDialogPVE.peek());

  LandDialogStore land;
  land.ShowCharacterLand();
  land.ShowWareHouseLand();
  land.ShowInventoryLand();
  EXPECT_TRUE(land.State().IsShowInventoryDialogLand.peek());
  EXPECT_FALSE(land.State().IsShowCharacterDialogLand.peek());
  EXPECT_TRUE(land.State().IsShowWareHouseDialogLand.peek());
}

// After a reset every panel is closed, a reaction on the old object never runs again, and a
// reaction on the new object sees the operations that follow.
template <class Store, class Flag>
void checkReset(Store& store, void (Store::*show)(), Flag flag, const char* name) {
  auto& old = store.State();
  int oldRuns = 0;
  // Calling the flag inside the body is the read that ties the reaction to later writes. It runs
  // once on creation and once after the show operation, which makes the expected count 2.
  reactive::reaction(old.Lifetime(), [&] { (void)(old.*flag)(); ++oldRuns; }, DialogStoresTest::ignore, "old flags");
  (store.*show)();
  reactive::flush();
  EXPECT_EQ(oldRuns, 2) << name;

  store.ResetState();
  auto& fresh = store.State();
  EXPECT_NE(&fresh, &old) << name;
  EXPECT_FALSE((fresh.*flag).peek()) << name;
  int freshRuns = 0;
  reactive::reaction(fresh.Lifetime(), [&] { (void)(fresh.*flag)(); ++freshRuns; }, DialogStoresTest::ignore, "new flags");
  (store.*show)();
  reactive::flush();
  EXPECT_EQ(oldRuns, 2) << name;
  EXPECT_EQ(freshRuns, 2) << name;
  // A controller that kept the old object gets an error, not a dangling reference.
  EXPECT_THROW((void)(old.*flag).get(), reactive::LifetimeEnded) << name;
}

TEST_F(DialogStoresTest, ResetStateClosesEveryPanelAndStopsReactionsOnTheOldFlags) {
  HomeDialogStore home;
  // Two panels are open before the helper runs; after its reset the helper opens only the profile,
  // so both of these must read closed at the end.
  home.ShowShop();
  home.ShowCharacter();
  checkReset(home, &HomeDialogStore::ShowProfile, &HomeDialogState::IsShowProfileDialog, "home");
  EXPECT_FALSE(home.State().IsShowShopDialog.peek());
  EXPECT_FALSE(home.State().IsShowCharacterDialog.peek());

  LandDialogStore land;
  checkReset(land, &LandDialogStore::ShowWareHouseLand, &LandDialogState::IsShowWareHouseDialogLand, "land");
  PVEDialogStore pve;
  checkReset(pve, &PVEDialogStore::ShowEnergyPVE, &PVEDialogState::IsShowEnergyDialogPVE, "pve");
  RewardDialogStore reward;
  checkReset(reward, &RewardDialogStore::ShowResultReward, &RewardDialogState::IsShowResultReward, "reward");
}

}  // namespace
}  // namespace ff
