/*
 * Shows one stack's detail and steps the quantity to sell, which is kept only in the value text.
 * The steppers read it through value() and do nothing when it is unreadable.
 */
#include "screens/panels/StockCard.hpp"

#include "screens/NumberText.hpp"
#include "tables/ItemImage.hpp"

#include <charconv>
#include <string>

namespace ff::screens {

// Text left over after the digits, as in "3x", or a number too large for an int gives nothing.
std::optional<int> StockCard::value() const {
  const std::string& text = w_.value->text();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void StockCard::fill(const InventoryDetailModel& detail, const ItemInventoryModel& item) {
  w_.name->setText(item.itemName);
  w_.price->setText(realText(detail.purchasemoney) + " (Buy)");
  w_.priceSell->setText(realText(detail.saleMoney) + " (Sell)");
  w_.description->setText(item.description);
  // An item code without a picture leaves the icon as it was.
  if (auto picture = ItemImage::GetItemImage(item.itemCode)) w_.icon->setSprite(*picture);
}

// With a stock of 5, 4 becomes 5, 5 stays 5, and 9 is brought down to 5.
void StockCard::plus(int stock) {
  const std::optional<int> shown = value();
  if (!shown) return;
  const int more = *shown + 1;
  w_.value->setText(std::to_string(more >= stock ? stock : more));
}

void StockCard::minus(int stock) {
  const std::optional<int> shown = value();
  if (!shown || *shown < 2 || *shown > stock) return;
  w_.value->setText(std::to_string(*shown - 1));
}

}  // namespace ff::screens
