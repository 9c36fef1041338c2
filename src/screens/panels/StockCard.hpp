#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"

#include <optional>

namespace ff::screens {

// A detail card of the warehouse: the item's picture, name, purchase and sale price and
// description, and the quantity to sell, which its steppers keep between one and the stock.
class StockCard {
 public:
  struct Widgets {
    engine::Handle<engine::GameObject> detail;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> name;
    engine::Handle<engine::Text> price;
    engine::Handle<engine::Text> priceSell;
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Text> value;
  };

  StockCard() = default;
  explicit StockCard(Widgets widgets) : w_(std::move(widgets)) {}

  void show() { w_.detail->setActive(true); }
  void hide() { w_.detail->setActive(false); }
  void resetValue() { w_.value->setText("1"); }
  // The quantity shown, or nothing when it is not a whole number.
  std::optional<int> value() const;
  void fill(const InventoryDetailModel& detail, const ItemInventoryModel& item);
  // One more, never above `stock`.
  void plus(int stock);
  // One fewer, never below one; a value above `stock` is left for Plus to bring down.
  void minus(int stock);

 private:
  Widgets w_;
};

}  // namespace ff::screens
