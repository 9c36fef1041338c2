/*
 * Puts a product's detail into the purchase panel's widgets and switches between its buy and sell
 * buttons.
 */
#include "screens/panels/ShopPurchasePanel.hpp"

#include "engine/GameObject.hpp"
#include "screens/NumberText.hpp"
#include "screens/panels/ShopProductList.hpp"

#include <fmt/format.h>

#include <string>

namespace ff {
namespace {

// The plus sign is fixed text, so 5 reads +5 and 0 reads +0.
std::string bonus(int value) { return fmt::format("<color=green>+{}</color>", value); }

}  // namespace

void ShopPurchasePanel::prepare(Mode mode) {
  // Both buttons are set each time, since the other mode's may still show from an earlier opening.
  w_.btnBuy->gameObject().setActive(mode == Mode::Buy);
  w_.btnSell->gameObject().setActive(mode == Mode::Sell);
}

void ShopPurchasePanel::showDetail(const ShopItemDetail& detail) {
  w_.iconItemDetailShop->setSprite(ShopProductList::pictureOf(detail.itemCode));
  w_.nameItemDetailShop->setText(detail.itemName);
  // Without item data a default record stands in, so the previous product's bonuses and
  // description are still overwritten.
  const ff::itemData item = detail.itemData ? *detail.itemData : ff::itemData{};
  w_.attackItemDetailShop->setText(bonus(item.baseAttack));
  w_.speedItemDetailShop->setText(bonus(item.baseSpeed));
  w_.defendItemDetailShop->setText(bonus(item.baseDefend));
  w_.hpItemDetailShop->setText(bonus(item.baseHp));
  w_.descriptionItemDetailShop->setText(item.description);
  // Both prices are written whatever the mode.
  w_.priceItemDetailShop->setText(screens::realText(detail.purchaseMoney) + " (Buy)");
  w_.priceSellItemDetailShop->setText(screens::realText(detail.saleMoney) + " (Sell)");
}

}  // namespace ff
