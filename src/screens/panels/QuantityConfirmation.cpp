/*
 * Steps through the two panels by raising and dropping shared flags, which the watcher set up in
 * watchFlags() turns into visibility, while plus() and minus() reparse the number from the text on
 * each tap.
 */
#include "screens/panels/QuantityConfirmation.hpp"

#include "screens/PanelVisibility.hpp"
#include "stores/HomeDialogStore.hpp"

#include <charconv>
#include <climits>
#include <string>

namespace ff {

void QuantityConfirmation::watchFlags(reactive::Lifetime& owner) const {
  const HomeDialogState& flags = flags_->State();
  screens::watchPanels(flags, owner,
                       {{w_.purchaseShop, &flags.IsShowPurchaseShopDialog},
                        {w_.confirmPurchaseShop, &flags.IsShowConfirmPurchaseShopDialog}},
                       "home dialog");
}

void QuantityConfirmation::open() {
  w_.value->setText("1");
  flags_->ShowPurchaseShop();
}

int QuantityConfirmation::quantity() const {
  const std::string& text = w_.value->text();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must parse: "12a" stops early, and empty or too large a number sets an error,
  // so each gives 1.
  if (error != std::errc() || end != text.data() + text.size()) return 1;
  return value;
}

void QuantityConfirmation::plus() {
  // No upper bound; a quantity past the largest whole number stays there.
  const int now = quantity();
  w_.value->setText(std::to_string(now == INT_MAX ? now : now + 1));
}

void QuantityConfirmation::minus() {
  const int now = quantity();
  // "2" becomes "1", and "1" stays; unreadable text is also left as it is.
  if (now >= 2) w_.value->setText(std::to_string(now - 1));
}

void QuantityConfirmation::toConfirmation() {
  // Only flags change here, so quantity() still reads the chosen number during confirmation.
  flags_->HidePurchaseShop();
  flags_->ShowConfirmPurchaseShop();
}

void QuantityConfirmation::closeConfirmation() { flags_->HideConfirmPurchaseShop(); }

}  // namespace ff
