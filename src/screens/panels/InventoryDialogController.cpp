/*
 * Runs the inventory panel in two halves, the item list with its detail and sale panels and the
 * card of the main warrior, on top of shared stores. Taps change the filter or send a request to a
 * store; answers come back as state changes, which the reactions draw, turn into an error dialog
 * or follow with another request. The screen has to call carry before the first enabling, because
 * resolve needs the change-name dialog. That first enabling finds the widgets, shows the warrior
 * and then connects listeners and reactions; later ones show the warrior again and rebind
 * "Update".
 */
#include "screens/panels/InventoryDialogController.hpp"

#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ChangeNameDialogController.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/CharacterMainStore.hpp"
#include "stores/GraftPartEggStore.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/LandDialogStore.hpp"
#include "stores/NameCharacterStore.hpp"
#include "stores/PVEDialogStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankWarriorStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WarriorStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <stdexcept>

namespace ff {
namespace {

// The longest name the change-name field takes, in characters (code points).
constexpr std::size_t kNameCharacterLimit = 20;

// A warrior's unique number read as the whole number the storage calls take.
std::optional<int> asNumber(const std::string& uniqueNumber) {
  int value = 0;
  const char* end = uniqueNumber.data() + uniqueNumber.size();
  const auto [ptr, error] = std::from_chars(uniqueNumber.data(), end, value);
  // The whole text has to be one int: "42" gives 42, while "42a" stops before the end, an empty
  // text holds no number and "99999999999" does not fit, so these three give nullopt. A leading
  // space or plus sign is refused as well.
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

void InventoryDialogController::inject(Container& container) {
  // The base fetches the home, land and arena flag stores, which this class also uses directly.
  DialogController::inject(container);
  inventoryStore_ = &container.get<InventoryStore>();
  shopStore_ = &container.get<ShopStore>();
  warriorStore_ = &container.get<WarriorStore>();
  characterMainStore_ = &container.get<CharacterMainStore>();
  nameCharacterStore_ = &container.get<NameCharacterStore>();
  rankWarriorStore_ = &container.get<RankWarriorStore>();
  graftPartEggStore_ = &container.get<GraftPartEggStore>();
  profileStore_ = &container.get<ProfileStore>();
}

void InventoryDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("itemPlayer", itemPlayer_);
  refs.bind("itemBadge", itemBadge_);
  refs.bind("gameParent", gameParent_);
  refs.bind("buttonPlayer", buttonPlayer_);
  refs.bind("buttonBadge", buttonBadge_);
  refs.bind("disablePlayer", disablePlayer_);
  refs.bind("disableBadge", disableBadge_);
  refs.bind("dropdown", dropdown_);
  refs.bind("search", search_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("successDialog", successDialog_);
  // Bound straight into the structs that resolve hands to the helper objects, so the binding has
  // to be finished before the first enabling.
  refs.bind("gameDetail", detailWidgets_.gameDetail);
  refs.bind("itemInventory", detailWidgets_.itemInventory);
  refs.bind("itemPrice", detailWidgets_.itemPrice);
  refs.bind("itemPriceSell", detailWidgets_.itemPriceSell);
  refs.bind("equipItem", detailWidgets_.equipItem);
  refs.bind("sellItem", detailWidgets_.sellItem);
  refs.bind("purchaseShop", saleWidgets_.purchaseShop);
  refs.bind("confirmPurchaseShop", saleWidgets_.confirmPurchaseShop);
  refs.bind("value", saleWidgets_.value);
  refs.bind("buttonPlus", buttonPlus_);
  refs.bind("buttonMinus", buttonMinus_);
  refs.bind("buttonOk", buttonOk_);
  refs.bind("buttonConfirm", buttonConfirm_);
  refs.bind("buttonDescline", buttonDescline_);
  refs.bind("characterInfo", cardWidgets_.characterInfo);
  refs.bind("textNoWarrior", cardWidgets_.textNoWarrior);
  refs.bind("characterName", cardWidgets_.characterName);
  refs.bind("attackSlider", cardWidgets_.attackSlider);
  refs.bind("speedSlider", cardWidgets_.speedSlider);
  refs.bind("defendSlider", cardWidgets_.defendSlider);
  refs.bind("characterImage", cardWidgets_.characterImage);
  refs.bind("rankWarrior", cardWidgets_.rankWarrior);
  refs.bind("imageObjects", cardWidgets_.imageObjects);
  refs.bind("characterNumber", characterNumber_);
  refs.bind("buttonChangeNameCharacter", buttonChangeNameCharacter_);
  refs.bind("buttonSelectWarrior", buttonSelectWarrior_);
}

void InventoryDialogController::carry(const engine::Handle<ChangeNameDialogController>& changeName) {
  // The first dialog handed over is kept: the listeners added in setUpWarriorHalf sit on its
  // buttons, and switching to another dialog would leave that one without them.
  if (!changeName_) changeName_ = changeName;
}

ChangeNameDialogController& InventoryDialogController::changeName() const {
  if (!changeName_) {
    throw std::runtime_error(fmt::format("{}: {}: no change-name dialog: the screen that carries the panel hands it over",
                                         scene().name(), gameObject().path()));
  }
  return *changeName_;
}

// May be null when there is no main warrior. Callers have to allow for it: equipping then stops
// with a log line, and bindUpdate leaves "Update" without a listener.
Ref<WarriorModel> InventoryDialogController::currentMain() const { return characterMainStore_->State.Warrior.peek(); }

// Each opening shows the main warrior as it is now and gives "Update" to it; the first one also
// sets the panel up.
void InventoryDialogController::onEnable() {
  DialogController::onEnable();
  const bool first = !started_;
  // DisplayCharacter draws into card_, which exists only after resolve. started_ is set after
  // resolve, so an enabling that threw there tries again next time; it is set before setUp, so the
  // listeners added there are not added twice.
  if (first) resolve();
  const Ref<WarriorModel> main = currentMain();
  DisplayCharacter(main);
  bindUpdate(main);
  if (first) {
    started_ = true;
    setUp();
  }
}

void InventoryDialogController::onDestroy() {
  DialogController::onDestroy();
  clicks_.clear();
  changeNameClick_.clear();
  updateClick_.clear();
  // The widgets can be gone before the panel is, so each one is taken through get() and skipped
  // when null. The listeners capture this panel and must not stay on a widget that outlives it.
  if (engine::Dropdown* dropdown = dropdown_.get()) dropdown->onValueChanged.remove(dropdownListener_);
  if (engine::InputField* field = searchField_.get()) field->onValueChanged.remove(searchListener_);
  if (engine::Button* action = detailWidgets_.equipItem.get()) action->removeAllListeners();
}

void InventoryDialogController::resolve() {
  changeName();  // fails loudly when no screen handed one over
  searchField_ = screens::requireChild<engine::InputField>(*search_, "InputField", "search");
  textSearchInventory_ = screens::requireChild<engine::Text>(*search_, "textSearchInventory", "search");
  engine::Text* label = buttonPlayer_->gameObject().getComponentInChildren<engine::Text>();
  // The count label has no reference of its own in the layout and is found through the tab's
  // button. A missing one is reported at the first opening rather than when the first list
  // arrives.
  if (label == nullptr) {
    throw std::runtime_error(scene().name() + ": " + buttonPlayer_->gameObject().path() +
                             " needs a text for the storage count");
  }
  tabLabel_ = label->gameObject().handleOf(label);
  // A row reports its id through this callback, which asks for that stack's detail.
  list_ = InventoryItemList(itemPlayer_, itemBadge_, gameParent_, [this](int id) { OnItemPlayerClick(id); });
  detail_ = InventoryDetailPanel(detailWidgets_);
  sale_ = QuantityConfirmation(saleWidgets_, *homeDialogStore_);
  card_ = InventoryWarriorCard(cardWidgets_);
}

// Runs once. The listeners and the starting filter come before the reactions, because a reaction
// also meets the state as it already stands: a sale that succeeded earlier leads straight to
// getInventory, which hands over filterAndSortInventory_.
void InventoryDialogController::setUp() {
  setUpWarriorHalf();

  clicks_.add(buttonBadge_, [this] { OnClickBadge(); });
  clicks_.add(buttonPlayer_, [this] { OnClickPlayer(); });
  clicks_.add(buttonPlus_, [this] { Plus(); });
  clicks_.add(buttonMinus_, [this] { Minus(); });
  clicks_.add(buttonOk_, [this] { OnClickButtonOk(); });
  // The returned listener is kept so that onDestroy can remove this one alone from the dropdown.
  dropdownListener_ = dropdown_->onValueChanged.add([this](int index) { DropdownValueChanged(index); });
  clicks_.add(detailWidgets_.sellItem, [this] { SellItem(); });
  // The item sold is the one of the detail shown when the sale is confirmed.
  clicks_.add(buttonConfirm_, [this] {
    const Ref<InventoryDetailModel>& detail = inventoryStore_->InventoryDetailState.InventoryDetail.peek();
    if (detail) {
      OnClickButtonConfirm(detail->itemId);
    } else {
      log::error("OnClickButtonConfirm: no item shown");
    }
  });
  clicks_.add(buttonDescline_, [this] { OnClickButtonDescline(); });
  clicks_.add(screens::requireChild<engine::Button>(*search_, "Icon_Search_Inventory", "search"),
              [this] { OnClickButtonSearch(); });
  // The search text shows what is typed in the field, and is what a search sends.
  searchListener_ =
      searchField_->onValueChanged.add([this](const std::string& typed) { textSearchInventory_->setText(typed); });
  // The listener above hears only later changes, so a text already in the field is copied once
  // here; otherwise a search would send the label's own text instead.
  textSearchInventory_->setText(searchField_->text());

  // Until a list with rows arrives, the count is the text the layout gave the label.
  storageCount_ = tabLabel_->text();
  // One filter object serves the panel for its whole life. Sort and keyword are changed in place,
  // so each request carries the latest of both. With an empty dropdown the sort stays unset.
  filterAndSortInventory_ = std::make_shared<FilterAndSortInventory>();
  if (!dropdown_->options().empty()) filterAndSortInventory_->sort = dropdown_->options().front();

  // The panel's own picture (the backdrop) closes it through the base; the bodies take the taps
  // on themselves, and the sale panels' outer areas close them.
  engine::GameObject& panel = gameObject();
  for (const char* body : {"Inventory_BG", "BG_Purchase", "BG_Confirm", "Bar_Inventory_Item_Detail"}) {
    screens::requireChild<engine::Image>(panel, body, body)->setTakesClicks(true);
  }
  clicks_.add(screens::requireChild<engine::Button>(panel, "Puchasing_Shop", "Puchasing_Shop"),
              [this] { homeDialogStore_->HidePurchaseShop(); });
  clicks_.add(screens::requireChild<engine::Button>(panel, "Comfirm_Puchasing_Shop", "Comfirm_Puchasing_Shop"),
              [this] { homeDialogStore_->HideConfirmPurchaseShop(); });
  // Escape closes the frontmost of the two first, as a tap beside its body does.
  closeOnBack(*saleWidgets_.purchaseShop, "Puchasing_Shop");
  closeOnBack(*saleWidgets_.confirmPurchaseShop, "Comfirm_Puchasing_Shop");
  // A way out of the detail panel without closing the inventory, when the layout offers one.
  if (engine::GameObject* closeDetail = detailWidgets_.gameDetail->find("Close_Detail")) {
    clicks_.add(screens::requireComponent<engine::Button>(*closeDetail, "Close_Detail"), [this] { detail_.hide(); });
  }

  createWarriorReactions();
  createItemReactions();
}

void InventoryDialogController::setUpWarriorHalf() {
  ChangeNameDialogController& dialog = changeName();
  dialog.inputField()->setCharacterLimit(kNameCharacterLimit);
  // Needs card_ and the carried dialog, both ready since resolve. Without a main warrior this
  // block is skipped, and the dialog's "Discard" button is still connected below.
  if (currentMain()) {
    DisplayCharacter(currentMain());
    // The change-name dialog's backdrop closes it on every screen; its body takes taps.
    dialog.body()->setTakesClicks(true);
    clicks_.add(dialog.backdrop(), [this] { DiscardDialogChangeNameCharacter(); });
  }
  if (const Ref<ProfileModel>& profile = profileStore_->State.Profile.peek()) {
    // The plural starts at 2: 1 reads "1 Character" and 3 reads "3 Characters". Without a profile
    // the text stays as the layout has it.
    const int n = profile->characterNumber;
    characterNumber_->setText(n > 1 ? fmt::format("{} Characters", n) : fmt::format("{} Character", n));
  }
  clicks_.add(dialog.discard(), [this] { DiscardDialogChangeNameCharacter(); });
  clicks_.add(buttonSelectWarrior_, [this] { OnClickSelectWarrior(); });
}

// The item half's reactions.
void InventoryDialogController::createItemReactions() {
  const InventoryState& list = inventoryStore_->State;
  reactive::reaction(
      list.Lifetime(), lifetime(),
      [this, &list] {
        loading_->setActive(list.Loading.get());
        const std::optional<bool> outcome = list.Success.get();
        // The outcome has three values. An unset one equals neither false nor true, so until an
        // answer is there neither the error nor the rows are touched.
        if (outcome == false) {
          // The dialog takes the text before the store empties it; the other way round there would
          // be nothing left to show.
          ShowDialogError(list.Message.get());
          inventoryStore_->clearListFailureText();
          return;
        }
        const Ref<std::vector<Ref<InventoryModel>>>& stacks = list.ListInventory.get();
        // An empty answer keeps the rows and the count shown before.
        if (outcome == true && stacks && !stacks->empty()) {
          list_.build(*stacks);
          // The count comes from the answer's Total and not from the number of rows built: a Total
          // of 12 reads "12/50".
          storageCount_ = fmt::format("{}/50", list.Total.get());
          tabLabel_->setText(storageCount_);
        }
      },
      nullptr, "listWarriorState");

  const InventoryDetailState& detail = inventoryStore_->InventoryDetailState;
  reactive::reaction(
      detail.Lifetime(), lifetime(),
      [this, &detail] {
        loading_->setActive(detail.Loading.get());
        const std::optional<bool> outcome = detail.Success.get();
        if (!outcome) return;
        // A success without a detail record takes the error path, so showDetail can rely on having
        // one.
        if (*outcome && detail.InventoryDetail.get()) {
          showDetail();
          // Only the outcome is to be forgotten: the confirm listener reads InventoryDetail from
          // this same state when a sale is confirmed, so the record has to stay.
          inventoryStore_->forgetDetailOutcome();
        } else {
          ShowDialogError(detail.Message.get());
          inventoryStore_->clearDetailFailureText();
        }
      },
      nullptr, "DetailItemState");

  // Every sale through the shop store, from this panel or from another screen, reloads the list.
  const ShopSellState& sell = shopStore_->ShopSellState;
  reactive::reaction(
      sell.Lifetime(), lifetime(),
      [this, &sell] {
        loading_->setActive(sell.Loading.get());
        const std::optional<bool> outcome = sell.SuccessSell.get();
        if (outcome == true) {
          // The reload keeps the current sort and keyword. The detail is hidden because the stack
          // it shows may have shrunk or gone with the sale.
          getInventory();
          detail_.hide();
        } else if (outcome == false) {
          ShowDialogError(sell.Message.get());
          shopStore_->clearSellFailureText();
        }
      },
      nullptr, "ShopSellState");

  sale_.watchFlags(lifetime());
}

// The warrior half's reactions and those of the detail's actions.
void InventoryDialogController::createWarriorReactions() {
  // Shared by the watchers below, so their requests use the panel's one busy indicator and one
  // error dialog. Each watcher adds its label and what to do on success, and some also pass a way
  // to empty the failure text once it has been shown.
  const screens::OutcomeView view{.loading = loading_, .dialogError = dialogError_, .logsErrors = true};

  const ItemCharacterState& items = inventoryStore_->ItemCharacterState;
  reactive::reaction(
      items.Lifetime(), lifetime(),
      [this, &items] {
        loading_->setActive(items.Loading.get());
        const Ref<std::vector<Ref<ItemCharacterModel>>>& list = items.ListCharacterItem.get();
        const std::optional<bool> outcome = items.Success.get();
        // Nothing at all until a first answer brought a list.
        if (!list) return;
        // A set but false outcome shows the message; an unset one changes no slots, and only the
        // busy indicator has followed the state.
        if (outcome == true) {
          DisplayItemCharacter(list.get());
        } else if (outcome == false) {
          ShowDialogError(items.Message.get());
          inventoryStore_->clearItemCharacterFailureText();
        }
      },
      nullptr, "itemCharacterState");

  screens::watchOutcome(*rankWarriorStore_, lifetime(), view, "rank warrior", [this] {
    // A success that carries no rank leaves the card as it is.
    if (const Ref<RankWarriorModel>& rank = rankWarriorStore_->State.RankWarrior.get()) card_.showRank(rank->rank);
  });

  const EquipItemWarriorState& equip = warriorStore_->EquipItemWarriorState;
  screens::watchOutcome(
      {equip.Lifetime(), equip.Loading, equip.Success, equip.Message}, lifetime(), view, "equip item warrior",
      [this] {
        // Equipping changes both halves, so the warrior's items and the stack list are asked for
        // again. The item request takes an int; when the unique number is not one, only the list
        // is reloaded.
        if (const Ref<WarriorModel> main = currentMain()) {
          if (const std::optional<int> number = asNumber(main->uniqueNumber)) {
            inventoryStore_->getItemCharacter(*number, true);
          }
        }
        getInventory();
        detail_.hide();
      },
      [this] { warriorStore_->clearEquipFailureText(); });

  // Takes the same path as an opening, so a changed main warrior also brings new requests for its
  // items and rank.
  screens::watchOutcome(*characterMainStore_, lifetime(), view, "charactermainstore",
                        [this] { DisplayCharacter(characterMainStore_->State.Warrior.get()); });

  screens::watchOutcome(*nameCharacterStore_, lifetime(), view, "changeNamecharacterState",
                        [this] { DiscardDialogChangeNameCharacter(); });

  const OpenEggGen2State& egg = graftPartEggStore_->OpenEggGen2State;
  screens::watchOutcome(
      {egg.Lifetime(), egg.Loading, egg.Success, egg.Message}, lifetime(), view, "openEggGen2State",
      [this, &egg] {
        if (!egg.openEggGen2.get()) return;
        log::debug("Success!");
        // Forgotten once acted on: an inventory opened later, on another screen, must not close
        // itself at once for an egg opened before.
        graftPartEggStore_->forgetOpenedEgg();
        hideOnAllScreens();
        CloseDialog();
      },
      [this] { graftPartEggStore_->clearOpenEggFailureText(); });

  const TransferEgg1State& transfer = graftPartEggStore_->TransferEgg1State;
  screens::watchOutcome(
      {transfer.Lifetime(), transfer.Loading, transfer.Success, transfer.Message}, lifetime(), view, "transferState",
      [this] {
        detail_.hide();
        showSuccess("Congratulations!\nTransfer to market successfully!");
        // Forgotten once shown, so that an inventory panel made later does not congratulate again
        // for this transfer.
        graftPartEggStore_->forgetTransfer();
      },
      [this] { graftPartEggStore_->clearTransferFailureText(); });

  const OpenMoneyBagState& bag = inventoryStore_->OpenMoneyBagState;
  screens::watchOutcome(
      {bag.Lifetime(), bag.Loading, bag.Success, bag.Message}, lifetime(), view, "openMoneyBagState",
      [this, &bag] {
        // This refers into the store's state, so the gift is read for the text before the outcome
        // is forgotten.
        const Ref<OpenMoneyBagModel>& opened = bag.moneyBag.get();
        if (!opened) return;
        detail_.hide();
        showSuccess(fmt::format("Congratulations!\nYou got {} ZK Token", opened->zkGift));
        inventoryStore_->forgetMoneyBagOutcome();
      },
      [this] { inventoryStore_->clearMoneyBagFailureText(); });
}

// Tabs, sort and search.

void InventoryDialogController::OnClickPlayer() {
  // The "disable" object is shown on the tab that is not chosen, so the two are switched in
  // opposite directions.
  disablePlayer_->setActive(false);
  disableBadge_->setActive(true);
  // Emptied at once: the list reaction keeps the old rows when an answer is empty, and they would
  // otherwise stay under the newly chosen tab.
  list_.clear();
  const auto& options = dropdown_->options();
  // Set by hand, because a dropdown that already stands on entry 0 reports no change. The keyword
  // is left alone, so the last search still applies after a change of tab.
  if (!options.empty()) filterAndSortInventory_->sort = options.front();
  // A dropdown on another entry sends a request of its own here, with the same first sort.
  dropdown_->setValue(0);
  getInventory();
}

void InventoryDialogController::OnClickBadge() {
  // The badge tab has no rows and asks for none.
  disablePlayer_->setActive(true);
  disableBadge_->setActive(false);
  list_.clear();
}

void InventoryDialogController::DropdownValueChanged(int index) {
  const auto& options = dropdown_->options();
  // With three options the indexes 0 to 2 are taken; any other keeps the previous sort, and the
  // list is requested all the same. The test for a negative index comes first because the cast
  // would turn -1 into a huge number.
  if (index >= 0 && static_cast<std::size_t>(index) < options.size()) {
    filterAndSortInventory_->sort = options[static_cast<std::size_t>(index)];
  }
  log::debugf("Sort{}", filterAndSortInventory_->sort.value_or(""));
  getInventory();
}

void InventoryDialogController::OnClickButtonSearch() {
  // Typing alone does not change the filter; the keyword is taken over at this tap and then also
  // goes with later sort and tab requests. An empty field sends an empty keyword, not an unset
  // one.
  filterAndSortInventory_->keyWord = textSearchInventory_->text();
  log::debugf("OnClickButtonSearch: {}", *filterAndSortInventory_->keyWord);
  getInventory();
}

// The tabs, the sort, the search and the reloads after a sale or an equip meet here, so they send
// the same filter object. The answer is drawn by the list reaction in createItemReactions.
void InventoryDialogController::getInventory() { inventoryStore_->getInventory(filterAndSortInventory_, true); }

// The detail panel.

void InventoryDialogController::OnItemPlayerClick(int id) {
  // This only sends the request. The detail panel opens when the answer reaches the detail
  // reaction, which calls showDetail.
  inventoryStore_->getDetailInventory(id, true);
  log::debugf("Item clicked: {}", id);
}

// The caller has checked that the detail record is there. The item may be null and is therefore
// handed on as a pointer, for the panel to choose the action from.
void InventoryDialogController::showDetail() {
  const InventoryDetailState& state = inventoryStore_->InventoryDetailState;
  const Ref<InventoryDetailModel>& detail = state.InventoryDetail.get();
  const Ref<ItemInventoryModel>& item = state.ItemInventoryDetail.get();
  // Copied into the callback, because the state may hold another stack by the time the button is
  // tapped. The actions work on this id of the stack, while a sale sends the detail's itemId.
  const int storageId = detail->id;
  detail_.show(*detail, item.get(),
               [this, storageId](InventoryDetailPanel::Action action) { runAction(action, storageId); });
}

void InventoryDialogController::runAction(InventoryDetailPanel::Action action, int storageId) {
  switch (action) {
    case InventoryDetailPanel::Action::OpenEgg:
      OpenItem(storageId);
      break;
    case InventoryDetailPanel::Action::TransferEgg:
      TransferItem(storageId);
      break;
    case InventoryDetailPanel::Action::OpenMoneyBag:
      OpenMoneyBag(storageId);
      break;
    case InventoryDetailPanel::Action::Equip:
      // The main warrior at the time of the press.
      EquipItemForWarrior(currentMain(), storageId);
      break;
    // Listed although it does nothing, so that the switch names each action and a compiler can
    // warn when a new one lacks its case.
    case InventoryDetailPanel::Action::None:
      break;
  }
}

void InventoryDialogController::EquipItemForWarrior(const Ref<WarriorModel>& warrior, int storageId) {
  if (!warrior) {
    log::debugf("{} ------ {}", "", storageId);
    return;  // no main warrior to wear it
  }
  log::debugf("{} ------ {}", warrior->uniqueNumber, storageId);
  warriorStore_->equipItem(warrior->uniqueNumber, storageId, true);
}

void InventoryDialogController::OpenItem(int storageId) {
  log::debugf("{}", storageId);
  graftPartEggStore_->openEggGen2(storageId);
}

void InventoryDialogController::TransferItem(int storageId) {
  log::debugf("{}", storageId);
  graftPartEggStore_->transferEggGen1(storageId);
}

void InventoryDialogController::OpenMoneyBag(int storageId) {
  log::debugf("{}", storageId);
  inventoryStore_->openMoneyBagMint(storageId);
}

// Selling.

void InventoryDialogController::SellItem() { sale_.open(); }

void InventoryDialogController::Plus() {
  log::debug("Plus:");
  sale_.plus();
}

void InventoryDialogController::Minus() {
  log::debug("Minus:");
  sale_.minus();
}

void InventoryDialogController::OnClickButtonOk() {
  log::debug("OnClickButtonOK:");
  sale_.toConfirmation();
}

void InventoryDialogController::OnClickButtonConfirm(int itemId) {
  log::debug("OnClickButtonConfirm:");
  // The quantity is read while the confirmation is still open. The result comes back through the
  // ShopSellState reaction, which reloads the list or shows the error.
  shopStore_->sellProduct(itemId, sale_.quantity());
  sale_.closeConfirmation();
}

void InventoryDialogController::OnClickButtonDescline() {
  log::debug("OnClickButtonDescline:");
  sale_.closeConfirmation();
}

// The warrior half.

void InventoryDialogController::DisplayCharacter(const Ref<WarriorModel>& warrior) {
  // The warrior may be null here, as at an opening without a main warrior. show has to return
  // false in that case, because the lines below read the record.
  if (!card_.show(warrior)) return;
  // This runs at each opening and whenever the main warrior changes, so the old listener is
  // dropped first and the button keeps just one.
  changeNameClick_.clear();
  changeNameClick_.add(buttonChangeNameCharacter_, [this] { DisplayDialogChangenameCharacter(); });
  if (const std::optional<int> number = asNumber(warrior->uniqueNumber)) {
    inventoryStore_->getItemCharacter(*number, true);
  } else {
    log::errorf("getItemCharacter: unique number \"{}\" is not a number", warrior->uniqueNumber);
  }
  // The rank and the items are only requested here; the reactions of createWarriorReactions draw
  // them when the answers arrive.
  rankWarriorStore_->getRankWarrior(warrior->id, false);
  changeName().fillName(warrior->heroName);
}

void InventoryDialogController::DisplayItemCharacter(const std::vector<Ref<ItemCharacterModel>>* items) {
  card_.showItems(items);
}

void InventoryDialogController::clearContentListImgItem() { card_.clearSlots(); }

// "Update" renames the warrior shown at this opening, through this one listener.
void InventoryDialogController::bindUpdate(const Ref<WarriorModel>& warrior) {
  ChangeNameDialogController& dialog = changeName();
  // The dialog is lent to other panels too, and one of them may have bound this button before.
  // Clearing all of its listeners, not just this panel's, keeps one tap to one rename.
  dialog.update()->OnClick.clear();
  updateClick_.clear();
  // The warrior is captured by value, so the record stays alive for as long as the listener does.
  // Without a warrior the button is left with no listener.
  if (warrior) updateClick_.add(dialog.update(), [this, warrior] { ChangeNameCharacter(warrior); });
}

void InventoryDialogController::DisplayDialogChangenameCharacter() {
  // The panel does not know which screen carries it, so it raises the flag in all three stores,
  // and DiscardDialogChangeNameCharacter lowers it in all three.
  homeDialogStore_->ShowChangeName();
  pveDialogStore_->ShowChangeNamePVE();
  landDialogStore_->ShowChangeNameLand();
}

void InventoryDialogController::ChangeNameCharacter(const Ref<WarriorModel>& warrior) {
  log::debugf("warrior-unique-inventory >>>>>>>{}", warrior->uniqueNumber);
  // The name is read from the field at the tap. The dialog stays open until the rename succeeds,
  // when the changeNamecharacterState watcher closes it; after a failure the typed name is still
  // there.
  nameCharacterStore_->changeNameCharacter(warrior->uniqueNumber, changeName().typedName(), true);
}

void InventoryDialogController::DiscardDialogChangeNameCharacter() {
  homeDialogStore_->HideChangeName();
  pveDialogStore_->HideChangeNamePVE();
  landDialogStore_->HideChangeNameLand();
}

void InventoryDialogController::OnClickSelectWarrior() {
  // Swaps the two panels in each store, the inventory's flag down and the warrior panel's up, so
  // the swap works on whichever screen carries them. CloseDialog then hides this object and its
  // detail.
  homeDialogStore_->HideInventory();
  homeDialogStore_->ShowCharacter();
  pveDialogStore_->HideInventoryPVE();
  pveDialogStore_->ShowCharacterPVE();
  landDialogStore_->HideInventoryLand();
  landDialogStore_->ShowCharacterLand();
  CloseDialog();
}

void InventoryDialogController::hideOnAllScreens() {
  homeDialogStore_->HideInventory();
  pveDialogStore_->HideInventoryPVE();
  landDialogStore_->HideInventoryLand();
}

void InventoryDialogController::CloseDialog() {
  DialogController::CloseDialog();
  // The base's close button and backdrop tap arrive here through the virtual call. Hiding the
  // detail as well keeps the next opening from starting with the item looked at last.
  detail_.hide();
}

void InventoryDialogController::showSuccess(const std::string& content) {
  successDialog_->setActive(true);
  // The text is looked up at each call, so a success dialog without "Content" is reported when a
  // success is shown and not at the first opening.
  screens::requireChild<engine::Text>(*successDialog_, "Content", "successDialog")->setText(content);
}

void InventoryDialogController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError{}", message);
  // An empty message opens no dialog, though the line above still logs it; reactions can therefore
  // pass on a message without testing it.
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
