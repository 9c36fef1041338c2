#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "reactive/Lifetime.hpp"

#include <utility>

namespace ff {

class HomeDialogStore;

// The two panels that a purchase in the shop or a sale from the inventory goes through after its
// row: the quantity panel ("purchaseShop"), whose `value` holds the quantity that its plus and
// minus buttons change, then the confirmation panel ("confirmPurchaseShop"). Both are shown by the
// home screen's flags, which the shop and the inventory share. The quantity lives in its text: it
// starts at 1, goes up without a limit and never below 1.
class QuantityConfirmation {
 public:
  struct Widgets {
    engine::Handle<engine::GameObject> purchaseShop;
    engine::Handle<engine::GameObject> confirmPurchaseShop;
    engine::Handle<engine::Text> value;
  };

  QuantityConfirmation() = default;
  QuantityConfirmation(Widgets widgets, HomeDialogStore& flags) : w_(std::move(widgets)), flags_(&flags) {}

  // Each panel is visible exactly while its flag is set, for as long as the flags and `owner` (the
  // carrying panel's lifetime) last.
  void watchFlags(reactive::Lifetime& owner) const;

  // The quantity back to 1 and the quantity panel shown.
  void open();
  void plus();
  void minus();
  // The quantity as a whole number; text that is not one counts as 1.
  int quantity() const;
  // From the quantity panel on to the confirmation.
  void toConfirmation();
  // The confirmation closed, confirmed or declined.
  void closeConfirmation();

 private:
  Widgets w_;
  HomeDialogStore* flags_ = nullptr;
};

}  // namespace ff
