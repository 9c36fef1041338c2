#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"

#include <utility>

namespace ff {

// The shop's purchase panel: the chosen product's detail (picture, name, the four bonuses, the
// description and both prices), the quantity with its plus and minus buttons, and the one button
// that goes on to the confirmation, "buy" or "sell" by what the panel was opened for. The
// quantity lives in its text: it starts at 1, goes up without a limit and never below 1.
class ShopPurchasePanel {
 public:
  struct Widgets {
    engine::Handle<engine::Text> value;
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

  // Shows the button of `mode` alone and puts the quantity back to 1.
  void prepare(Mode mode);
  void plus();
  void minus();
  // The quantity as a whole number; text that is not one counts as 1.
  int quantity() const;
  void showDetail(const ShopItemDetail& detail);

 private:
  Widgets w_;
};

}  // namespace ff
