#pragma once

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"

#include <functional>

namespace ff {

// The detail panel of one stack in the inventory: its name, picture, prices, four bonuses and
// description, and the action button beside the sell button. Which action the button offers
// depends on the item: a second-generation egg opens, a first-generation egg goes to the market, a
// money bag opens, an item with all four bonuses 0 offers none (the sell button alone, centred),
// and anything else is equipped on the main warrior.
class InventoryDetailPanel {
 public:
  // What the action button does, decided by the item.
  enum class Action { OpenEgg, TransferEgg, OpenMoneyBag, None, Equip };
  static Action actionFor(const ItemInventoryModel* item);

  struct Widgets {
    engine::Handle<engine::GameObject> gameDetail;
    engine::Handle<engine::Image> itemInventory;
    engine::Handle<engine::Text> itemPrice;
    engine::Handle<engine::Text> itemPriceSell;
    engine::Handle<engine::Button> equipItem;  // on "Button_equip", its label the first child
    engine::Handle<engine::Button> sellItem;   // on "Button_Sell"
  };

  InventoryDetailPanel() = default;
  // Finds the bonus texts, the description and the button label in the panel; fails loudly when
  // the layout lacks one.
  explicit InventoryDetailPanel(Widgets widgets);

  // Shows the panel with `detail` and its item, and gives the action button its look, its place
  // beside the sell button and, for an action, `onAction` as its one handler.
  void show(const InventoryDetailModel& detail, const ItemInventoryModel* item,
            const std::function<void(Action)>& onAction);
  void hide();
  bool shown() const;

 private:
  void configureAction(Action action, const std::function<void(Action)>& onAction);

  Widgets widgets_;
  engine::Handle<engine::Text> attack_;
  engine::Handle<engine::Text> speed_;
  engine::Handle<engine::Text> defend_;
  engine::Handle<engine::Text> hp_;
  engine::Handle<engine::Text> note_;
  engine::Handle<engine::Text> actionLabel_;
  engine::Handle<engine::Image> actionIcon_;
};

}  // namespace ff
