#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "models/ShopModels.hpp"

#include <functional>
#include <vector>

namespace ff::screens {

// One grid of the warehouse: a hidden tile template inside the container, and the tiles drawn
// from the last stock list, in the server's order, as the container's visible children. A tile's
// child 0 shows the item's picture and child 1 its count; a stack of less than one is drawn hidden.
class StockGrid {
 public:
  using OnTap = std::function<void(int stackId, int isPlant)>;

  StockGrid() = default;
  StockGrid(engine::Handle<engine::GameObject> tile, engine::Handle<engine::GameObject> parent)
      : tile_(std::move(tile)), parent_(std::move(parent)) {}

  // Removes the tiles drawn before and draws one per stack of `stacks` (none: the grid stays
  // empty); a tap on a tile calls `onTap` with the stack's id and its item's kind.
  void draw(const Ref<std::vector<Ref<InventoryModel>>>& stacks, const OnTap& onTap);
  const std::vector<engine::Handle<engine::GameObject>>& tiles() const { return tiles_; }

 private:
  engine::Handle<engine::GameObject> tile_;
  engine::Handle<engine::GameObject> parent_;
  std::vector<engine::Handle<engine::GameObject>> tiles_;
};

}  // namespace ff::screens
