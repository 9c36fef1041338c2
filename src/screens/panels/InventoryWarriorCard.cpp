/*
 * Fills the warrior card in independent steps: name, sliders and picture in one, worn items in
 * another, rank in a third. A full change of warrior therefore takes all three calls, and showing
 * no warrior leaves the slots and the rank text as they were. The slots are looked up once, at
 * construction, in the order of the layout's objects.
 */
#include "screens/panels/InventoryWarriorCard.hpp"

#include "log/Log.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ShopProductList.hpp"
#include "tables/CharacterImage.hpp"

#include <string>
#include <utility>

namespace ff {

InventoryWarriorCard::InventoryWarriorCard(Widgets widgets) : widgets_(std::move(widgets)) {
  for (const auto& object : widgets_.imageObjects) {
    slots_.push_back({screens::requireChild<engine::Image>(*object, "Item_Char", "imageObjects"),
                      object->require("Clock", "imageObjects").handle()});
  }
}

bool InventoryWarriorCard::show(const Ref<WarriorModel>& warrior) {
  if (!warrior) {
    widgets_.characterInfo->setActive(false);
    widgets_.textNoWarrior->setActive(true);
    return false;
  }
  widgets_.characterInfo->setActive(true);
  widgets_.textNoWarrior->setActive(false);
  const WarriorModel& w = *warrior;
  widgets_.characterName->setText(w.heroName);
  widgets_.attackSlider->setValue(static_cast<float>(w.attack));
  widgets_.speedSlider->setValue(static_cast<float>(w.speed));
  widgets_.defendSlider->setValue(static_cast<float>(w.defend));
  // A hero type the tables do not know leaves the picture as it was.
  if (CharacterImage::GetCharacterIcon(w.heroType)) {
    if (const auto picture = CharacterImage::GetCharacterImageDetail(w.heroType)) {
      widgets_.characterImage->setSprite(*picture);
    }
  }
  return true;
}

void InventoryWarriorCard::clearSlots() {
  for (const Slot& slot : slots_) {
    slot.item->gameObject().setActive(false);
    slot.empty->setActive(true);
  }
}

void InventoryWarriorCard::showItems(const std::vector<Ref<ItemCharacterModel>>* items) {
  clearSlots();
  if (items == nullptr || items->empty()) return;
  // Item and slot share one index, so a null entry leaves a gap instead of moving later items up:
  // with three slots, {A, null, C} fills the first and third and leaves the second on its locked
  // tile.
  for (std::size_t i = 0; i < items->size() && i < slots_.size(); ++i) {
    const Ref<ItemCharacterModel>& item = (*items)[i];
    if (!item) continue;
    log::debug("item length > 1");
    const Slot& slot = slots_[i];
    slot.item->setSprite(ShopProductList::pictureOf(item->item_item_code));
    slot.item->gameObject().setActive(true);
    slot.empty->setActive(false);
  }
}

void InventoryWarriorCard::showRank(int rank) { widgets_.rankWarrior->setText("Rank: #" + std::to_string(rank)); }

}  // namespace ff
