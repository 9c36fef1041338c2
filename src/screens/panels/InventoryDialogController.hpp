#pragma once

#include "engine/Button.hpp"
#include "engine/Dropdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/InputField.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"
#include "models/WarriorModels.hpp"
#include "models/request/FilterAndSortInventory.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/panels/DialogController.hpp"
#include "screens/panels/InventoryDetailPanel.hpp"
#include "screens/panels/InventoryItemList.hpp"
#include "screens/panels/InventoryWarriorCard.hpp"
#include "screens/panels/QuantityConfirmation.hpp"

#include <string>
#include <string_view>

namespace ff {

class ChangeNameDialogController;
class CharacterMainStore;
class GraftPartEggStore;
class InventoryStore;
class NameCharacterStore;
class ProfileStore;
class RankWarriorStore;
class ShopStore;
class WarriorStore;

// The inventory panel, one template carried by the home, land and arena screens. Its item half
// lists the player's stacks (rows from `itemPlayer` under `gameParent`, in the server's order) with
// an item tab showing "{0}/50", an empty badge tab, a sort dropdown and a search box; a tapped row
// opens the detail panel of its stack, from which the stack is sold (quantity panel, then
// confirmation) or used: equipped on the main warrior, an egg opened or sent to the market, a
// money bag opened. Its warrior half shows the main warrior with its rank and the items it wears,
// renames it through the carrying screen's change-name dialog and leads to the warrior panel.
//
// Every show and hide goes to all three panel flag stores, since the panel exists on three
// screens. The sale panels share the shop's flags. The panel asks for no list of its own when it
// opens: the list shown is the one the loading screen or a pushed reload asked for, and the tabs,
// sort and search send the panel's one query record, which the store keeps as its current one.
//
// The reactions, made at the first opening, live as long as their state objects and this panel;
// each sets the shared busy indicator from its own state and shows a failure in the panel's own
// error dialog, then empties the message.
class InventoryDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "InventoryDialogController";

  InventoryDialogController() : DialogController(Panel::Inventory) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // The carrying screen's change-name dialog, handed over once when that screen becomes active.
  void carry(const engine::Handle<ChangeNameDialogController>& changeName);

  // Closes the panel on all three screens, and its detail panel with it.
  void CloseDialog() override;

  // The item half.
  void OnClickPlayer();
  void OnClickBadge();
  void DropdownValueChanged(int index);
  void OnClickButtonSearch();
  void OnItemPlayerClick(int id);
  void SellItem();
  void Plus();
  void Minus();
  void OnClickButtonOk();
  void OnClickButtonConfirm(int itemId);
  void OnClickButtonDescline();
  // The warrior half and the detail's actions.
  void DisplayCharacter(const Ref<WarriorModel>& warrior);
  void DisplayItemCharacter(const std::vector<Ref<ItemCharacterModel>>* items);
  void clearContentListImgItem();
  void DisplayDialogChangenameCharacter();
  void ChangeNameCharacter(const Ref<WarriorModel>& warrior);
  void DiscardDialogChangeNameCharacter();
  void OnClickSelectWarrior();
  void EquipItemForWarrior(const Ref<WarriorModel>& warrior, int storageId);
  void OpenItem(int storageId);
  void TransferItem(int storageId);
  void OpenMoneyBag(int storageId);

  const Ref<FilterAndSortInventory>& filterAndSortInventory() const { return filterAndSortInventory_; }
  const InventoryItemList& itemList() const { return list_; }
  // The text last put on the item tab.
  const std::string& storageCountText() const { return storageCount_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void resolve();
  void setUp();
  void setUpWarriorHalf();
  void createItemReactions();
  void createWarriorReactions();
  void bindUpdate(const Ref<WarriorModel>& warrior);
  void showDetail();
  void runAction(InventoryDetailPanel::Action action, int storageId);
  void showSuccess(const std::string& content);
  void getInventory();
  void hideOnAllScreens();
  ChangeNameDialogController& changeName() const;
  Ref<WarriorModel> currentMain() const;
  void ShowDialogError(const std::string& message);

  InventoryStore* inventoryStore_ = nullptr;
  ShopStore* shopStore_ = nullptr;
  WarriorStore* warriorStore_ = nullptr;
  CharacterMainStore* characterMainStore_ = nullptr;
  NameCharacterStore* nameCharacterStore_ = nullptr;
  RankWarriorStore* rankWarriorStore_ = nullptr;
  GraftPartEggStore* graftPartEggStore_ = nullptr;
  ProfileStore* profileStore_ = nullptr;

  // Set in the layout: the item half.
  engine::Handle<engine::GameObject> itemPlayer_;
  engine::Handle<engine::GameObject> itemBadge_;
  engine::Handle<engine::GameObject> gameParent_;
  engine::Handle<engine::Button> buttonPlayer_;
  engine::Handle<engine::Button> buttonBadge_;
  engine::Handle<engine::GameObject> disablePlayer_;
  engine::Handle<engine::GameObject> disableBadge_;
  engine::Handle<engine::Dropdown> dropdown_;
  engine::Handle<engine::GameObject> search_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> successDialog_;
  InventoryDetailPanel::Widgets detailWidgets_;
  QuantityConfirmation::Widgets saleWidgets_;
  engine::Handle<engine::Button> buttonPlus_;
  engine::Handle<engine::Button> buttonMinus_;
  engine::Handle<engine::Button> buttonOk_;
  engine::Handle<engine::Button> buttonConfirm_;
  engine::Handle<engine::Button> buttonDescline_;
  // The warrior half.
  InventoryWarriorCard::Widgets cardWidgets_;
  engine::Handle<engine::Text> characterNumber_;
  engine::Handle<engine::Button> buttonChangeNameCharacter_;
  engine::Handle<engine::Button> buttonSelectWarrior_;

  // Handed over by the carrying screen, and found at the first opening.
  engine::Handle<ChangeNameDialogController> changeName_;
  engine::Handle<engine::InputField> searchField_;      // "InputField" in the search box
  engine::Handle<engine::Text> textSearchInventory_;    // the search text as typed
  engine::Handle<engine::Text> tabLabel_;               // the item tab's first text
  InventoryItemList list_;
  InventoryDetailPanel detail_;
  QuantityConfirmation sale_;
  InventoryWarriorCard card_;

  Ref<FilterAndSortInventory> filterAndSortInventory_;
  std::string storageCount_;
  bool started_ = false;
  ClickSubscriptions clicks_;
  ClickSubscriptions changeNameClick_;  // the rename button of the warrior shown
  ClickSubscriptions updateClick_;      // the change-name dialog's "Update"
  engine::ListenerId dropdownListener_ = 0;
  engine::ListenerId searchListener_ = 0;
};

}  // namespace ff
