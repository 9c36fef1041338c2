/*
 * Fills the detail panel of an inventory stack and sets up its action button. The constructor
 * looks up the texts inside the panel, so the widget handles must be bound before it runs. Each
 * show picks an action from the item's code and bonuses, passes it to configureAction for the
 * button's look and handler, and then writes the texts and the picture. A press does no work here:
 * it hands the chosen action back to the caller's callback.
 */
#include "screens/panels/InventoryDetailPanel.hpp"

#include "engine/Scene.hpp"
#include "models/Config.hpp"
#include "screens/NumberText.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ShopProductList.hpp"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace ff {
namespace {

// The sell button's local x: beside the action button, or alone in the middle.
constexpr float kSellBesideAction = 70;
// The sell button moves between x 70 and x 0, depending on whether the action button is visible.
constexpr float kSellCentred = 0;

std::string bonusText(const std::optional<float>& bonus) {
  // An unknown bonus leaves just the green plus sign, so it can be told from a known one.
  return fmt::format("<color=green>+{}</color>", bonus ? screens::realText(*bonus) : std::string());
}

// An unknown bonus does not count as zero, which matters to the None test in actionFor.
bool isZero(const std::optional<float>& bonus) { return bonus.has_value() && *bonus == 0; }

}  // namespace

InventoryDetailPanel::Action InventoryDetailPanel::actionFor(const ItemInventoryModel* item) {
  // A null item is read as an empty code; it also skips the bonus test, so it cannot end in None.
  const std::string_view code = item ? std::string_view(item->itemCode) : std::string_view{};
  // The codes are tested before the bonuses, so an egg or a money bag keeps its action even with
  // four zero bonuses.
  if (code == Config::ITEM_CODE_GEN_2) return Action::OpenEgg;
  if (code == Config::ITEM_CODE_EGG_GEN_1) return Action::TransferEgg;
  if (code == Config::ITEM_CODE_MONEY_BAG) return Action::OpenMoneyBag;
  // Only an item whose four bonuses are all known and all 0 cannot be worn.
  if (item && isZero(item->baseAttack) && isZero(item->baseDefend) && isZero(item->baseHp) && isZero(item->baseSpeed)) {
    return Action::None;
  }
  // Attack, defend and HP of 0 with an unknown speed still end here, as isZero is false for the
  // speed.
  return Action::Equip;
}

InventoryDetailPanel::InventoryDetailPanel(Widgets widgets) : widgets_(std::move(widgets)) {
  // The panel and the action button are dereferenced at once, so both handles must be set.
  engine::GameObject& panel = *widgets_.gameDetail;
  attack_ = screens::requireChild<engine::Text>(panel, "Item_Attack", "Item_Attack");
  speed_ = screens::requireChild<engine::Text>(panel, "Item_Speed", "Item_Speed");
  defend_ = screens::requireChild<engine::Text>(panel, "Item_Defend", "Item_Defend");
  hp_ = screens::requireChild<engine::Text>(panel, "Item_HP", "Item_HP");
  note_ = screens::requireChild<engine::Text>(panel, "Note", "Note");
  engine::GameObject& button = widgets_.equipItem->gameObject();
  // The check comes before child(0) is read, and the error names the scene and the path of the
  // button to correct in the layout.
  if (button.childCount() < 1) {
    throw std::runtime_error(panel.scene().name() + ": " + button.path() + " needs its label as its first child");
  }
  actionLabel_ = screens::requireComponent<engine::Text>(button.child(0), "equipItem");
  // The action's picture, when the button has one after its label.
  if (button.childCount() > 1) {
    // Without a picture actionIcon_ stays empty, and configureAction then changes the label alone.
    if (engine::Image* icon = button.child(1).getComponent<engine::Image>()) actionIcon_ = button.child(1).handleOf(icon);
  }
}

void InventoryDetailPanel::show(const InventoryDetailModel& detail, const ItemInventoryModel* item,
                                const std::function<void(Action)>& onAction) {
  engine::GameObject& panel = *widgets_.gameDetail;
  // The panel is activated first because the title search below skips inactive objects.
  panel.setActive(true);
  configureAction(actionFor(item), onAction);
  // The title is the panel's first text that shows.
  if (engine::Text* title = panel.getComponentInChildren<engine::Text>(engine::Inactive::Skip)) {
    title->setText(item ? item->itemName : std::string());
  }
  // Prices come from the detail, while name, bonuses, description and picture come from the item;
  // with a null item the prices still show.
  widgets_.itemPrice->setText(screens::realText(detail.purchasemoney) + " (Buy)");
  widgets_.itemPriceSell->setText(screens::realText(detail.saleMoney) + " (Sell)");
  attack_->setText(bonusText(item ? item->baseAttack : std::nullopt));
  speed_->setText(bonusText(item ? item->baseSpeed : std::nullopt));
  defend_->setText(bonusText(item ? item->baseDefend : std::nullopt));
  hp_->setText(bonusText(item ? item->baseHp : std::nullopt));
  note_->setText(item ? item->description : std::string());
  widgets_.itemInventory->setSprite(ShopProductList::pictureOf(item ? std::string_view(item->itemCode) : std::string_view{}));
}

void InventoryDetailPanel::configureAction(Action action, const std::function<void(Action)>& onAction) {
  engine::Button& button = *widgets_.equipItem;
  engine::Transform& sell = widgets_.sellItem->gameObject().transform();
  if (action == Action::None) {
    // The label and the handler stay as they were; the button is out of sight.
    button.gameObject().setActive(false);
    sell.position.x = kSellCentred;
    return;
  }
  button.gameObject().setActive(true);
  sell.position.x = kSellBesideAction;
  const char* label = "Equip";
  const char* icon = "Sprites/Inventory/Icon_Equip";
  // Both kinds share a look, but the handler below passes on the exact action, so the caller can
  // tell them apart.
  if (action == Action::OpenEgg || action == Action::OpenMoneyBag) {
    label = "Open";
    icon = "Sprites/Inventory/Icon_Open";
  } else if (action == Action::TransferEgg) {
    label = "Transfer";
    icon = "Sprites/Inventory/Icon_Transfer";
  }
  actionLabel_->setText(label);
  if (engine::Image* picture = actionIcon_.get()) picture->setSprite(icon);
  // Exactly one action per press: every earlier handler goes first.
  button.removeAllListeners();
  // The callback is captured by copy, so it stays valid after show has returned and the caller's
  // function object is gone.
  button.addListener([onAction, action] { onAction(action); });
}

void InventoryDetailPanel::hide() {
  // A missing panel is tolerated here, whereas shown dereferences the handle and needs a bound
  // one.
  if (engine::GameObject* panel = widgets_.gameDetail.get()) panel->setActive(false);
}

bool InventoryDetailPanel::shown() const { return widgets_.gameDetail->activeSelf(); }

}  // namespace ff
