#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "models/ShopModels.hpp"

#include <functional>
#include <string_view>
#include <vector>

namespace ff {

// The stack rows of the inventory panel: one copy of the row template per stack, in the answer's
// order, under the list's parent. A stack with fewer than one item keeps its place as a hidden
// row, so the visible rows are the stacks the player holds. Every row, hidden or not, opens its
// stack's detail when tapped. The row template's first child is its picture, its second the
// quantity.
class InventoryItemList {
 public:
  static constexpr std::string_view kRowName = "InventoryItem";

  InventoryItemList() = default;
  // `itemPlayer` and `itemBadge` are the hidden row templates, `gameParent` the rows' parent;
  // `open` is called with a tapped row's storage id.
  InventoryItemList(engine::Handle<engine::GameObject> itemPlayer, engine::Handle<engine::GameObject> itemBadge,
                    engine::Handle<engine::GameObject> gameParent, std::function<void(int)> open);

  // Replaces every row by one per stack; an empty answer leaves no rows.
  void build(const std::vector<Ref<InventoryModel>>& stacks);
  // Destroys every row.
  void clear();

  const std::vector<engine::Handle<engine::GameObject>>& rows() const { return rows_; }

 private:
  void addRow(const InventoryModel& stack);

  engine::Handle<engine::GameObject> itemPlayer_;
  engine::Handle<engine::GameObject> itemBadge_;
  engine::Handle<engine::GameObject> gameParent_;
  std::function<void(int)> open_;
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

}  // namespace ff
