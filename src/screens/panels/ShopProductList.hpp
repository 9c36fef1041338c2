#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "models/ShopModels.hpp"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace ff {

// The product rows of the shop panel: one copy of the row template per product, in the answer's
// order, as the visible children of the list's parent; row i shows product i, and the two stay
// aligned through every change. The products are the panel's own copies of the answer's records,
// since the panel changes their favourite flag as the wish list changes.
class ShopProductList {
 public:
  static constexpr std::string_view kRowName = "ShopItem";
  static constexpr std::string_view kStarActive = "Sprites/Icon_Star_Active";
  static constexpr std::string_view kStarDisable = "Sprites/Icon_Star_Disable";
  // What a row shows for an item code that has no picture of its own.
  static constexpr std::string_view kUnknownItem = "Sprites/Shop/Item_Unknown";

  // What the row buttons do with their product.
  struct Actions {
    std::function<void(const Ref<ProductModel>&)> buy;
    std::function<void(const Ref<ProductModel>&)> sell;
    std::function<void(const Ref<ProductModel>&)> favorite;
  };

  ShopProductList() = default;
  // `origin` is the hidden row template, `parent` the object the rows go under.
  ShopProductList(engine::Handle<engine::GameObject> origin, engine::Handle<engine::GameObject> parent,
                  Actions actions);

  // Replaces every row by one per product, in order.
  void build(const std::vector<Ref<ProductModel>>& products);
  // Destroys every row; the products go with them.
  void clear();

  // True once a list answer was shown (until then there is no product list to change).
  bool hasList() const { return hasList_; }
  const std::vector<Ref<ProductModel>>& products() const { return products_; }
  const std::vector<engine::Handle<engine::GameObject>>& rows() const { return rows_; }

  // Every product of `itemId` is on the wish list now, and its star shows it.
  void markFavorite(int itemId);
  // Every product of `itemId` is off the wish list now: its star goes grey, or, while the wish
  // list is shown, its row goes.
  enum class Unfavourite { DimStar, RemoveRow };
  void markUnFavorite(int itemId, Unfavourite how);

  // The picture of an item code, or the unknown-item picture.
  static std::string pictureOf(std::string_view itemCode);

 private:
  void addRow(const Ref<ProductModel>& product);
  static void setStar(engine::GameObject& row, bool active);

  engine::Handle<engine::GameObject> origin_;
  engine::Handle<engine::GameObject> parent_;
  Actions actions_;
  std::vector<Ref<ProductModel>> products_;
  std::vector<engine::Handle<engine::GameObject>> rows_;
  bool hasList_ = false;
};

}  // namespace ff
