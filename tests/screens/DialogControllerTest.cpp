/*
 * Checks that closing a panel lowers the store flags belonging to it and no others, and that
 * failures appear in the error dialog of the screen itself. The first two tests build panels in a
 * scene of their own, raise every flag listed by allFlags(), close one panel and compare all the
 * flags or the change-name ones. The remaining tests load real scenes, provoke failures through
 * routed answers or open panels by taps, and wait for the dialogs. Flags are shared through the
 * stores, so they have to be raised again before each close that is checked.
 */
#include "ScreenFixture.hpp"
#include "engine/Button.hpp"
#include "engine/LayoutBuilder.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/DialogController.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/WarriorStore.hpp"

#include <functional>
#include <set>
#include <vector>

namespace ff::test {
namespace {

using Panel = DialogController::Panel;

class DialogControllerTest : public ScreenFixture {
 protected:
  // Every flag of the four stores, by name, with the store operation that raises it. The inventories
  // come first and the menu last: opening an inventory closes the warrior panel, and opening some
  // panels closes the menu.
  struct Flag {
    // Used to look the flag up in the expected sets and to say which flag failed, so it has to
    // match the names in those sets exactly.
    std::string name;
    // Goes through the store's own operation instead of setting the value, so side effects on
    // other flags happen as they do in the program.
    std::function<void()> show;
    // Points into the store's state and owns nothing; it reads the current value each time and
    // must not outlive the store.
    const reactive::Observable<bool>* value;
  };
  // The lambdas capture the store itself by reference, not the local name for it, so they stay
  // valid after this function returns. The list can be built anew on each call because it holds no
  // state of its own.
  std::vector<Flag> allFlags() {
    HomeDialogStore& hs = store<HomeDialogStore>();
    const HomeDialogState& h = hs.State();
    PVEDialogStore& ps = store<PVEDialogStore>();
    const PVEDialogState& p = ps.State();
    LandDialogStore& ls = store<LandDialogStore>();
    const LandDialogState& l = ls.State();
    RewardDialogStore& rs = store<RewardDialogStore>();
    const RewardDialogState& r = rs.State();
    return {
        {"IsShowInventoryDialog", [&store = hs] { store.ShowInventory(); }, &h.IsShowInventoryDialog},
        {"IsShowInventoryDialogPVE", [&store = ps] { store.ShowInventoryPVE(); }, &p.IsShowInventoryDialogPVE},
        {"IsShowInventoryDialogLand", [&store = ls] { store.ShowInventoryLand(); }, &l.IsShowInventoryDialogLand},
        {"IsShowProfileDialog", [&store = hs] { store.ShowProfile(); }, &h.IsShowProfileDialog},
        {"IsShowChangeNameDialog", [&store = hs] { store.ShowChangeName(); }, &h.IsShowChangeNameDialog},
        {"IsShowCharacterDialog", [&store = hs] { store.ShowCharacter(); }, &h.IsShowCharacterDialog},
        {"IsShowLevelUpgrade", [&store = hs] { store.ShowLevelUpdate(); }, &h.IsShowLevelUpgrade},
        {"IsShowSettingDialog", [&store = hs] { store.ShowSetting(); }, &h.IsShowSettingDialog},
        {"IsShowShopDialog", [&store = hs] { store.ShowShop(); }, &h.IsShowShopDialog},
        {"IsShowCrafting", [&store = hs] { store.ShowCrafting(); }, &h.IsShowCrafting},
        {"IsShowPurchaseShopDialog", [&store = hs] { store.ShowPurchaseShop(); }, &h.IsShowPurchaseShopDialog},
        {"IsShowConfirmPurchaseShopDialog", [&store = hs] { store.ShowConfirmPurchaseShop(); }, &h.IsShowConfirmPurchaseShopDialog},
        {"IsShowCharacterDialogPVE", [&store = ps] { store.ShowCharacterPVE(); }, &p.IsShowCharacterDialogPVE},
        {"IsShowProfileDialogPVE", [&store = ps] { store.ShowProfilePVE(); }, &p.IsShowProfileDialogPVE},
        {"IsShowChangeNameDialogPVE", [&store = ps] { store.ShowChangeNamePVE(); }, &p.IsShowChangeNameDialogPVE},
        {"IsShowEnergyDialogPVE", [&store = ps] { store.ShowEnergyPVE(); }, &p.IsShowEnergyDialogPVE},
        {"IsShowCharacterDialogLand", [&store = ls] { store.ShowCharacterLand(); }, &l.IsShowCharacterDialogLand},
        {"IsShowProfileDialogLand", [&store = ls] { store.ShowProfileLand(); }, &l.IsShowProfileDialogLand},
        {"IsShowChangeNameDialogLand", [&store = ls] { store.ShowChangeNameLand(); }, &l.IsShowChangeNameDialogLand},
        {"IsShowWareHouseDialogLand", [&store = ls] { store.ShowWareHouseLand(); }, &l.IsShowWareHouseDialogLand},
        {"IsShowLvUpgradeDialogLand", [&store = ls] { store.ShowLvUpgradeLand(); }, &l.IsShowLvUpgradeDialogLand},
        {"IsShowResultReward", [&store = rs] { store.ShowResultReward(); }, &r.IsShowResultReward},
        {"IsShowMenu", [&store = hs] { store.ShowMenu(); }, &h.IsShowMenu}};
  }
};

TEST_F(DialogControllerTest, CloseDialogClearsExactlyThePanelsFlagsAndHidesIt) {
  // A flag missing from a panel's set has to stay raised. The shop, for instance, lowers the shop
  // and purchase flags but leaves IsShowConfirmPurchaseShopDialog up, and no panel here lowers the
  // menu's flag.
  const std::vector<std::pair<Panel, std::set<std::string>>> cases = {
      {Panel::Inventory, {"IsShowInventoryDialog", "IsShowInventoryDialogPVE", "IsShowInventoryDialogLand"}},
      {Panel::Shop, {"IsShowShopDialog", "IsShowPurchaseShopDialog"}},
      {Panel::Profile, {"IsShowProfileDialog", "IsShowProfileDialogPVE", "IsShowProfileDialogLand"}},
      {Panel::ZendrikWarrior, {"IsShowCharacterDialog", "IsShowCharacterDialogPVE", "IsShowCharacterDialogLand"}},
      {Panel::Setting, {"IsShowSettingDialog"}},
      {Panel::LevelUpgrade, {"IsShowLevelUpgrade"}},
      {Panel::WareHouse, {"IsShowWareHouseDialogLand"}},
      {Panel::OutOfEnergy, {"IsShowEnergyDialogPVE"}},
      {Panel::UpgradeLevelUser, {"IsShowLvUpgradeDialogLand"}},
      {Panel::RewardResult, {"IsShowResultReward"}},
      {Panel::Crafting, {"IsShowCrafting"}},
  };
  // Holds bare objects with nothing but the controller under test, so no layout or screen code
  // takes part in the closing.
  engine::Scene scene("Panels", 9, engine_.get());
  for (const auto& [panel, cleared] : cases) {
    const std::string name(DialogController::className(panel));
    // The names have to convert both ways, since an object's name is made from the panel and the
    // panel is found again by that name.
    EXPECT_EQ(DialogController::panelNamed(name), panel);
    engine::GameObject& object = scene.createRoot(name);
    auto controller = std::make_unique<DialogController>(panel);
    // The stores are injected before the controller is added, because Activation::Now brings it to
    // life inside addComponent.
    controller->inject(container_);
    // Ownership moves to the object and leaves the local pointer empty, so the controller is
    // reached through the returned reference from here on.
    auto& dialog = static_cast<DialogController&>(object.addComponent(std::move(controller), engine::Activation::Now));
    for (const Flag& flag : allFlags()) flag.show();
    // A separate pass after all the flags are raised: raising one can lower another, and a flag
    // already down would make the check after closing meaningless.
    for (const Flag& flag : allFlags()) ASSERT_TRUE(flag.value->get()) << flag.name;

    dialog.CloseDialog();

    EXPECT_FALSE(object.activeSelf()) << name;
    for (const Flag& flag : allFlags()) {
      // For Panel::Setting this expects false for IsShowSettingDialog and true for every other
      // flag.
      EXPECT_EQ(flag.value->get(), !cleared.contains(flag.name)) << name << " " << flag.name;
    }
  }
  scene.clear();
}

// The one change-name template, carried by the home, land and arena screens: its backdrop and its
// Discard button close it on the screen that carries it and nowhere else.
TEST_F(DialogControllerTest, TheChangeNameDialogClosesOnTheScreenThatCarriesIt) {
  using Screen = ChangeNameDialogController::Screen;
  const std::vector<std::pair<Screen, std::string>> cases = {
      {Screen::Home, "IsShowChangeNameDialog"}, {Screen::Land, "IsShowChangeNameDialogLand"}, {Screen::PVE, "IsShowChangeNameDialogPVE"}};
  engine::Scene scene("Panels", 9, engine_.get());
  // A plain object stands in for the screen's loading indicator, as the controller is handed a
  // handle to one.
  engine::GameObject& loading = scene.createRoot("loading");
  for (const auto& [screen, flag] : cases) {
    engine::GameObject& dialog = engine_->builder().buildTemplate(scene, "Prefabs/ChangeNameDialog", nullptr);
    auto* controller = dialog.getComponent<ChangeNameDialogController>();
    ASSERT_NE(controller, nullptr);
    // The template is the same for all three screens, so the controller has to be told which one
    // carries it before anything closes it.
    controller->carry({.screen = screen, .outcome = {.loading = loading.handle()}});
    // Both ways of closing are tried on the same dialog: first the button on its root, which is
    // the backdrop, then the discard method called directly.
    for (const std::function<void()>& close : std::vector<std::function<void()>>{
             [&] { dialog.getComponent<engine::Button>()->invoke(); },
             [&] { controller->DiscardDialogChangeNameCharacter(); }}) {
      // Raised again for each way of closing, since the first has already lowered the flag that
      // the second must lower.
      for (const Flag& f : allFlags()) f.show();
      close();
      for (const Flag& f : allFlags()) {
        // Only the three change-name flags are compared, because they alone tell the screens apart
        // here.
        if (f.name.find("ChangeName") == std::string::npos) continue;
        // Whole names are compared, so the home flag is not confused with the longer land and
        // arena names that begin with it. On Land, IsShowChangeNameDialogLand is expected down and
        // the other two up.
        EXPECT_EQ(f.value->get(), f.name != flag) << f.name;
      }
    }
  }
  scene.clear();
}

// The land and arena screens carry panels with error dialogs of their own by the same name: a failed
// rename shows in the screen's own error dialog, not in a closed panel's.
TEST_F(DialogControllerTest, OnTheLandAndArenaScreensARenameFailureShowsTheScreensOwnErrorDialog) {
  // Set once, before the loop, and used by both screens.
  routeFailure("character/name-update", "taken");
  // Each screen by its root object.
  for (const auto& [scene, root] : {std::pair{"Land", "/LandScreen"}, std::pair{"PVE", "/PVEScreen"}}) {
    ASSERT_TRUE(engine_->scenes().loadNow(scene));
    run("frames 1");
    // Called on the store with no change-name dialog opened, so the failure has to be picked up by
    // the screen and not by a panel.
    store<NameCharacterStore>().changeNameCharacter("W-1", "Rowan", true);
    // The path starts at the screen's root object, so a dialogError inside one of the panels
    // cannot satisfy the wait.
    ASSERT_TRUE(frameUntil([&] { return visible(std::string(root) + "/dialogError"); })) << scene;
    EXPECT_EQ(store<NameCharacterStore>().State.Message.get(), "") << scene;
    // The loading indicator has to be gone as well, or it would stay on the screen together with
    // the error.
    EXPECT_FALSE(visible(std::string(root) + "/loading")) << scene;
  }
}

TEST_F(DialogControllerTest, APanelNamedInTheLayoutClosesOnItsBackdropAndItsCloseButtonAndOpensAgain) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  // The panel's own path is its backdrop, the longer one its close button. The second round also
  // proves that the panel opens again after being closed.
  for (const char* close : {"SettingDialog", "SettingDialog/close"}) {
    // The menu has to be opened in each round, because opening the settings closed it.
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap SettingButton"), R"({"ok":true})");
    run("frames 1");
    ASSERT_TRUE(visible("SettingDialog")) << close;
    EXPECT_FALSE(visible("optionMenu"));  // opening the settings closes the menu

    ASSERT_EQ(run(std::string("tap ") + close), R"({"ok":true})");
    EXPECT_FALSE(visible("SettingDialog")) << close;
    // The flag is checked besides the visibility: an object hidden with its flag still raised
    // would leave the store saying the panel is open.
    EXPECT_FALSE(store<HomeDialogStore>().State().IsShowSettingDialog.get()) << close;
  }
}

TEST_F(DialogControllerTest, TheErrorDialogShowsItsMessageKeepsBodyTapsAndClosesOnOkOrBackdrop) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  // The screen's own error dialog: the panels it carries have theirs (found inside each panel).
  for (const char* close : {"/HomeScreen/dialogError/Error_Dialog_BG/buttonOk", "/HomeScreen/dialogError"}) {
    // The routed text differs from the expected one on purpose: the dialog shows the general
    // sentence for a refused request, not the server's words.
    routeFailure("character/user", "The roster is resting");
    store<WarriorStore>().getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return visible("/HomeScreen/dialogError"); })) << close;
    const std::string dump = run("dump /HomeScreen/dialogError/Error_Dialog_BG/Content");
    EXPECT_NE(dump.find(R"("text":"The request was not accepted. Please check what you entered.")"), std::string::npos) << dump;
    EXPECT_EQ(store<WarriorStore>().State.Message.get(), "");  // shown once, then cleared

    // A tap on the dialog's body must not fall through to the backdrop behind it, which would
    // close the dialog.
    run("tap /HomeScreen/dialogError/Error_Dialog_BG");
    EXPECT_TRUE(visible("/HomeScreen/dialogError"));
    run(std::string("tap ") + close);
    EXPECT_FALSE(visible("/HomeScreen/dialogError")) << close;
  }
}

// The failure text is emptied once shown; the failure itself stays, and without a text it shows
// nothing more.
TEST_F(DialogControllerTest, AFailureWithoutMessageShowsNoErrorDialog) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  routeFailure("profile/rank/detail", "No rank today");
  store<RankUserStore>().getRankUser();
  ASSERT_TRUE(frameUntil([&] { return visible("/HomeScreen/dialogError"); }));
  run("tap /HomeScreen/dialogError/Error_Dialog_BG/buttonOk");
  // Gives the screen a few frames in which it could react to the failure that is still in the
  // store and wrongly open the dialog again.
  run("frames 3");
  // Success stays false after the dialog is dismissed, so it is the empty message that keeps the
  // dialog closed.
  EXPECT_EQ(store<RankUserStore>().State.Success.get(), false);
  EXPECT_EQ(store<RankUserStore>().State.Message.get(), "");
  EXPECT_FALSE(visible("/HomeScreen/dialogError"));
}

}  // namespace
}  // namespace ff::test
