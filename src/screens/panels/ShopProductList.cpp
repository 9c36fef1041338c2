/*
 * Builds the shop's rows from a list of products and keeps each row in step with its product as
 * the wish list changes. Rows are added one by one after the old ones are gone, and a tap on a row
 * button hands that row's product to one of the three actions given at construction. rows_ and
 * products_ share one index, so whatever adds to or removes from one must do the same to the
 * other.
 */
#include "screens/panels/ShopProductList.hpp"

#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "screens/NumberText.hpp"
#include "screens/Widgets.hpp"
#include "tables/ItemImage.hpp"

#include <utility>

namespace ff {
namespace {

void destroyRow(const engine::Handle<engine::GameObject>& row) {
  if (engine::GameObject* object = row.get()) {
    // Hidden at once, so the list lays out without it in this frame; gone at the end of it.
    object->setActive(false);
    object->destroy();
  }
}

}  // namespace

ShopProductList::ShopProductList(engine::Handle<engine::GameObject> origin, engine::Handle<engine::GameObject> parent,
                                 Actions actions)
    : origin_(std::move(origin)), parent_(std::move(parent)), actions_(std::move(actions)) {}

std::string ShopProductList::pictureOf(std::string_view itemCode) {
  return ItemImage::GetItemImage(itemCode).value_or(std::string(kUnknownItem));
}

// `products` must not be the list's own products(), since clear() empties that before the loop
// reads it. Null entries get no row: A, null, B gives two rows, with B at index 1.
void ShopProductList::build(const std::vector<Ref<ProductModel>>& products) {
  clear();
  hasList_ = true;
  for (const Ref<ProductModel>& product : products) {
    if (product) addRow(std::make_shared<ProductModel>(*product));
  }
}

void ShopProductList::clear() {
  for (const auto& row : rows_) destroyRow(row);
  rows_.clear();
  products_.clear();
}

// The button listeners keep a pointer to this list, so it must stay at the same address while it
// has rows.
void ShopProductList::addRow(const Ref<ProductModel>& product) {
  engine::GameObject& row = origin_->scene().instantiate(*origin_, parent_.get());
  // Named after what it is, not after the template's field.
  row.setName(std::string(kRowName));
  row.setActive(true);
  screens::requireChild<engine::Text>(row, "Name", "Name")->setText(product->itemName);
  screens::requireChild<engine::Text>(row, "Coin_Buy_Value", "Coin_Buy_Value")
      ->setText(screens::realText(product->purchaseMoney));
  screens::requireChild<engine::Text>(row, "Coin_Sell_Value", "Coin_Sell_Value")
      ->setText(screens::realText(product->saleMoney));
  // Any value but 0 shows the badge, while the star takes only 1 as favourite: a 2 would show the
  // badge but leave the star grey.
  row.require("Button_New", "Button_New").setActive(product->itemNew != 0);
  screens::requireChild<engine::Image>(row, "Logo", "Logo")->setSprite(pictureOf(product->itemCode));
  setStar(row, product->isFavorite == 1);
  // Each button holds its own product: the one shown in this row.
  screens::requireChild<engine::Button>(row, "Button_Buy", "Button_Buy")->addListener([this, product] {
    actions_.buy(product);
  });
  screens::requireChild<engine::Button>(row, "Button_Sell", "Button_Sell")->addListener([this, product] {
    actions_.sell(product);
  });
  screens::requireChild<engine::Button>(row, "Star", "Star")->addListener([this, product] {
    actions_.favorite(product);
  });
  // The listeners and products_ hold the same record, so a flag changed by the mark methods is
  // what the next tap passes on.
  products_.push_back(product);
  rows_.push_back(row.handle());
}

void ShopProductList::setStar(engine::GameObject& row, bool active) {
  screens::requireChild<engine::Image>(row, "Star", "Star")
      ->setSprite(std::string(active ? kStarActive : kStarDisable));
}

void ShopProductList::markFavorite(int itemId) {
  for (std::size_t i = 0; i < products_.size(); ++i) {
    if (products_[i]->itemId != itemId) continue;
    products_[i]->isFavorite = 1;
    setStar(*rows_[i], true);
  }
}

// With ids 7, 4, 7, removing 7 erases index 2, skips index 1 and erases index 0, which leaves 4
// alone. On an empty list the loop ends before an index is read.
void ShopProductList::markUnFavorite(int itemId, Unfavourite how) {
  // From the back, so the positions still to visit stay where they are.
  for (std::size_t i = products_.size(); i-- > 0;) {
    if (products_[i]->itemId != itemId) continue;
    products_[i]->isFavorite = 0;
    if (how == Unfavourite::DimStar) {
      setStar(*rows_[i], false);
    } else {
      destroyRow(rows_[i]);
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
      products_.erase(products_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace ff
