#include "ScreenFixture.hpp"
#include "screens/panels/DialogController.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/WarriorStore.hpp"

#include <set>
#include <vector>

namespace ff::test {
namespace {

using Panel = DialogController::Panel;

class DialogControllerTest : public ScreenFixture {
 protected:
  // Every flag of the four stores, by name.
  std::vector<std::pair<std::string, reactive::Observable<bool>*>> allFlags() {
    HomeDialogState& h = store<HomeDialogStore>().State();
    PVEDialogState& p = store<PVEDialogStore>().State();
    LandDialogState& l = store<LandDialogStore>().State();
    RewardDialogState& r = store<RewardDialogStore>().State();
    return {{"IsShowMenu", &h.IsShowMenu},
            {"IsShowProfileDialog", &h.IsShowProfileDialog},
            {"IsShowChangeNameDialog", &h.IsShowChangeNameDialog},
            {"IsShowCharacterDialog", &h.IsShowCharacterDialog},
            {"IsShowLevelUpgrade", &h.IsShowLevelUpgrade},
            {"IsShowInventoryDialog", &h.IsShowInventoryDialog},
            {"IsShowSettingDialog", &h.IsShowSettingDialog},
            {"IsShowShopDialog", &h.IsShowShopDialog},
            {"IsShowCrafting", &h.IsShowCrafting},
            {"IsShowPurchaseShopDialog", &h.IsShowPurchaseShopDialog},
            {"IsShowConfirmPurchaseShopDialog", &h.IsShowConfirmPurchaseShopDialog},
            {"IsShowCharacterDialogPVE", &p.IsShowCharacterDialogPVE},
            {"IsShowInventoryDialogPVE", &p.IsShowInventoryDialogPVE},
            {"IsShowProfileDialogPVE", &p.IsShowProfileDialogPVE},
            {"IsShowChangeNameDialogPVE", &p.IsShowChangeNameDialogPVE},
            {"IsShowEnergyDialogPVE", &p.IsShowEnergyDialogPVE},
            {"IsShowCharacterDialogLand", &l.IsShowCharacterDialogLand},
            {"IsShowInventoryDialogLand", &l.IsShowInventoryDialogLand},
            {"IsShowProfileDialogLand", &l.IsShowProfileDialogLand},
            {"IsShowChangeNameDialogLand", &l.IsShowChangeNameDialogLand},
            {"IsShowWareHouseDialogLand", &l.IsShowWareHouseDialogLand},
            {"IsShowLvUpgradeDialogLand", &l.IsShowLvUpgradeDialogLand},
            {"IsShowResultReward", &r.IsShowResultReward}};
  }
};

TEST_F(DialogControllerTest, CloseDialogClearsExactlyThePanelsFlagsAndHidesIt) {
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
  engine::Scene scene("Panels", 9, engine_.get());
  for (const auto& [panel, cleared] : cases) {
    const std::string name(DialogController::className(panel));
    EXPECT_EQ(DialogController::panelNamed(name), panel);
    engine::GameObject& object = scene.createRoot(name);
    auto controller = std::make_unique<DialogController>(panel);
    controller->inject(container_);
    auto& dialog = static_cast<DialogController&>(object.addComponent(std::move(controller), engine::Activation::Now));
    for (auto& [flag, value] : allFlags()) *value = true;

    dialog.CloseDialog();

    EXPECT_FALSE(object.activeSelf()) << name;
    for (auto& [flag, value] : allFlags()) EXPECT_EQ(value->get(), !cleared.contains(flag)) << name << " " << flag;
  }
  scene.clear();
}

TEST_F(DialogControllerTest, APanelNamedInTheLayoutClosesOnItsBackdropAndItsCloseButtonAndOpensAgain) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  for (const char* close : {"SettingDialog", "SettingDialog/close"}) {
    ASSERT_EQ(run("tap MenuButton"), R"({"ok":true})");
    ASSERT_EQ(run("tap SettingButton"), R"({"ok":true})");
    run("frames 1");
    ASSERT_TRUE(visible("SettingDialog")) << close;
    EXPECT_FALSE(visible("optionMenu"));  // opening the settings closes the menu

    ASSERT_EQ(run(std::string("tap ") + close), R"({"ok":true})");
    EXPECT_FALSE(visible("SettingDialog")) << close;
    EXPECT_FALSE(store<HomeDialogStore>().State().IsShowSettingDialog.get()) << close;
  }
}

TEST_F(DialogControllerTest, TheErrorDialogShowsItsMessageKeepsBodyTapsAndClosesOnOkOrBackdrop) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  for (const char* close : {"dialogError/buttonOk", "dialogError"}) {
    routeFailure("character/user", "The roster is resting");
    store<WarriorStore>().getWarrior(true);
    ASSERT_TRUE(frameUntil([&] { return visible("dialogError"); })) << close;
    const std::string dump = run("dump dialogError/Content");
    EXPECT_NE(dump.find(R"("text":"The request was not accepted. Please check what you entered.")"), std::string::npos) << dump;
    EXPECT_EQ(store<WarriorStore>().State.Message.get(), "");  // shown once, then cleared

    run("tap dialogError/Error_Dialog_BG");
    EXPECT_TRUE(visible("dialogError"));
    run(std::string("tap ") + close);
    EXPECT_FALSE(visible("dialogError")) << close;
  }
}

TEST_F(DialogControllerTest, AFailureWithoutMessageShowsNoErrorDialog) {
  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  store<RankUserStore>().State.Message = "";
  store<RankUserStore>().State.Success = false;
  run("frames 3");
  EXPECT_FALSE(visible("dialogError"));
}

}  // namespace
}  // namespace ff::test
