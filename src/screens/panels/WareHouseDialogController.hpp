#pragma once

#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/panels/DialogController.hpp"
#include "screens/panels/StockCard.hpp"
#include "screens/panels/StockGrid.hpp"

#include <string>

namespace ff {

class InventoryStore;
class ShopStore;
class WareHouseStore;

// The warehouse panel of the land screen: the goods and the seeds as two grids of tiles, a detail
// card for the stack tapped, and selling a chosen quantity through the shop after a confirmation.
// It never reads the stocks itself: the loading screen and the server's "reloadWarehouse" push do,
// and its reactions draw whatever the warehouse store holds.
//
// A stack's item kind chooses its card: seeds (2 and 3) the seed card, every other kind the goods
// card; the card a stack opens is the one its detail fills and its sale takes the quantity from.
class WareHouseDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "WareHouseDialogController";

  WareHouseDialogController() : DialogController(Panel::WareHouse) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  void OnItemPlayerClick(int id, int isPlant);
  void PlusGood();
  void MinusGood();
  void PlusSeed();
  void MinusSeed();
  void sellItemGood();
  void sellItemSeed();
  void OnClickButtonConfirm(int itemId, int isPlant);
  void OnClickButtonDescline();
  void closeGood();
  void closeSeed();
  void ListWareHouseGood(const Ref<std::vector<Ref<InventoryModel>>>& stacks);
  void ListWareHouseSeed(const Ref<std::vector<Ref<InventoryModel>>>& stacks);
  void ShowDialogError(const std::string& message);
  void CloseDialog() override;

  // True for the kinds of stock shown on the seed card.
  static bool isSeed(int isPlant) { return isPlant == 2 || isPlant == 3; }

  const std::vector<engine::Handle<engine::GameObject>>& goodTiles() const { return goods_.tiles(); }
  const std::vector<engine::Handle<engine::GameObject>>& seedTiles() const { return seeds_.tiles(); }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void resolve();
  void connectHandlers();
  void createReactions();
  void showDetail();
  // The stock of the stack whose detail is held; nothing before one arrives.
  std::optional<int> heldQuantity() const;
  screens::StockCard& cardFor(int isPlant) { return isSeed(isPlant) ? seedCard_ : goodCard_; }
  void openStack(int id, int isPlant);

  WareHouseStore* wareHouseStore_ = nullptr;
  InventoryStore* inventoryStore_ = nullptr;
  ShopStore* shopStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::GameObject> itemGood_;
  engine::Handle<engine::GameObject> itemSeed_;
  engine::Handle<engine::GameObject> gameGoodParent_;
  engine::Handle<engine::GameObject> gameSeedParent_;
  engine::Handle<engine::GameObject> goodDetail_;
  engine::Handle<engine::GameObject> seedDetail_;
  engine::Handle<engine::Image> iconImageGood_;
  engine::Handle<engine::Image> iconImageSeed_;
  engine::Handle<engine::Text> nameGood_;
  engine::Handle<engine::Text> nameSeed_;
  engine::Handle<engine::Text> priceGood_;
  engine::Handle<engine::Text> priceSeed_;
  engine::Handle<engine::Text> priceGoodSell_;
  engine::Handle<engine::Text> priceSeedSell_;
  engine::Handle<engine::Text> descriptionGood_;
  engine::Handle<engine::Text> descriptionSeed_;
  engine::Handle<engine::Text> valueGood_;
  engine::Handle<engine::Text> valueSeed_;
  engine::Handle<engine::Button> buttonPlusGood_;
  engine::Handle<engine::Button> buttonMinusGood_;
  engine::Handle<engine::Button> buttonPlusSeed_;
  engine::Handle<engine::Button> buttonMinusSeed_;
  engine::Handle<engine::Button> buttonSellGood_;
  engine::Handle<engine::Button> buttonSellSeed_;
  engine::Handle<engine::Button> closeDetailGood_;
  engine::Handle<engine::Button> closeDetailSeed_;
  engine::Handle<engine::GameObject> confirmPurchaseShop_;
  engine::Handle<engine::Button> buttonConfirm_;
  engine::Handle<engine::Button> buttonDecline_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;

  screens::StockGrid goods_;
  screens::StockGrid seeds_;
  screens::StockCard goodCard_;
  screens::StockCard seedCard_;
  screens::OutcomeView outcome_;
  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
