#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"

#include <vector>

namespace ff {

// The main warrior beside the inventory list: name, three sliders, picture and rank, and the
// slots of the items it wears, in order. Each slot shows its item's picture ("Item_Char") or, when
// empty, the locked tile ("Clock"). With no main warrior the card gives way to a notice.
class InventoryWarriorCard {
 public:
  struct Widgets {
    engine::Handle<engine::GameObject> characterInfo;
    engine::Handle<engine::GameObject> textNoWarrior;
    engine::Handle<engine::Text> characterName;
    engine::Handle<engine::Slider> attackSlider;
    engine::Handle<engine::Slider> speedSlider;
    engine::Handle<engine::Slider> defendSlider;
    engine::Handle<engine::Image> characterImage;
    engine::Handle<engine::Text> rankWarrior;
    std::vector<engine::Handle<engine::GameObject>> imageObjects;
  };

  InventoryWarriorCard() = default;
  // Finds each slot's "Item_Char" and "Clock"; fails loudly when a slot lacks one.
  explicit InventoryWarriorCard(Widgets widgets);

  // Shows `warrior`'s name, statistics and picture; with none, shows the notice instead. False
  // when there was no warrior.
  bool show(const Ref<WarriorModel>& warrior);
  // Empties every slot, then fills them in order with `items`. Items beyond the last slot are not
  // shown: the layout decides how many a warrior can show.
  void showItems(const std::vector<Ref<ItemCharacterModel>>* items);
  void clearSlots();
  void showRank(int rank);

 private:
  struct Slot {
    engine::Handle<engine::Image> item;  // "Item_Char"
    engine::Handle<engine::GameObject> empty;  // "Clock"
  };

  Widgets widgets_;
  std::vector<Slot> slots_;
};

}  // namespace ff
