/*
 * Gives panels one common way to close: the close button, a tap on the panel's own picture and the
 * Back key lead to CloseDialog, which clears the panel's flags in the stores, resets the button's
 * look and hides the object. Which flags are cleared follows from panel_, chosen by a subclass
 * constructor or by the layout setting "panel". The stores come from inject, and the button and
 * key are bound once, at the first enabling.
 */
#include "screens/panels/DialogController.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Settings.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <array>
#include <utility>

namespace ff {
namespace {

// Read in both directions by className and panelNamed, with one row for each value of Panel. A new
// value needs a row here, with the array size raised, and a case in clearFlags; without the row
// className answers with the base's name and no layout can choose the panel.
constexpr std::array<std::pair<DialogController::Panel, std::string_view>, 11> kClassNames = {{
    {DialogController::Panel::Inventory, "InventoryDialogController"},
    {DialogController::Panel::Shop, "ShopDialogController"},
    {DialogController::Panel::Profile, "ProfileDialogController"},
    {DialogController::Panel::ZendrikWarrior, "ZendrikWarriorDialogControllere"},
    {DialogController::Panel::Setting, "SettingDialogController"},
    {DialogController::Panel::LevelUpgrade, "LevelUpgradeDialogController"},
    {DialogController::Panel::WareHouse, "WareHouseDialogController"},
    {DialogController::Panel::OutOfEnergy, "OutOfEnergyDialogController"},
    {DialogController::Panel::UpgradeLevelUser, "UpgradeLevelUserController"},
    {DialogController::Panel::RewardResult, "RewardResultDialogController"},
    {DialogController::Panel::Crafting, "CraftingDialogController"},
}};

}  // namespace

std::string_view DialogController::className(Panel panel) {
  for (const auto& [p, name] : kClassNames) {
    if (p == panel) return name;
  }
  return "DialogController";
}

// The match is exact, letter for letter. The fallback "DialogController" has no row, so it does
// not convert back and gives nullopt, as an unknown name does.
std::optional<DialogController::Panel> DialogController::panelNamed(std::string_view name) {
  for (const auto& [p, n] : kClassNames) {
    if (n == name) return p;
  }
  return std::nullopt;
}

void DialogController::inject(Container& container) {
  homeDialogStore_ = &container.get<HomeDialogStore>();
  pveDialogStore_ = &container.get<PVEDialogStore>();
  landDialogStore_ = &container.get<LandDialogStore>();
  rewardDialogStore_ = &container.get<RewardDialogStore>();
}

void DialogController::declareRefs(engine::RefBinder& refs) { refs.bind("close", close_, engine::Need::Optional); }

void DialogController::configure(const engine::Settings& settings) {
  // Without the setting the constructor's choice stands, which for the plain base is Setting. An
  // unknown name throws, since keeping the default would make the panel clear another panel's
  // flags when it closes.
  if (!settings.has("panel")) return;
  const std::string name = settings.text("panel");
  const std::optional<Panel> panel = panelNamed(name);
  if (!panel) throw engine::LayoutError(settings.where() + ": panel: no panel class called \"" + name + "\"");
  panel_ = *panel;
}

void DialogController::onEnable() {
  // Enabling repeats at each opening, while the subscriptions stay until the panel is destroyed,
  // so they are made once.
  if (subscribed_) return;
  subscribed_ = true;
  clicks_.add(close_, [this] { CloseDialog(); });
  // Escape closes the panel as a tap on its backdrop does (the panel's own object).
  if (scene().hasEngine()) {
    scene().engine().input().keyTargets().bind(engine::KeyCommand::Back, gameObject(), gameObject(), lifetime());
  }
}

void DialogController::onDestroy() { clicks_.clear(); }

void DialogController::closeOnBack(engine::GameObject& subPanel, std::string_view backdrop) {
  // Looked up ahead of the engine test, so a layout that lacks the backdrop is noticed in a scene
  // without an engine too.
  engine::GameObject& target = subPanel.require(backdrop, backdrop);
  if (scene().hasEngine()) {
    scene().engine().input().keyTargets().bind(engine::KeyCommand::Back, subPanel, target, lifetime());
  }
}

void DialogController::onPointerClick(const engine::PointerEvent&) {
  // Only the panel's own picture delivers taps here; its body ("…_BG") takes the taps on itself.
  if (gameObject().getComponent<engine::Image>() != nullptr) CloseDialog();
}

void DialogController::CloseDialog() {
  clearFlags();
  // The reference is bound as optional, so a panel without a close button skips this step.
  if (ChangeButtonSprite* button = close_.get()) button->setNormal();
  gameObject().setActive(false);
}

void DialogController::clearFlags() {
  // The panel flag stores are registered for the whole run; a panel made outside the game's
  // container has none and only hides itself.
  if (homeDialogStore_ == nullptr) return;
  // inject sets all four stores together, so the test of the first one also covers the others used
  // below.
  HomeDialogStore& home = *homeDialogStore_;
  PVEDialogStore& pve = *pveDialogStore_;
  LandDialogStore& land = *landDialogStore_;
  switch (panel_) {
    case Panel::Inventory:
      home.HideInventory();
      pve.HideInventoryPVE();
      land.HideInventoryLand();
      break;
    case Panel::Shop:
      home.HideShop();
      // The purchase flag goes down with the shop's, so the purchase panel is not still flagged as
      // open when the shop is shown again.
      home.HidePurchaseShop();
      break;
    case Panel::Profile:
      home.HideProfile();
      pve.HideProfilePVE();
      land.HideProfileLand();
      break;
    case Panel::ZendrikWarrior:
      home.HideCharacter();
      pve.HideCharacterPVE();
      land.HideCharacterLand();
      break;
    case Panel::Setting:
      home.HideSetting();
      break;
    case Panel::LevelUpgrade:
      home.HideLevelUpdate();
      break;
    case Panel::WareHouse:
      land.HideWareHouseLand();
      break;
    case Panel::OutOfEnergy:
      pve.HideEnergyPVE();
      break;
    case Panel::UpgradeLevelUser:
      land.HideLvUpgradeLand();
      break;
    case Panel::RewardResult:
      rewardDialogStore_->HideResultReward();
      break;
    case Panel::Crafting:
      home.HideCrafting();
      break;
  }
}

}  // namespace ff
