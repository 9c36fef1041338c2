#include "screens/panels/ShopDialogController.hpp"

#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "log/Log.hpp"
#include "models/Config.hpp"
#include "reactive/Reaction.hpp"
#include "screens/BalanceReactions.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/HomeDialogStore.hpp"
#include "stores/ShopStore.hpp"
#include "stores/WalletStore.hpp"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

namespace ff {
namespace {

// The child of a switch or group tab that shows while the tab is not selected.
constexpr std::size_t kUnselectedLook = 1;

// A tab's selection is recorded nowhere but in this child: hidden means selected, shown means not
// selected. The tab needs at least two children, which setUp() checks before it or a tap handler
// calls this.
engine::GameObject& unselectedLook(const engine::Handle<engine::Button>& tab) {
  return tab->gameObject().child(kUnselectedLook);
}

// The values are read with peek(), not get(), so that a reaction which logs this summary does not
// start to depend on the list. The buy reaction relies on that: a new list must not run it again.
std::string listSummary(const ShopState& state) {
  const auto& products = state.ProductModels.peek();
  return fmt::format("ShopState {} ({} products)", state.StateName.peek(), products ? products->size() : 0);
}

}  // namespace

void ShopDialogController::inject(Container& container) {
  DialogController::inject(container);
  shopStore_ = &container.get<ShopStore>();
  walletStore_ = &container.get<WalletStore>();
}

void ShopDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("gameObjectOrigin", gameObjectOrigin_);
  refs.bind("gameParent", gameParent_);
  refs.bind("buttonAll", buttonAll_);
  refs.bind("buttonWishList", buttonWishList_);
  refs.bind("buttonGeneral", buttonGeneral_);
  refs.bind("buttonBag", buttonBag_);
  refs.bind("buttonEnergy", buttonEnergy_);
  refs.bind("buttonBook", buttonBook_);
  refs.bind("buttonEgg", buttonEgg_);
  refs.bind("buttonGemStone", buttonGemStone_);
  refs.bind("buttonWarrior", buttonWarrior_);
  refs.bind("dropdown", dropdown_);
  refs.bind("search", search_);
  refs.bind("coinNumber", coinNumber_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
  refs.bind("purchaseShop", quantityWidgets_.purchaseShop);
  refs.bind("confirmPurchaseShop", quantityWidgets_.confirmPurchaseShop);
  refs.bind("value", quantityWidgets_.value);
  refs.bind("buttonPlus", buttonPlus_);
  refs.bind("buttonMinute", buttonMinute_);
  refs.bind("btnBuy", purchase_.btnBuy);
  refs.bind("btnSell", purchase_.btnSell);
  refs.bind("buttonConfirm", buttonConfirm_);
  refs.bind("buttonDescline", buttonDescline_);
  refs.bind("iconItemDetailShop", purchase_.iconItemDetailShop);
  refs.bind("nameItemDetailShop", purchase_.nameItemDetailShop);
  refs.bind("priceItemDetailShop", purchase_.priceItemDetailShop);
  refs.bind("priceSellItemDetailShop", purchase_.priceSellItemDetailShop);
  refs.bind("attackItemDetailShop", purchase_.attackItemDetailShop);
  refs.bind("speedItemDetailShop", purchase_.speedItemDetailShop);
  refs.bind("defendItemDetailShop", purchase_.defendItemDetailShop);
  refs.bind("hpItemDetailShop", purchase_.hpItemDetailShop);
  refs.bind("descriptionItemDetailShop", purchase_.descriptionItemDetailShop);
}

// Each opening: a fresh query with the first sort entry, sent, and an empty search box.
void ShopDialogController::onEnable() {
  DialogController::onEnable();
  // A new object, not a reset one, so the query of an earlier opening is left as it was. Within
  // one opening the tabs, the sort and the search all change this same object.
  filterAndSortShop_ = std::make_shared<FilterAndSortShop>();
  // front() is undefined on an empty list, so a dropdown without entries leaves the sort at its
  // initial value.
  if (!dropdown_->options().empty()) filterAndSortShop_->sort = dropdown_->options().front();
  // A dropdown left on another entry sends a request of its own here (once the panel is set up).
  dropdown_->setValue(0);
  // On the first opening this is the single request, as the dropdown has no listener yet. On a
  // later one, with the dropdown left on entry 2, the reset to 0 has already sent a request
  // through DropdownValueChanged(), and this sends a second with the same sort.
  getShop();
  if (!setUp_) {
    // The search box is found before it is first cleared.
    inputField_ = screens::requireChild<engine::InputField>(*search_, "InputField", "search");
    textSearch_ = screens::requireChild<engine::Text>(*search_, "textSearch", "search");
  }
  clearTextSearch();
  // The listeners are connected after the box is cleared, so the first clearing reaches none of
  // them; setUp() copies the field's text across itself.
  if (!setUp_) {
    setUp_ = true;
    setUp();
  }
}

void ShopDialogController::onDestroy() {
  DialogController::onDestroy();
  clicks_.clear();
  // These two listeners are not held by clicks_ and capture this, so they are removed by hand.
  // Either widget may already have gone when the panel is destroyed, hence the checks.
  if (engine::Dropdown* dropdown = dropdown_.get()) dropdown->onValueChanged.remove(dropdownListener_);
  if (engine::InputField* field = inputField_.get()) field->onValueChanged.remove(searchListener_);
}

void ShopDialogController::setUp() {
  engine::GameObject& panel = gameObject();
  for (const auto* tab : {&buttonAll_, &buttonWishList_, &buttonGeneral_, &buttonBag_, &buttonEnergy_, &buttonBook_,
                          &buttonEgg_, &buttonGemStone_, &buttonWarrior_}) {
    if ((*tab)->gameObject().childCount() <= kUnselectedLook) {
      throw std::runtime_error(scene().name() + ": " + (*tab)->gameObject().path() +
                               " needs its unselected look as its second child");
    }
  }
  // All products and the general group start selected.
  unselectedLook(buttonAll_).setActive(false);
  unselectedLook(buttonGeneral_).setActive(false);

  list_ = ShopProductList(gameObjectOrigin_, gameParent_,
                          {.buy = [this](const Ref<ProductModel>& p) { Buy(p); },
                           .sell = [this](const Ref<ProductModel>& p) { Sell(p); },
                           .favorite = [this](const Ref<ProductModel>& p) { setFavorite(p); }});
  purchasePanel_ = ShopPurchasePanel(purchase_);
  quantity_ = QuantityConfirmation(quantityWidgets_, *homeDialogStore_);

  clicks_.add(buttonAll_, [this] { OnClickButtonAll(); });
  clicks_.add(buttonWishList_, [this] { OnClickButtonWishList(); });
  clicks_.add(buttonGeneral_, [this] { OnClickButtonGeneral(); });
  clicks_.add(buttonBag_, [this] { OnClickButtonBag(); });
  clicks_.add(buttonEnergy_, [this] { OnClickButtonEnergy(); });
  clicks_.add(buttonBook_, [this] { OnClickButtonBook(); });
  clicks_.add(buttonEgg_, [this] { OnClickButtonEgg(); });
  clicks_.add(buttonGemStone_, [this] { OnClickButtonGemStone(); });
  clicks_.add(buttonWarrior_, [this] { OnClickButtonWarrior(); });
  clicks_.add(buttonPlus_, [this] { Plus(); });
  clicks_.add(buttonMinute_, [this] { Minute(); });
  clicks_.add(buttonConfirm_, [this] { OnClickButtonConfirm(); });
  clicks_.add(buttonDescline_, [this] { OnClickButtonDescline(); });
  clicks_.add(purchase_.btnBuy, [this] { OnClickButtonBuy(); });
  clicks_.add(purchase_.btnSell, [this] { OnClickButtonSell(); });
  dropdownListener_ = dropdown_->onValueChanged.add([this](int index) { DropdownValueChanged(index); });
  clicks_.add(screens::requireChild<engine::Button>(*search_, "Icon_Search", "search"), [this] { OnClickButtonSearch(); });
  // The search text shows what is typed in the field, and is what a search sends.
  searchListener_ = inputField_->onValueChanged.add([this](const std::string& typed) { textSearch_->setText(typed); });
  textSearch_->setText(inputField_->text());

  // The panel's own picture (the backdrop) closes the shop through the base; the bodies take the
  // taps on themselves, and the sub-panels' outer areas close them.
  for (const char* body : {"Shop_BG", "BG_Purchase", "BG_Confirm"}) {
    screens::requireChild<engine::Image>(panel, body, body)->setTakesClicks(true);
  }
  clicks_.add(screens::requireChild<engine::Button>(panel, "Puchasing_Shop", "Puchasing_Shop"),
              [this] { homeDialogStore_->HidePurchaseShop(); });
  clicks_.add(screens::requireChild<engine::Button>(panel, "Comfirm_Puchasing_Shop", "Comfirm_Puchasing_Shop"),
              [this] { homeDialogStore_->HideConfirmPurchaseShop(); });
  // Escape closes the frontmost of the two first, as a tap beside its body does.
  closeOnBack(*quantityWidgets_.purchaseShop, "Puchasing_Shop");
  closeOnBack(*quantityWidgets_.confirmPurchaseShop, "Comfirm_Puchasing_Shop");

  createReactions();
}

// Every reaction is registered on its state object's lifetime and on this panel's. Each one that
// touches the busy indicator sets it from its own state, so it follows the state that changed last.
void ShopDialogController::createReactions() {
  const ShopState& list = shopStore_->State;
  reactive::reaction(
      list.Lifetime(), lifetime(),
      [this, &list] {
        loading_->setActive(list.Loading.get());
        const std::optional<bool> outcome = list.Success.get();
        if (!outcome) return;
        const Ref<std::vector<Ref<ProductModel>>>& products = list.ProductModels.get();
        if (*outcome && products) {
          log::debugf("gameShop {}", listSummary(list));
          list_.build(*products);
          shopStore_->forgetListOutcome();
        } else {
          // A failed answer keeps the rows shown; its message stays for the next look.
          ShowDialogError(list.Message.get());
        }
      },
      nullptr, "listitemshop");

  const ShopBuyState& buy = shopStore_->ShopBuyState;
  reactive::reaction(
      buy.Lifetime(), lifetime(),
      [this, &buy, &list] {
        const std::optional<bool> outcome = buy.SuccessBuy.get();
        if (outcome == true) {
          log::debugf("successBuy {}", listSummary(list));
        } else if (outcome == false) {
          ShowDialogError(buy.Message.get());
          shopStore_->clearBuyFailureText();
        }
        loading_->setActive(buy.Loading.get());
      },
      [](std::exception_ptr error) { log::errorf("successBuy {}", log::describe(error)); }, "ShopBuyState");

  const ShopSellState& sell = shopStore_->ShopSellState;
  reactive::reaction(
      sell.Lifetime(), lifetime(),
      [this, &sell] {
        loading_->setActive(sell.Loading.get());
        const std::optional<bool> outcome = sell.SuccessSell.get();
        if (outcome == true) {
          log::debug("successSell");
        } else if (outcome == false) {
          ShowDialogError(sell.Message.get());
          shopStore_->clearSellFailureText();
        }
      },
      [](std::exception_ptr error) { log::errorf("successsellShop {}", log::describe(error)); }, "ShopSellState");

  const ShopFavoriteState& favorite = shopStore_->ShopFavoriteState;
  reactive::reaction(
      favorite.Lifetime(), lifetime(),
      [this, &favorite] {
        loading_->setActive(favorite.Loading.get());
        const std::optional<bool> outcome = favorite.SuccessFavorite.get();
        const int itemId = favorite.ItemId.get();
        if (outcome == true && list_.hasList()) {
          list_.markFavorite(itemId);
          shopStore_->forgetFavorite();
        } else if (outcome == false) {
          ShowDialogError(favorite.Message.get());
          shopStore_->clearFavoriteFailureText();
        }
      },
      nullptr, "FavoriteShopState");

  const ShopUnFavoriteState& unfavorite = shopStore_->ShopUnFavoriteState;
  reactive::reaction(
      unfavorite.Lifetime(), lifetime(),
      [this, &unfavorite] {
        loading_->setActive(unfavorite.Loading.get());
        const std::optional<bool> outcome = unfavorite.SuccessUnFavorite.get();
        const int itemId = unfavorite.ItemId.get();
        if (outcome == true && list_.hasList()) {
          // While the wish list is shown an item taken off it leaves the list at once.
          list_.markUnFavorite(itemId, wishListSelected() ? ShopProductList::Unfavourite::RemoveRow
                                                          : ShopProductList::Unfavourite::DimStar);
          shopStore_->forgetUnFavorite();
        } else if (outcome == false) {
          ShowDialogError(unfavorite.Message.get());
          shopStore_->clearUnFavoriteFailureText();
        }
      },
      nullptr, "UnFavoriteShopState");

  // The panel never asks for the wallet itself: the loading screen and the server's pushes do.
  screens::watchWallet(*walletStore_, lifetime(), coinNumber_);

  quantity_.watchFlags(lifetime());

  const ShopDetailItemState& detail = shopStore_->ShopDetailItemState;
  reactive::reaction(
      detail.Lifetime(), lifetime(),
      [this, &detail] {
        loading_->setActive(detail.Loading.get());
        const std::optional<bool> outcome = detail.Success.get();
        if (outcome == false) {
          ShowDialogError(detail.Message.get());
          shopStore_->clearDetailFailureText();
        } else if (outcome == true) {
          log::debug("success");
          // The outcome stays true: a later run shows the same detail again.
          if (const Ref<ShopItemDetail>& item = detail.ShopItemDetail.get()) purchasePanel_.showDetail(*item);
        }
      },
      nullptr, "ShopItemDetail");
}

// Tabs.

void ShopDialogController::selectGroup(std::string_view tab, engine::Handle<engine::Button>& button,
                                       std::string_view group) {
  log::debugf("{}: ", tab);
  // Text that was typed but not yet searched for is taken along, so a change of group also applies
  // it.
  getTextSearch();
  setStateButton(button);
  // The old group's rows go at once, before the answer. If the request fails, the list therefore
  // stays empty, unlike after a change of sort or a search, which leave the rows in place.
  list_.clear();
  // The wish-list switch stays as it is: a group within the wish list shows that group's wishes.
  filterAndSortShop_->group = group.empty() ? std::nullopt : std::optional<std::string>(group);
  // For example, after the wish-list switch has set favorite to 1, a tap on the bag tab asks for
  // SHOP_GROUP_BAG with favorite still 1.
  getShop();
}

// The empty group becomes an absent one in selectGroup(), so the query is not narrowed by group.
void ShopDialogController::OnClickButtonGeneral() { selectGroup("OnClickButtonGeneral", buttonGeneral_, {}); }
void ShopDialogController::OnClickButtonBag() { selectGroup("OnClickButtonBag", buttonBag_, Config::SHOP_GROUP_BAG); }
void ShopDialogController::OnClickButtonEnergy() {
  selectGroup("OnClickButtonEnergy", buttonEnergy_, Config::SHOP_GROUP_ENERGY);
}
void ShopDialogController::OnClickButtonBook() {
  selectGroup("OnClickButtonBook", buttonBook_, Config::SHOP_GROUP_BOOK);
}
void ShopDialogController::OnClickButtonEgg() { selectGroup("OnClickButtonEgg", buttonEgg_, Config::SHOP_GROUP_EGG); }
void ShopDialogController::OnClickButtonGemStone() {
  selectGroup("OnClickButtonGemStone", buttonGemStone_, Config::SHOP_GROUP_GEM_STONE);
}
void ShopDialogController::OnClickButtonWarrior() {
  selectGroup("OnClickButtonWarrior", buttonWarrior_, Config::SHOP_GROUP_WARRIOR);
}

void ShopDialogController::OnClickButtonAll() {
  log::debug("OnClickButtonAll: ");
  getTextSearch();
  selectGeneral();
  list_.clear();
  filterAndSortShop_->group.reset();
  // This undoes the 1 that the wish-list switch sets; the group tabs leave the value alone.
  filterAndSortShop_->favorite = -1;
  // The search is cleared before the dropdown is reset, so that a request sent by the dropdown's
  // handler already goes out without the keyword.
  clearTextSearch();
  // A dropdown on another entry sends its own request (sorted by the first entry) here; this one
  // then asks in the server's own order, and the answer that comes last is shown.
  dropdown_->setValue(0);
  // This has to follow setValue(0), whose handler would otherwise fill the sort in again. The
  // dropdown then shows its first entry while the query carries no sort, until the player picks
  // another.
  filterAndSortShop_->sort.reset();
  getShop();
  unselectedLook(buttonAll_).setActive(false);
  unselectedLook(buttonWishList_).setActive(true);
}

void ShopDialogController::OnClickButtonWishList() {
  log::debug("OnClickButtonWishList: ");
  // Unlike the switch to all products, this one keeps the search text and the sort and drops just
  // the group.
  getTextSearch();
  selectGeneral();
  list_.clear();
  filterAndSortShop_->group.reset();
  filterAndSortShop_->favorite = 1;
  getShop();
  unselectedLook(buttonAll_).setActive(true);
  unselectedLook(buttonWishList_).setActive(false);
}

// All seven group tabs are first shown as unselected and then the chosen one is selected, so the
// former choice need not be known. The all and wish-list tabs are left out on purpose: they form a
// separate switch that combines with the group.
void ShopDialogController::setStateButton(const engine::Handle<engine::Button>& button) {
  for (const auto* tab : {&buttonGeneral_, &buttonBook_, &buttonBag_, &buttonEgg_, &buttonEnergy_, &buttonGemStone_,
                          &buttonWarrior_}) {
    unselectedLook(*tab).setActive(true);
  }
  unselectedLook(button).setActive(false);
}

bool ShopDialogController::wishListSelected() const { return !unselectedLook(buttonWishList_).activeSelf(); }

// Sort and search.

void ShopDialogController::DropdownValueChanged(int index) {
  const auto& options = dropdown_->options();
  // An index outside the list keeps the former sort, though the request is still sent. The sign is
  // tested before the cast, as -1 would turn into a huge unsigned number.
  if (index >= 0 && static_cast<std::size_t>(index) < options.size()) {
    filterAndSortShop_->sort = options[static_cast<std::size_t>(index)];
  }
  log::debugf("Sort{}", filterAndSortShop_->sort.value_or(""));
  // The rows stay until the answer replaces them.
  getShop();
}

void ShopDialogController::OnClickButtonSearch() {
  // This also makes the dereference below valid, since it always gives the keyword a value, even
  // when the box is empty.
  getTextSearch();
  log::debugf("OnClickButtonSearch: {}", *filterAndSortShop_->keyWord);
  getShop();
}

// An empty box yields an empty keyword, not an absent one; clearTextSearch() is what makes it
// absent.
void ShopDialogController::getTextSearch() { filterAndSortShop_->keyWord = textSearch_->text(); }

void ShopDialogController::clearTextSearch() {
  // The field and the query are cleared together, so that the next request matches what the box
  // shows.
  inputField_->setText("");
  filterAndSortShop_->keyWord.reset();
}

// Each list request of this panel goes through here and sends filterAndSortShop_ as it stands, so
// callers change the query first.
void ShopDialogController::getShop() { shopStore_->getShop(filterAndSortShop_, true); }

// Buying and selling.

void ShopDialogController::Buy(const Ref<ProductModel>& product) {
  log::debugf("Buy Item clicked: {}", product->id);
  openPurchase(product, ShopPurchasePanel::Mode::Buy);
}

void ShopDialogController::Sell(const Ref<ProductModel>& product) {
  log::debugf("Sell Item clicked: {}", product->id);
  openPurchase(product, ShopPurchasePanel::Mode::Sell);
}

void ShopDialogController::openPurchase(const Ref<ProductModel>& product, ShopPurchasePanel::Mode mode) {
  // The detail is asked for by the shop row's id; buying and selling name the item.
  shopStore_->getShopItemDetail(product->id);
  productModel_ = product;
  isBuy_ = mode == ShopPurchasePanel::Mode::Buy;
  purchasePanel_.prepare(mode);
  quantity_.open();
}

void ShopDialogController::Plus() {
  log::debug("Plus:");
  quantity_.plus();
}

void ShopDialogController::Minute() {
  log::debug("Minute:");
  quantity_.minus();
}

void ShopDialogController::OnClickButtonBuy() {
  log::debug("OnClickButtonSell");
  quantity_.toConfirmation();
}

void ShopDialogController::OnClickButtonSell() {
  log::debug("OnClickButtonSell");
  quantity_.toConfirmation();
}

void ShopDialogController::OnClickButtonConfirm() {
  log::debug("OnClickButtonConfirm:");
  const int quantity = quantity_.quantity();
  if (productModel_) {
    if (isBuy_) {
      shopStore_->buyProduct(productModel_->itemId, quantity);
    } else {
      shopStore_->sellProduct(productModel_->itemId, quantity);
    }
  } else {
    // Only a confirmation reached without a row's buy or sell button has no product.
    log::error("OnClickButtonConfirm: no product chosen");
  }
  quantity_.closeConfirmation();
}

void ShopDialogController::OnClickButtonDescline() {
  log::debug("OnClickButtonDescline:");
  quantity_.closeConfirmation();
  productModel_ = nullptr;
}

// Favourites: any non-zero flag counts as on the wish list for the star's button, though only 1
// shows the lit star.
void ShopDialogController::setFavorite(const Ref<ProductModel>& product) {
  productModel_ = product;
  // A flag of 0 asks to add the item, while 1 or 2 asks to take it off. The star is not changed
  // here: the favourite reactions do that once the request has succeeded, so a failed one leaves
  // the row as it was.
  if (product->isFavorite != 0) {
    log::debugf("Item clicked un Favorite: {}", product->itemId);
    shopStore_->deleteFaviroteProduct(product->itemId);
  } else {
    log::debugf("Item clicked Favorite: {}", product->itemId);
    shopStore_->setFaviroteProduct(product->itemId);
  }
}

void ShopDialogController::ShowDialogError(const std::string& message) {
  log::debugf("dialogError{}", message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
