/*
 * Turns the player's stacks into tappable rows by copying a template object and filling in each
 * copy's quantity and picture. A rebuild destroys the old rows first, then copies the template
 * while it is active and hides it again. The row handles are kept for the next clearing, and a tap
 * passes the stack's id to the callback given at construction.
 */
#include "screens/panels/InventoryItemList.hpp"

#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ShopProductList.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace ff {
namespace {

constexpr std::size_t kPicture = 0;
constexpr std::size_t kQuantity = 1;

}  // namespace

InventoryItemList::InventoryItemList(engine::Handle<engine::GameObject> itemPlayer,
                                     engine::Handle<engine::GameObject> itemBadge,
                                     engine::Handle<engine::GameObject> gameParent, std::function<void(int)> open)
    : itemPlayer_(std::move(itemPlayer)),
      itemBadge_(std::move(itemBadge)),
      gameParent_(std::move(gameParent)),
      open_(std::move(open)) {
  // With kQuantity at 1, a template with one child throws here and one with two passes, so addRow
  // can index both children unchecked.
  if (itemPlayer_->childCount() <= kQuantity) {
    throw std::runtime_error(itemPlayer_->scene().name() + ": " + itemPlayer_->path() +
                             " needs its picture and its quantity as its first two children");
  }
}

void InventoryItemList::build(const std::vector<Ref<InventoryModel>>& stacks) {
  clear();
  if (!stacks.empty()) {
    // Switched on before copying so that the copies start out active; addRow itself only ever
    // hides a row.
    itemPlayer_->setActive(true);
    for (const Ref<InventoryModel>& stack : stacks) {
      if (stack) addRow(*stack);  // a null entry of the server's list has nothing to show
    }
  }
  itemPlayer_->setActive(false);
  itemBadge_->setActive(false);
}

void InventoryItemList::clear() {
  for (const auto& row : rows_) {
    if (engine::GameObject* object = row.get()) {
      // Hidden at once, so the list lays out without it in this frame; gone at the end of it.
      object->setActive(false);
      object->destroy();
    }
  }
  rows_.clear();
}

void InventoryItemList::addRow(const InventoryModel& stack) {
  engine::GameObject& row = itemPlayer_->scene().instantiate(*itemPlayer_, gameParent_.get());
  // Named after what it is, not after the template's field.
  row.setName(std::string(kRowName));
  // A row with quantity 0 keeps the template's own text and picture, since both are set only in
  // the other branch.
  if (stack.quantity < 1) {
    row.setActive(false);
  } else {
    screens::requireComponent<engine::Text>(row.child(kQuantity), "quantity")->setText(std::to_string(stack.quantity));
    screens::requireComponent<engine::Image>(row.child(kPicture), "picture")
        ->setSprite(ShopProductList::pictureOf(stack.item ? std::string_view(stack.item->itemCode) : std::string_view{}));
  }
  const int id = stack.id;
  // The callback and the id are captured by copy, so a later tap does not depend on the stack
  // model still existing.
  screens::requireComponent<engine::Button>(row, "itemPlayer")->addListener([open = open_, id] { open(id); });
  rows_.push_back(row.handle());
}

}  // namespace ff
