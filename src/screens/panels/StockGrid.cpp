/*
 * Redraws a warehouse grid from a stock list by copying a template tile once per stack. Each draw
 * starts by destroying the tiles of the last one, so a null or empty list leaves the grid empty.
 */
#include "screens/panels/StockGrid.hpp"

#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "screens/Widgets.hpp"
#include "tables/ItemImage.hpp"

#include <stdexcept>

namespace ff::screens {

void StockGrid::draw(const Ref<std::vector<Ref<InventoryModel>>>& stacks, const OnTap& onTap) {
  for (const auto& tile : tiles_) {
    if (engine::GameObject* object = tile.get()) object->destroy();
  }
  tiles_.clear();
  if (stacks && !stacks->empty()) {
    engine::GameObject& original = *tile_;
    // Checked before the template is shown or copied, since the loop reaches for children 0 and 1
    // by position.
    if (original.childCount() < 2) {
      throw std::runtime_error(original.scene().name() + ": " + original.path() +
                               " needs the item picture as child 0 and the count as child 1");
    }
    // Tiles are not switched on one by one, so they must be copied from an active template.
    original.setActive(true);
    for (const Ref<InventoryModel>& stack : *stacks) {
      if (!stack) continue;
      engine::GameObject& tile = original.scene().instantiate(original, parent_.get());
      // A hidden tile is still recorded in tiles_, so the next draw removes it too.
      if (stack->quantity < 1) {
        tile.setActive(false);
      } else {
        requireComponent<engine::Text>(tile.child(1), "tile count")->setText(std::to_string(stack->quantity));
      }
      const int isPlant = stack->item ? stack->item->isPlant : 0;
      if (stack->item) {
        if (auto picture = ItemImage::GetItemImage(stack->item->itemCode)) {
          requireComponent<engine::Image>(tile.child(0), "tile picture")->setSprite(*picture);
        }
      }
      // The listener holds its own copies of the callback, id and kind, and needs neither the list
      // nor the caller's `onTap` later.
      requireComponent<engine::Button>(tile, "tile")->addListener([onTap, id = stack->id, isPlant] { onTap(id, isPlant); });
      tiles_.push_back(tile.handle());
    }
  }
  // The template stays hidden, also when there was nothing to draw.
  tile_->setActive(false);
}

}  // namespace ff::screens
