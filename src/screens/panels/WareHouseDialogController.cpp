/*
 * Shows the player's stock in two grids, goods and seeds, and sells from it. A tap on a tile opens
 * a detail card and asks the inventory store for that stack; the answer fills the card, and its
 * quantity becomes the limit for the steppers. Selling goes through one confirmation panel shared
 * by both cards, which sends the item and the quantity shown to the shop store. Answers come back
 * through reactions on the stores' states, so the grids and cards must be set up before those are
 * made.
 */
#include "screens/panels/WareHouseDialogController.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/InventoryStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WareHouseStore.hpp"

namespace ff {

void WareHouseDialogController::inject(Container& container) {
  DialogController::inject(container);
  wareHouseStore_ = &container.get<WareHouseStore>();
  inventoryStore_ = &container.get<InventoryStore>();
  shopStore_ = &container.get<ShopStore>();
}

// The strings are the names the layout's references are looked up by, so a renamed field must keep
// its string.
void WareHouseDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("itemGood", itemGood_);
  refs.bind("itemSeed", itemSeed_);
  refs.bind("gameGoodParent", gameGoodParent_);
  refs.bind("gameSeedParent", gameSeedParent_);
  refs.bind("goodDetail", goodDetail_);
  refs.bind("seedDetail", seedDetail_);
  refs.bind("iconImageGood", iconImageGood_);
  refs.bind("iconImageSeed", iconImageSeed_);
  refs.bind("nameGood", nameGood_);
  refs.bind("nameSeed", nameSeed_);
  refs.bind("priceGood", priceGood_);
  refs.bind("priceSeed", priceSeed_);
  refs.bind("priceGoodSell", priceGoodSell_);
  refs.bind("priceSeedSell", priceSeedSell_);
  refs.bind("descriptionGood", descriptionGood_);
  refs.bind("descriptionSeed", descriptionSeed_);
  refs.bind("valueGood", valueGood_);
  refs.bind("valueSeed", valueSeed_);
  refs.bind("buttonPlusGood", buttonPlusGood_);
  refs.bind("buttonMinusGood", buttonMinusGood_);
  refs.bind("buttonPlusSeed", buttonPlusSeed_);
  refs.bind("buttonMinusSeed", buttonMinusSeed_);
  refs.bind("buttonSellGood", buttonSellGood_);
  refs.bind("buttonSellSeed", buttonSellSeed_);
  refs.bind("closeDetailGood", closeDetailGood_);
  refs.bind("closeDetailSeed", closeDetailSeed_);
  refs.bind("confirmPurchaseShop", confirmPurchaseShop_);
  refs.bind("buttonConfirm", buttonConfirm_);
  refs.bind("buttonDecline", buttonDecline_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
}

void WareHouseDialogController::onEnable() {
  DialogController::onEnable();
  // Once, when the panel is first shown: it then draws what the store holds at that moment.
  if (started_) return;
  started_ = true;
  // The order matters: resolve() builds the grids, the cards and outcome_ from the bound
  // references, and the reactions made last draw through them.
  resolve();
  connectHandlers();
  createReactions();
}

void WareHouseDialogController::onDestroy() {
  clicks_.clear();
  DialogController::onDestroy();
}

void WareHouseDialogController::resolve() {
  // The body takes taps, so that a tap inside the panel does not reach the backdrop that closes it.
  screens::requireChild<engine::Image>(gameObject(), "WareHouse_BG", "body")->setTakesClicks(true);
  // Grids and cards get copies of the handles, so this must run after the references are bound; a
  // handle changed later would not reach them.
  goods_ = screens::StockGrid(itemGood_, gameGoodParent_);
  seeds_ = screens::StockGrid(itemSeed_, gameSeedParent_);
  goodCard_ = screens::StockCard({.detail = goodDetail_,
                                  .icon = iconImageGood_,
                                  .name = nameGood_,
                                  .price = priceGood_,
                                  .priceSell = priceGoodSell_,
                                  .description = descriptionGood_,
                                  .value = valueGood_});
  seedCard_ = screens::StockCard({.detail = seedDetail_,
                                  .icon = iconImageSeed_,
                                  .name = nameSeed_,
                                  .price = priceSeed_,
                                  .priceSell = priceSeedSell_,
                                  .description = descriptionSeed_,
                                  .value = valueSeed_});
  // One set of outcome widgets serves all four reactions, so the two lists, the detail and the
  // sale share the loading sign and the error dialog.
  outcome_ = {.loading = loading_, .dialogError = dialogError_, .logsErrors = true};
}

void WareHouseDialogController::connectHandlers() {
  clicks_.add(closeDetailSeed_, [this] { closeSeed(); });
  clicks_.add(closeDetailGood_, [this] { closeGood(); });
  clicks_.add(buttonPlusGood_, [this] { PlusGood(); });
  clicks_.add(buttonMinusGood_, [this] { MinusGood(); });
  clicks_.add(buttonPlusSeed_, [this] { PlusSeed(); });
  clicks_.add(buttonMinusSeed_, [this] { MinusSeed(); });
  clicks_.add(buttonSellGood_, [this] { sellItemGood(); });
  clicks_.add(buttonSellSeed_, [this] { sellItemSeed(); });
  clicks_.add(buttonDecline_, [this] { OnClickButtonDescline(); });
  clicks_.add(buttonConfirm_, [this] {
    // The stack whose detail is held at the time of the tap.
    const Ref<InventoryDetailModel>& detail = inventoryStore_->InventoryDetailState.InventoryDetail.peek();
    // Without a held detail there is no item to sell, so the tap does nothing and the confirmation
    // panel stays open. A detail without an item counts as kind 0.
    if (!detail) return;
    OnClickButtonConfirm(detail->itemId, detail->item ? detail->item->isPlant : 0);
  });
}

// Makes four reactions: one for each stock list, one for the opened stack's detail and one for a
// sale. Each has its own success step and a step that clears its store's failure text. The lambdas
// hold references to the stores' states, which is why each reaction is also bound to the lifetime
// of the state it reads.
void WareHouseDialogController::createReactions() {
  // On the state objects' lifetimes and this panel's. None has an error handler: an error inside
  // one is logged with the reaction's name.
  reactive::Lifetime& owner = lifetime();
  const WareHouseGoodState& goods = wareHouseStore_->State;
  const WareHouseSeedState& seeds = wareHouseStore_->WareHouseSeedState;
  const InventoryDetailState& detail = inventoryStore_->InventoryDetailState;
  const ShopSellState& sale = shopStore_->ShopSellState;
  // A successful read of no stacks leaves the tiles drawn before.
  screens::watchOutcome(
      {goods.Lifetime(), goods.Loading, goods.Success, goods.Message}, owner, outcome_, "list good ware house",
      [this, &goods] {
        const auto& list = goods.ListInventory.get();
        if (list && !list->empty()) ListWareHouseGood(list);
      },
      [this] { wareHouseStore_->clearGoodsFailureText(); });
  screens::watchOutcome(
      {seeds.Lifetime(), seeds.Loading, seeds.Success, seeds.Message}, owner, outcome_, "list seed ware house",
      [this, &seeds] {
        const auto& list = seeds.ListInventory.get();
        if (list && !list->empty()) ListWareHouseSeed(list);
      },
      [this] { wareHouseStore_->clearSeedFailureText(); });
  screens::watchOutcome({detail.Lifetime(), detail.Loading, detail.Success, detail.Message}, owner, outcome_,
                        "DetailItemState", [this] { showDetail(); },
                        [this] { inventoryStore_->clearDetailFailureText(); });
  screens::watchOutcome(
      {sale.Lifetime(), sale.Loading, sale.SuccessSell, sale.Message}, owner, outcome_, "ShopSellState",
      [this] {
        // The lists held now; the new counts come with the server's next "reloadWarehouse".
        ListWareHouseGood(wareHouseStore_->State.ListInventory.peek());
        // Unlike the two list reactions, this passes the lists on unchecked, so a null or empty
        // one clears its grid.
        ListWareHouseSeed(wareHouseStore_->WareHouseSeedState.ListInventory.peek());
        // Both cards are hidden, so the step need not know which kind was sold.
        seedCard_.hide();
        goodCard_.hide();
      },
      [this] { shopStore_->clearSellFailureText(); });
}

// Fills the card that openStack() has already shown. Both records are needed, the detail for the
// prices and the item for the name, text and picture; if either is absent, the card keeps its old
// content. The quantity text is not touched, so steps the player made in the meantime stay.
void WareHouseDialogController::showDetail() {
  const Ref<InventoryDetailModel>& detail = inventoryStore_->InventoryDetailState.InventoryDetail.get();
  const Ref<ItemInventoryModel>& item = inventoryStore_->InventoryDetailState.ItemInventoryDetail.get();
  if (!detail || !item) return;
  cardFor(item->isPlant).fill(*detail, *item);
}

// The stock of the stack whose detail the store holds, which is the upper limit for the steppers.
// Nothing is returned while no detail is held, and the steppers then leave the quantity alone.
std::optional<int> WareHouseDialogController::heldQuantity() const {
  const Ref<InventoryDetailModel>& detail = inventoryStore_->InventoryDetailState.InventoryDetail.peek();
  if (!detail) return std::nullopt;
  return detail->quantity;
}

// Operations.

void WareHouseDialogController::OnItemPlayerClick(int id, int isPlant) { openStack(id, isPlant); }

// The card is shown before its detail is asked for, and showDetail() fills it when the answer
// comes. Both quantities go back to 1, so a number chosen for an earlier stack is not carried over
// to this one.
void WareHouseDialogController::openStack(int id, int isPlant) {
  goodCard_.resetValue();
  seedCard_.resetValue();
  cardFor(isPlant).show();
  inventoryStore_->getDetailInventory(id, true);
}

// With 3 in stock, a shown 2 becomes 3 and a further tap leaves it at 3.
void WareHouseDialogController::PlusGood() {
  if (auto stock = heldQuantity()) goodCard_.plus(*stock);
}
void WareHouseDialogController::MinusGood() {
  if (auto stock = heldQuantity()) goodCard_.minus(*stock);
}
void WareHouseDialogController::PlusSeed() {
  if (auto stock = heldQuantity()) seedCard_.plus(*stock);
}
void WareHouseDialogController::MinusSeed() {
  if (auto stock = heldQuantity()) seedCard_.minus(*stock);
}

// Nothing is sold yet. Both sell buttons open the same confirmation panel, and the kind of the
// held detail decides at the confirming tap which card's quantity counts.
void WareHouseDialogController::sellItemGood() { confirmPurchaseShop_->setActive(true); }
void WareHouseDialogController::sellItemSeed() { confirmPurchaseShop_->setActive(true); }
void WareHouseDialogController::OnClickButtonDescline() { confirmPurchaseShop_->setActive(false); }

// For item 12 with "4" on its card this sends sellProduct(12, 4). If the text is not a whole
// number nothing is sent, and the confirmation panel closes in both cases. The card stays open
// until the sale's success reaction hides it.
void WareHouseDialogController::OnClickButtonConfirm(int itemId, int isPlant) {
  // The quantity of the card this kind of stack opened.
  if (const std::optional<int> quantity = cardFor(isPlant).value()) shopStore_->sellProduct(itemId, *quantity);
  confirmPurchaseShop_->setActive(false);
}

// Only the card goes; the detail held by the inventory store stays.
void WareHouseDialogController::closeGood() { goodCard_.hide(); }
void WareHouseDialogController::closeSeed() { seedCard_.hide(); }

// The card a tap opens follows the kind carried by the tile, not the grid the tile stands in, so
// both grids can share one handler.
void WareHouseDialogController::ListWareHouseGood(const Ref<std::vector<Ref<InventoryModel>>>& stacks) {
  goods_.draw(stacks, [this](int id, int isPlant) { OnItemPlayerClick(id, isPlant); });
}

void WareHouseDialogController::ListWareHouseSeed(const Ref<std::vector<Ref<InventoryModel>>>& stacks) {
  seeds_.draw(stacks, [this](int id, int isPlant) { OnItemPlayerClick(id, isPlant); });
}

void WareHouseDialogController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError {}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

// Before the first opening the cards have no widgets, so hiding them has to wait until started_ is
// set. Hiding them here means the next opening starts with the grids alone, since the one-time
// set-up does not run again.
void WareHouseDialogController::CloseDialog() {
  DialogController::CloseDialog();
  if (!started_) return;
  seedCard_.hide();
  goodCard_.hide();
}

}  // namespace ff
