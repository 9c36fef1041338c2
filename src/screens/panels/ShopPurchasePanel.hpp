#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"

#include <utility>

namespace ff {

// The shop's purchase panel: the chosen product's detail (picture, name, the four bonuses, the
// description and both prices) and the one button that goes on to the confirmation, "buy" or
// "sell" by what the panel was opened for. Its quantity is a QuantityConfirmation's.
class ShopPurchasePanel {
 public:
  struct Widgets {
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Button> btnSell;
    engine::Handle<engine::Image> iconItemDetailShop;
    engine::Handle<engine::Text> nameItemDetailShop;
    engine::Handle<engine::Text> priceItemDetailShop;
    engine::Handle<engine::Text> priceSellItemDetailShop;
    engine::Handle<engine::Text> attackItemDetailShop;
    engine::Handle<engine::Text> speedItemDetailShop;
    engine::Handle<engine::Text> defendItemDetailShop;
    engine::Handle<engine::Text> hpItemDetailShop;
    engine::Handle<engine::Text> descriptionItemDetailShop;
  };
  enum class Mode { Buy, Sell };

  ShopPurchasePanel() = default;
  explicit ShopPurchasePanel(Widgets widgets) : w_(std::move(widgets)) {}

  // Shows the button of `mode` alone.
  void prepare(Mode mode);
  void showDetail(const ShopItemDetail& detail);

 private:
  Widgets w_;
};

}  // namespace ff
