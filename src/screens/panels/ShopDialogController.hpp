#pragma once

#include "engine/Button.hpp"
#include "engine/Dropdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/InputField.hpp"
#include "engine/Text.hpp"
#include "models/ShopModels.hpp"
#include "models/request/FilterAndSortShop.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/panels/DialogController.hpp"
#include "screens/panels/ShopProductList.hpp"
#include "screens/panels/QuantityConfirmation.hpp"
#include "screens/panels/ShopPurchasePanel.hpp"

#include <string>
#include <string_view>

namespace ff {

class ShopStore;
class WalletStore;

// The shop panel of the home screen: the product list with group tabs, the switch between all
// products and the wish list, a sort dropdown and a search box; per product a buy and a sell
// button, a badge for new items and a favourite star; the purchase panel with the chosen product's
// detail and a quantity; the confirmation panel that sends the purchase or sale; and the balance.
//
// Each time the panel opens it asks for a fresh list (first sort entry, no group, no keyword, no
// wish-list restriction) while the tabs keep the look the player last gave them. Its reactions
// are made at the first opening and live as long as the shop's state objects and this panel.
// Tabs, sort and search send the panel's one query record, which the store keeps as its current
// one, so a pushed reload repeats the player's latest choices.
class ShopDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "ShopDialogController";

  ShopDialogController() : DialogController(Panel::Shop) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // The switch and the group tabs.
  void OnClickButtonAll();
  void OnClickButtonWishList();
  void OnClickButtonGeneral();
  void OnClickButtonBag();
  void OnClickButtonEnergy();
  void OnClickButtonBook();
  void OnClickButtonEgg();
  void OnClickButtonGemStone();
  void OnClickButtonWarrior();
  void DropdownValueChanged(int index);
  void OnClickButtonSearch();
  // The row buttons.
  void Buy(const Ref<ProductModel>& product);
  void Sell(const Ref<ProductModel>& product);
  void setFavorite(const Ref<ProductModel>& product);
  // The purchase and confirmation panels.
  void Plus();
  void Minute();
  void OnClickButtonBuy();
  void OnClickButtonSell();
  void OnClickButtonConfirm();
  void OnClickButtonDescline();

  // The query the panel edits; a new one at every opening.
  const Ref<FilterAndSortShop>& filterAndSortShop() const { return filterAndSortShop_; }
  const ShopProductList& productList() const { return list_; }
  const Ref<ProductModel>& productModel() const { return productModel_; }
  bool isBuy() const { return isBuy_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void setUp();
  void createReactions();
  void selectGroup(std::string_view tab, engine::Handle<engine::Button>& button, std::string_view group);
  void selectGeneral() { setStateButton(buttonGeneral_); }
  void getShop();
  void getTextSearch();
  void clearTextSearch();
  void setStateButton(const engine::Handle<engine::Button>& button);
  void ShowDialogError(const std::string& message);
  void openPurchase(const Ref<ProductModel>& product, ShopPurchasePanel::Mode mode);
  bool wishListSelected() const;

  ShopStore* shopStore_ = nullptr;
  WalletStore* walletStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::GameObject> gameObjectOrigin_;
  engine::Handle<engine::GameObject> gameParent_;
  engine::Handle<engine::Button> buttonAll_;
  engine::Handle<engine::Button> buttonWishList_;
  engine::Handle<engine::Button> buttonGeneral_;
  engine::Handle<engine::Button> buttonBag_;
  engine::Handle<engine::Button> buttonEnergy_;
  engine::Handle<engine::Button> buttonBook_;
  engine::Handle<engine::Button> buttonEgg_;
  engine::Handle<engine::Button> buttonGemStone_;
  engine::Handle<engine::Button> buttonWarrior_;
  engine::Handle<engine::Dropdown> dropdown_;
  engine::Handle<engine::GameObject> search_;
  engine::Handle<engine::Text> coinNumber_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::Button> buttonPlus_;
  engine::Handle<engine::Button> buttonMinute_;
  engine::Handle<engine::Button> buttonConfirm_;
  engine::Handle<engine::Button> buttonDescline_;
  ShopPurchasePanel::Widgets purchase_;
  QuantityConfirmation::Widgets quantityWidgets_;

  // Found in the panel at the first opening.
  engine::Handle<engine::InputField> inputField_;  // "InputField" in the search box
  engine::Handle<engine::Text> textSearch_;        // "textSearch": the search text as typed
  ShopProductList list_;
  ShopPurchasePanel purchasePanel_;
  QuantityConfirmation quantity_;

  Ref<FilterAndSortShop> filterAndSortShop_;
  Ref<ProductModel> productModel_;
  bool isBuy_ = true;
  bool setUp_ = false;
  ClickSubscriptions clicks_;
  engine::ListenerId dropdownListener_ = 0;
  engine::ListenerId searchListener_ = 0;
};

}  // namespace ff
